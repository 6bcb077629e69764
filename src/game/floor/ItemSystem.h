#pragma once
// Every item on the floor in one contiguous list, stepped together once per physics step.
// The step asks the floor for a direction, moves, sells, stores or removes; it does no
// string work and allocates nothing. Drawing copies the positions to the item nodes once a
// frame, interpolated between physics steps.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/scene.h"

namespace mk {

class Factory;
struct Item;

class ItemSystem {
 public:
  // The live state of one item on the floor: 36 bytes, stepped in one pass.
  struct Hot {
    float x, y;    // world position, as simulated
    float px, py;  // position before the last step, for drawing
    float timer;   // rest so far
    // While the item moves, the place the routing last found for it holds as long as its
    // coordinate along the way (negated when moving left or down) is at most this.
    float bound;
    int direction;
    int tmpDirection;
    int16_t itemidx;
    // Where the routing last found it, as a slot of the floor's answer table; -1 when it must
    // be worked out again (new direction, new grid, or a grid too large for the field).
    int16_t slot;
  };
  // Item numbers the list can hold (the catalog's are far fewer).
  static bool FitsItemNumber(int itemidx) { return itemidx >= INT16_MIN && itemidx <= INT16_MAX; }

  explicit ItemSystem(Factory& floor) : floor_(floor) {}
  ItemSystem(const ItemSystem&) = delete;
  ItemSystem& operator=(const ItemSystem&) = delete;

  // Puts an activated item object on the floor at world (x, y); its state comes from its
  // Item component. An object already on the floor is only moved. Throws std::out_of_range
  // for an item number that does not fit.
  void Add(Node& obj, Item& item, float x, float y);
  // One physics step of every item.
  void Step(float dt);
  // Node positions from the simulated ones, `alpha` of the way from the previous step.
  void Draw(float alpha);
  // Ends every journey (the floor is torn down).
  void ClearAll();

  size_t size() const { return hot_.size(); }
  const Hot& at(size_t i) const { return hot_.at(i); }
  Node* node(size_t i) const { return nodes_.at(i); }
  // Slot of an object on the floor, or -1.
  int SlotOf(const Node& obj) const;
  // Count of items on the floor per item number.
  std::map<int, int> CountByIndex() const;
  // Reserves room so that stepping and spawning up to n items allocate nothing.
  void Reserve(size_t n);

 private:
  // What the floor answers an item in one slot of the answer table: `ansA` for item `itemA`,
  // else `ansB` for item `itemB`, else `other` (kStore: the assembler stores or refuses it).
  struct Answer {
    int other, itemA, ansA, itemB, ansB;
  };
  static constexpr int kStore = INT_MIN;

  // Takes item i off the list, its state back into its component; the last item takes slot i.
  Node& Detach(size_t i);
  // Detaches item i and returns it to the pool.
  void Remove(size_t i);
  void ReturnToPool(Node& obj);

  // The routing answers of every cell for the step under way.
  void BuildAnswers();
  [[gnu::noinline]] int AskAssembler(int slot, int item);
  // The window bounds along each way of travel, for a new grid.
  void BuildMarks();

  Factory& floor_;
  std::vector<Answer> answers_;
  unsigned generation_ = 0;  // of the grid the kept places belong to
  std::vector<float> ahead_[4];  // per direction code 1..4: see BuildMarks
  std::vector<Hot> hot_;
  std::vector<Node*> nodes_;  // the item objects, in the order of hot_
};

}  // namespace mk
