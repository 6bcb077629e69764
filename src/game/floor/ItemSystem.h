#pragma once
// Every item on the floor in one contiguous list, stepped together once per physics step.
// The step asks the floor for a direction, moves, sells, stores or removes; it does no
// string work and allocates nothing. Drawing copies the positions into the floor's sprite
// batch once a frame, interpolated between physics steps. An item that leaves the floor
// goes back to a queue of idle slots, which hands out the oldest first.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace mk {

class Factory;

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

  // Item slots idle at start-up; the queue grows by one whenever it runs dry.
  static constexpr int kInitialIdle = 64;

  explicit ItemSystem(Factory& floor) : floor_(floor) {}
  ItemSystem(const ItemSystem&) = delete;
  ItemSystem& operator=(const ItemSystem&) = delete;

  // Where the items are drawn (the floor's batch); null: a batch of the list's own that no
  // node draws. The items on the floor move along.
  void SetBatch(SpriteBatch* batch);
  SpriteBatch& batch() const { return *batch_; }

  // Puts item `itemidx` on the floor at world (x, y) in the oldest idle slot, which keeps the
  // rest it last ended with and, when it last carried this number, its picture; otherwise
  // the item shows `picture`. Throws std::out_of_range for an item number that does not fit.
  void Add(int itemidx, const std::string& picture, float x, float y);
  // One physics step of every item.
  void Step(float dt);
  // Drawn positions from the simulated ones, `alpha` of the way from the previous step.
  void Draw(float alpha);
  // Ends every journey (the floor is torn down).
  void ClearAll();

  size_t size() const { return hot_.size(); }
  const Hot& at(size_t i) const { return hot_.at(i); }
  // What draws item i: its place in the batch (its id stays the item's while it is on the
  // floor) and its look (name and picture).
  const SpriteBatch::Instance& drawn(size_t i) const;
  const SpriteBatch::Look& look(size_t i) const;
  // Where item i was last drawn, in world units.
  Vec2 DrawnPosition(size_t i) const;
  // Count of items on the floor per item number.
  std::map<int, int> CountByIndex() const;
  // Reserves room so that stepping and spawning up to n items allocate nothing.
  void Reserve(size_t n);

  // An idle slot: what the last item in it left behind.
  struct Idle {
    float timer;      // its rest so far
    int16_t itemidx;  // its number when it rested too long, else 0
    uint16_t look;    // the batch look it showed; kHidden for a slot never used
  };
  size_t idleCount() const { return size_t(freshIdle_) + idle_.size(); }
  // Idle slot k, the next to be handed out first.
  Idle idleAt(size_t k) const;

 private:
  // What the floor answers an item in one slot of the answer table: `ansA` for item `itemA`,
  // else `ansB` for item `itemB`, else `other` (kStore: the assembler stores or refuses it).
  struct Answer {
    int other, itemA, ansA, itemB, ansB;
  };
  static constexpr int kStore = INT_MIN;

  // Takes item i off the list into the idle queue; the last item takes slot i.
  void Remove(size_t i);
  Idle TakeIdle();
  Affine BatchToWorld() const;
  // Closes the batch's gaps once they outnumber the items, keeping the drawing order.
  void Compact();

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
  // Per item, in the order of hot_: its instance in the batch. The batch's instances keep the
  // order the items came in (the later drawn on top); a leaving item leaves a gap.
  std::vector<uint32_t> draw_;
  SpriteBatch unattached_;
  SpriteBatch* batch_ = &unattached_;
  size_t gaps_ = 0;
  uint32_t nextId_ = 0;
  std::vector<uint32_t> remap_;  // scratch for Compact
  // The idle queue: slots never used yet first, then those given back, oldest first.
  int freshIdle_ = kInitialIdle;
  std::deque<Idle> idle_;
};

}  // namespace mk
