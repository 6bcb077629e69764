#pragma once
// Laying a line in one stroke in build mode: press and hold a free cell, then drag. Every free
// cell the finger crosses is marked in order, each pointing to the next cell of the stroke and
// the last keeping the stroke's direction. A quick drag still moves the floor.

#include <optional>
#include <vector>

#include "game/state/Engine.h"

namespace mk {

class Cell;

class StrokeBuild : public Behaviour {
 public:
  static constexpr float kHold = 0.3f;   // seconds the finger rests before a stroke begins
  static constexpr float kSlop = 24.f;   // canvas units it may wander meanwhile

  void Update(float dt) override;
  bool stroking() const { return phase_ == Phase::Stroking; }
  // Direction from one grid cell to a neighbour as turns of turn mode (0 down, 1 left, 2 up,
  // 3 right), from where the two cells lie in the world; nullopt when they are the same.
  static std::optional<int> TurnsBetween(Vec2 fromWorld, Vec2 toWorld);

 private:
  enum class Phase { Idle, Waiting, Stroking, Ignored };
  struct Spot {
    int row = -1, col = -1;
  };
  void End();
  void Begin(Cell& first);
  // The finger reached grid cell `to`: the cells from the last one up to it are walked in
  // steps of one cell, so a fast finger leaves no gap.
  void Reach(Spot to);
  void Step(Spot next);
  Cell* CellAt(Spot s) const;
  std::optional<Spot> SpotUnder(Vec2 canvasPoint) const;

  Phase phase_ = Phase::Idle;
  int touchId_ = -1;
  double downTime_ = 0;
  Vec2 downPos_;
  Spot last_;
  std::optional<Spot> lastMarked_;  // the cell that takes the direction of the next step
  int lastTurns_ = 0;
};

}  // namespace mk
