// The item step against a plain reference of the rules: on a mixed floor (belts, inputs,
// outputs, separators, assemblers with real recipes, free and missing floor) that is rebuilt
// and moved while items ride, every step must leave every item where the reference puts it,
// with the same direction and answer, sell the same items for the same money and store the
// same materials. The reference finds cells with the floor's row and column scans and keeps
// nothing between steps.

#include <array>
#include <random>
#include <vector>

#include "floor/FloorFixture.h"

namespace mk::test {
namespace {

struct RefItem {
  float x, y, timer;
  int itemidx, direction, tmpDirection;
};

// The routing query as the rules state it, with the scans of the floor controller.
int RefArrow(Factory& f, float x, float y, int item, int arrowCurr) {
  const int r = f.GetRowCore(y, arrowCurr), c = f.GetColCore(x, arrowCurr);
  if (r >= 0 && c >= 0) {
    const int k = r * f.CellCols + c;
    switch (f.LstClsCellInfo.at(size_t(k)).CellKind) {
      case Factory::kInput:
      case Factory::kBelt:
        return f.LstClsCellInfo.at(size_t(k)).CellArrow1;
      case Factory::kOutput:
        return 99;
      case Factory::kSeparator:
        return f.ItemDirectArrow5(k, item);
      case Factory::kProduct1:
        return f.ItemDirectArrow6(k, item);
      default:
        return 0;
    }
  }
  const int rr = f.GetRowReal(y), cc = f.GetColReal(x);
  if (rr < 0 || cc < 0) return 8;
  const int kind = f.LstClsCellInfo.at(size_t(rr * f.CellCols + cc)).CellKind;
  return kind == Factory::kNullCell || kind == Factory::kEmptyCell ? 8 : 0;
}

// One physics step of the reference list; removal moves the last item into the gap, as the
// floor's list does, so that both step the items in the same order.
void RefStep(Factory& f, std::vector<RefItem>& items, float dt) {
  const float d = (ClsData::G_DoubleAD02TimeRest > 0 ? 8.0f : 4.0f) * dt;
  size_t i = 0;
  while (i < items.size()) {
    RefItem& it = items[i];
    const int result = RefArrow(f, it.x, it.y, it.itemidx, it.direction);
    it.tmpDirection = result;
    if (result != 0 && result != -1) it.direction = result;
    bool gone = false;
    switch (it.direction) {
      case 1: it.x += d; it.timer = 0; break;
      case 2: it.y += d; it.timer = 0; break;
      case 3: it.x -= d; it.timer = 0; break;
      case 4: it.y -= d; it.timer = 0; break;
      case 99: f.SellItem(it.itemidx); gone = true; break;
      case 8: case 9: gone = true; break;
      default:
        if (ClsData::G_GameStartFlag && it.direction == 0) {
          if (it.timer > 1.0f) gone = true;
          else it.timer += dt;
        }
    }
    if (gone) {
      items[i] = items.back();
      items.pop_back();
    } else {
      ++i;
    }
  }
}

struct Snapshot {
  std::vector<Factory::ClsCell> cells;
  Decimal money, idle, idle2;
};
Snapshot Take(const Factory& f) { return {f.LstClsCellInfo, ClsData::G_Money, ClsData::G_IdleIncome, ClsData::G_IdleIncome2}; }
void Restore(Factory& f, const Snapshot& s) {
  f.LstClsCellInfo = s.cells;
  ClsData::G_Money = s.money;
  ClsData::G_IdleIncome = s.idle;
  ClsData::G_IdleIncome2 = s.idle2;
}

// An assembler's storage slots, items and counts.
std::array<int, 10> Storage(const Factory::ClsCell& c) {
  return {c.Sitem01, c.Sitem01Count, c.Sitem02, c.Sitem02Count, c.Sitem03,
          c.Sitem03Count, c.Sitem04, c.Sitem04Count, c.Sitem05, c.Sitem05Count};
}

class StepReferenceTest : public FloorFixture {
 protected:
  // Spawns through the floor and puts the same item on the reference list.
  void SpawnBoth(int item, Vec2 at) {
    if (Spawn(item, at) < 0) return;
    const ItemSystem::Hot& h = factory->items().at(factory->items().size() - 1);
    ref.push_back({h.x, h.y, h.timer, h.itemidx, h.direction, h.tmpDirection});
  }
  // One step of both, from the same records and money; fails the test where they part.
  // Counts steps that sold and storage slots that changed.
  void StepBoth() {
    Factory& f = *factory;
    const Snapshot before = Take(f);
    RefStep(f, ref, Runtime::kFixedStep);
    const Snapshot expected = Take(f);
    Restore(f, before);
    Step();
    ASSERT_EQ(f.items().size(), ref.size());
    for (size_t i = 0; i < ref.size(); ++i) {
      const ItemSystem::Hot& h = f.items().at(i);
      ASSERT_EQ(h.x, ref[i].x) << "item " << i;
      ASSERT_EQ(h.y, ref[i].y) << "item " << i;
      ASSERT_EQ(h.itemidx, ref[i].itemidx) << "item " << i;
      ASSERT_EQ(h.direction, ref[i].direction) << "item " << i;
      ASSERT_EQ(h.tmpDirection, ref[i].tmpDirection) << "item " << i;
      ASSERT_EQ(h.timer, ref[i].timer) << "item " << i;
    }
    ASSERT_EQ(ClsData::G_Money, expected.money);
    ASSERT_EQ(ClsData::G_IdleIncome, expected.idle);
    ASSERT_EQ(ClsData::G_IdleIncome2, expected.idle2);
    if (ClsData::G_Money != before.money) ++sold;
    for (size_t k = 0; k < f.LstClsCellInfo.size(); ++k) {
      ASSERT_EQ(Storage(f.LstClsCellInfo[k]), Storage(expected.cells[k])) << "cell " << k;
      if (Storage(f.LstClsCellInfo[k]) != Storage(before.cells[k])) ++stored;
    }
  }

  std::vector<RefItem> ref;
  int sold = 0, stored = 0;
};

TEST_F(StepReferenceTest, StepMatchesThePlainRulesOnAMixedFloor) {
  ClsData::G_GameStartFlag = true;
  std::mt19937 rng(20261224);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  const int rows = 12, cols = 15;
  Grid(rows, cols);
  Factory& f = *factory;
  // Items that are materials of the assemblers' products (84: 45, 47, 57; 57: 21, 29; 88: 84
  // and others), products themselves, and strangers.
  const int kItems[] = {45, 47, 57, 84, 21, 29, 2, 5};
  const int kProducts[] = {84, 57, 88, 0};
  auto rebuild = [&](Factory::ClsCell& c) {
    const int kinds[] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 5, 5, 6, 6, 7};
    c.CellKind = kinds[pick(15)];
    c.CellArrow1 = pick(9) == 0 ? 7 : pick(5);  // now and then an arrow that is no direction
    c.CellArrow2 = pick(5);
    c.CellArrow3 = pick(5);
    c.CellArrow2Item = kItems[pick(8)];
    c.CellArrow3Item = kItems[pick(8)];
    c.OutPutitem = c.CellKind == Factory::kProduct1 ? kProducts[pick(4)] : 0;
  };
  for (Factory::ClsCell& c : f.LstClsCellInfo) rebuild(c);
  // Two closed loops of belts, so that some items ride the whole run.
  for (int c = 1; c < 14; ++c) Put(2, c, Factory::kBelt, 1), Put(3, c, Factory::kBelt, 3);
  Put(2, 14, Factory::kBelt, 4), Put(3, 14, Factory::kBelt, 3), Put(3, 0, Factory::kBelt, 2), Put(2, 0, Factory::kBelt, 1);
  Put(3, 7, Factory::kProduct1, 3, 84);  // stores 45, 47 and 57 arriving on the loop

  auto spawnSome = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // Mostly on cell centres and the input offset, some anywhere on and around the grid.
      const int r = pick(rows), c = pick(cols);
      Vec2 at = Centre(r, c);
      if (pick(3) == 0) at = at + Vec2{0.4f, 0.4f};
      if (pick(5) == 0) at = at + Vec2{float(pick(300)) * 0.01f - 1.5f, float(pick(300)) * 0.01f - 1.5f};
      SpawnBoth(kItems[pick(8)], at);
    }
  };
  for (int c = 1; c < 14; ++c) SpawnBoth(45 + 2 * (c % 2), Centre(2, c));
  spawnSome(150);

  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (step % 10 == 5) spawnSome(15);
    if (step % 60 == 30) {
      for (int n = 0; n < 20; ++n) rebuild(f.LstClsCellInfo.at(size_t(pick(rows * cols))));
    }
    if (step == 150) ClsData::G_DoubleAD02TimeRest = 600;  // the speed boost
    if (step == 200) ClsData::G_DoubleAD01TimeRest = 600;  // double income
    if (step == 250) ClsData::G_DoubleAD02TimeRest = 0;
    if (step == 300) f.CellStartY -= 0.3f;  // every kept place goes stale
    ASSERT_NO_FATAL_FAILURE(StepBoth());
  }
  // The floor did what it is meant to exercise: items still ride, some were sold, some stored.
  EXPECT_GT(f.items().size(), 20u);
  EXPECT_GT(sold, 10);
  EXPECT_GT(stored, 10);
}

// A grid with more cells than a kept place can name: the places far down the grid are
// worked out anew every step, with the same answers.
TEST_F(StepReferenceTest, AGridTooLargeToKeepPlacesStepsTheSame) {
  const int rows = 100, cols = 170;  // 17,000 cells: table slots beyond 32,767
  Grid(rows, cols);
  // A loop in the last two rows, an output at its end, and items on it.
  for (int c = 0; c < cols - 1; ++c) Put(rows - 2, c, Factory::kBelt, 1), Put(rows - 1, c + 1, Factory::kBelt, 3);
  Put(rows - 2, cols - 1, Factory::kBelt, 4);
  Put(rows - 1, 0, Factory::kBelt, 2);
  Put(rows - 1, 80, Factory::kOutput, 0);
  for (int c = 0; c < cols; c += 3) SpawnBoth(84, Centre(c % 2 ? rows - 1 : rows - 2, c));
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_NO_FATAL_FAILURE(StepBoth());
  }
  EXPECT_GT(factory->items().size(), 20u);
  EXPECT_GT(sold, 0);
}

}  // namespace
}  // namespace mk::test
