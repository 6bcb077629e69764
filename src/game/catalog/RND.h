#pragma once
// One row of the research panel.

#include "game/Engine.h"

namespace mk {

class RND : public Behaviour {
 public:
};

}  // namespace mk
