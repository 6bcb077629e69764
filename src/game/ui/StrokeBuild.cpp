#include "game/ui/StrokeBuild.h"

#include <cmath>
#include <cstdlib>

#include "game/state/Automation.h"
#include "game/floor/CameraMove.h"
#include "game/floor/Cell.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"

namespace mk {

namespace {
constexpr int kBuildMode = 3;
}

std::optional<int> StrokeBuild::TurnsBetween(Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) return std::nullopt;
  if (std::fabs(d.x) >= std::fabs(d.y)) return d.x > 0 ? 3 : 1;
  return d.y > 0 ? 2 : 0;
}

std::optional<StrokeBuild::Spot> StrokeBuild::SpotUnder(Vec2 p) const {
  Node* hit = Engine::runtime->HitTestWorld(p);
  Cell* c = hit ? hit->Get<Cell>() : nullptr;
  const Factory* f = Factory::instance;
  if (!c || !f || f->CellCols <= 0 || c->CellIdx < 0) return std::nullopt;
  return Spot{c->CellIdx / f->CellCols, c->CellIdx % f->CellCols};
}

Cell* StrokeBuild::CellAt(Spot s) const {
  if (!Automation::cellCenter) return nullptr;
  const std::optional<Vec2> w = Automation::cellCenter(s.row, s.col);
  if (!w) return nullptr;
  Node* hit = Engine::runtime->HitTestWorld(Engine::scene().camera.WorldToCanvas(*w));
  Cell* c = hit ? hit->Get<Cell>() : nullptr;
  const Factory* f = Factory::instance;
  if (!c || !f || c->CellIdx != s.row * f->CellCols + s.col) return nullptr;
  return c;
}

void StrokeBuild::End() {
  phase_ = Phase::Idle;
  touchId_ = -1;
  lastMarked_.reset();
  CameraMove::heldByStroke = false;
}

void StrokeBuild::Begin(Cell& first) {
  phase_ = Phase::Stroking;
  CameraMove::heldByStroke = true;
  // The release ends the stroke, not a tap that would take the first mark off again.
  first.mousedownflag = false;
  lastTurns_ = Cell::BuildTurns;
  if (first.StrokeMark(lastTurns_)) lastMarked_ = last_;
}

void StrokeBuild::Step(Spot next) {
  const auto from = Automation::cellCenter ? Automation::cellCenter(last_.row, last_.col) : std::nullopt;
  const auto to = Automation::cellCenter ? Automation::cellCenter(next.row, next.col) : std::nullopt;
  if (!from || !to) return;  // beyond the floor: the stroke waits where it is
  const std::optional<int> turns = TurnsBetween(*from, *to);
  if (!turns) return;
  lastTurns_ = *turns;
  // The cell left behind points to this one.
  if (lastMarked_)
    if (Cell* prev = CellAt(*lastMarked_)) prev->StrokeMark(lastTurns_);
  last_ = next;
  Cell* c = CellAt(next);
  if (c && c->StrokeMark(lastTurns_))
    lastMarked_ = next;
  else
    lastMarked_.reset();  // a cell that is not free breaks the chain of arrows
}

void StrokeBuild::Reach(Spot to) {
  // Grid steps, the longer way first, never more than the floor is wide.
  for (int guard = 0; guard < 200 && (last_.row != to.row || last_.col != to.col); ++guard) {
    const int dr = to.row - last_.row, dc = to.col - last_.col;
    Spot next = last_;
    if (std::abs(dc) >= std::abs(dr))
      next.col += dc > 0 ? 1 : -1;
    else
      next.row += dr > 0 ? 1 : -1;
    const Spot before = last_;
    Step(next);
    if (last_.row == before.row && last_.col == before.col) return;
  }
}

void StrokeBuild::Update(float /*dt*/) {
  if (!Engine::runtime) return;
  const auto& touches = Engine::runtime->input().touches;
  const bool buildMode = ClsData::G_GameMode == kBuildMode && ClsData::G_ZoomFlag == 1 && Cell::FloorTakesTaps();
  if (touches.size() != 1 || !buildMode) {
    // A second finger (a pinch) or a panel ends it; what was marked stays marked.
    if (phase_ != Phase::Idle) End();
    return;
  }
  const Touch& t = touches[0];
  if (t.phase == TouchPhase::Began || (phase_ != Phase::Idle && t.id != touchId_)) {
    End();
    touchId_ = t.id;
    downTime_ = Engine::time();
    downPos_ = t.startPos;
    phase_ = Phase::Ignored;
    if (t.overUi) return;
    const std::optional<Spot> s = SpotUnder(t.startPos);
    Cell* c = s ? CellAt(*s) : nullptr;
    if (!c || !c->Free()) return;
    last_ = *s;
    phase_ = Phase::Waiting;
  }
  if (t.phase == TouchPhase::Ended) {
    End();
    return;
  }
  if (phase_ == Phase::Waiting) {
    if ((t.pos - downPos_).Length() > kSlop) {
      phase_ = Phase::Ignored;  // a quick drag: the floor moves
      return;
    }
    if (Engine::time() - downTime_ < kHold) return;
    Cell* first = CellAt(last_);
    if (!first || !first->Free()) {
      phase_ = Phase::Ignored;
      return;
    }
    Begin(*first);
  }
  if (phase_ == Phase::Stroking)
    if (const std::optional<Spot> s = SpotUnder(t.pos)) Reach(*s);
}

}  // namespace mk
