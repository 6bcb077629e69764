#include "game/floor/Factory.h"

namespace mk {

Factory& BuildFloor(Node& parent) {
  // The items' slots live with the floor's item list; the node keeps the place it always had.
  parent.AddChild("ObjectPool");
  return parent.AddChild("Mekanova")->Add<Factory>();
}

}  // namespace mk
