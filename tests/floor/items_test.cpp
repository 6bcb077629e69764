// Items: spawning into idle slots, movement and turns, sales, separators, assemblers, rest,
// clearing, drawing.

#include <cmath>
#include <map>
#include <random>

#include "floor/FloorFixture.h"
#include "game/state/StateDump.h"

namespace mk::test {
namespace {

class ItemTest : public FloorFixture {
 protected:
  void SetUp() override {
    FloorFixture::SetUp();
    Grid(8, 10);
    factory->EnsureGrid();
  }
  // Steps until the item in slot 0 is gone or n steps have passed; the steps it took.
  int StepUntilGone(int n) {
    for (int i = 0; i < n; ++i) {
      if (factory->items().size() == 0) return i;
      Step();
    }
    return n;
  }
  const ItemSystem::Hot& First() { return factory->items().at(0); }
};

TEST_F(ItemTest, SpawnedItemIsNamedPlacedAndDrawn) {
  const Vec2 at = Centre(3, 4);
  ASSERT_EQ(Spawn(57, at), 0);
  const ItemSystem& items = factory->items();
  const Node* drawer = items.batch().node;
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->parent()->name, "Mekanova");
  EXPECT_TRUE(drawer->ActiveInHierarchy());
  EXPECT_EQ(items.look(0).name, "57");
  EXPECT_EQ(items.look(0).picture, "item.57");
  EXPECT_GT(items.batch().order, 2);  // above cells, markers and icons
  EXPECT_NEAR(items.DrawnPosition(0).x, at.x, 1e-5);
  EXPECT_NEAR(items.DrawnPosition(0).y, at.y, 1e-5);
  EXPECT_EQ(First().itemidx, 57);
  EXPECT_EQ(First().direction, 0);

  // An item number outside the catalog spawns nothing and takes no idle slot.
  const size_t idle = items.idleCount();
  EXPECT_EQ(Spawn(500, at), -1);
  EXPECT_EQ(LogCount("Factory::ItemCreate Error="), 1);
  EXPECT_EQ(items.idleCount(), idle);
}

TEST_F(ItemTest, TurnsInsideTheCoreAndRunsOnAParallelLine) {
  Put(2, 1, Factory::kBelt, 1);
  Put(2, 2, Factory::kBelt, 4);
  for (int r = 3; r < 8; ++r) Put(r, 2, Factory::kBelt, 4);
  Spawn(1, Centre(2, 1));
  const float cx = Centre(2, 2).x;
  float turnedAt = 0;
  for (int i = 0; i < 200 && First().direction != 4; ++i) {
    Step();
    turnedAt = First().x;
  }
  ASSERT_EQ(First().direction, 4);
  // Turned on the first step within 0.7 of the centre: one step (0.08) earlier it was outside.
  EXPECT_LT(cx - turnedAt, 0.7f);
  EXPECT_GE(cx - turnedAt, 0.62f);
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_EQ(First().direction, 4);
  EXPECT_FLOAT_EQ(First().x, turnedAt);
  EXPECT_LT(First().y, Centre(3, 2).y);
}

TEST_F(ItemTest, LeavingTheBeltEndsTheJourneyAtTheWindowEdge) {
  Put(4, 4, Factory::kBelt, 1);  // right, onto free floor
  Spawn(1, Centre(4, 4));
  float last = 0;
  while (factory->items().size() > 0) {
    last = First().x;
    Step();
  }
  // Removed at the first position at least 1.36 past the belt's centre (steps of 0.08).
  EXPECT_GE(last - Centre(4, 4).x, 1.36f - 1e-4f);
  EXPECT_LT(last - 0.08f - Centre(4, 4).x, 1.36f);
  ASSERT_EQ(factory->items().idleCount(), size_t(ItemSystem::kInitialIdle));  // its slot is idle again
}

TEST_F(ItemTest, SalesAtAnOutput) {
  struct Case {
    const char* what;
    bool doubleIncome;
    const char* saleRate;
    Decimal expected;  // for one motor, price 200
  };
  const Case cases[] = {
      {"plain", false, "0", Decimal(200)},
      {"sale bonus", false, "0.05", Decimal(210)},
      {"double income", true, "0", Decimal(400)},
      {"double income and bonus", true, "0.05", Decimal(420)},
  };
  Put(1, 1, Factory::kBelt, 1);
  Put(1, 2, Factory::kOutput, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClsData::G_Money = 1000;
    ClsData::G_IdleIncome = 0;
    ClsData::G_IdleIncome2 = 0;
    ClsData::G_DoubleAD01TimeRest = c.doubleIncome ? 600 : 0;
    ClsData::G_ItemSaleRate = Decimal::Parse(c.saleRate);
    Spawn(84, Centre(1, 1));
    StepUntilGone(100);
    EXPECT_EQ(factory->items().size(), 0u);
    EXPECT_EQ(ClsData::G_Money, Decimal(1000) + c.expected);
    // The idle income learns from the plain price.
    EXPECT_EQ(ClsData::G_IdleIncome, Decimal(40));
    EXPECT_EQ(ClsData::G_IdleIncome2, Decimal(200));
  }
}

TEST_F(ItemTest, IdleIncomeShare) {
  ClsData::G_IdleIncomeRate = Decimal::Parse("0.05");
  factory->CalIdleInCome(100);
  EXPECT_EQ(ClsData::G_IdleIncome, Decimal(21));
  EXPECT_EQ(ClsData::G_IdleIncome2, Decimal(100));
}

TEST_F(ItemTest, SeparatorSendsByItem) {
  Factory::ClsCell& s = Rec(3, 3);
  s.CellKind = Factory::kSeparator;
  s.CellArrow1 = 4;
  s.CellArrow2 = 1;
  s.CellArrow3 = 3;
  s.CellArrow2Item = 5;
  s.CellArrow3Item = 3;
  const int k = 33;
  EXPECT_EQ(factory->ItemDirectArrow5(k, 5), 1);
  EXPECT_EQ(factory->ItemDirectArrow5(k, 3), 3);
  EXPECT_EQ(factory->ItemDirectArrow5(k, 9), 4);
  s.CellArrow3Item = 5;  // both the same: the second arrow wins
  EXPECT_EQ(factory->ItemDirectArrow5(k, 5), 1);
  EXPECT_EQ(factory->ItemDirectArrow5(999, 5), -1);
  EXPECT_EQ(LogCount("Factory::ItemDirectArrow5 Error="), 1);

  // An item arriving from the left on its way right takes the separator's answer.
  s.CellArrow3Item = 3;
  Put(3, 2, Factory::kBelt, 1);
  for (int c = 4; c < 10; ++c) Put(3, c, Factory::kBelt, 1);
  Spawn(5, Centre(3, 2));
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(First().direction, 1);
  EXPECT_GT(First().x, Centre(3, 3).x);
}

TEST_F(ItemTest, AssemblerStoresMaterialsAndRefusesTheRest) {
  Put(5, 5, Factory::kProduct1, 1, 84);
  const int k = 55;
  EXPECT_EQ(factory->ItemDirectArrow6(k, 84), 1);  // its own product leaves along the main arrow
  EXPECT_EQ(factory->ItemDirectArrow6(k, 2), 8);   // not a material of 84
  EXPECT_EQ(factory->ItemDirectArrow6(k, 57), 9);
  EXPECT_EQ(factory->ItemDirectArrow6(k, 57), 9);
  EXPECT_EQ(factory->ItemDirectArrow6(k, 45), 9);
  const Factory::ClsCell& c = Rec(5, 5);
  EXPECT_EQ(c.Sitem01 * 10 + c.Sitem01Count, 572);
  EXPECT_EQ(c.Sitem02 * 10 + c.Sitem02Count, 451);
  EXPECT_EQ(factory->ItemDirectArrow6(999, 57), -1);
  EXPECT_EQ(LogCount("Factory::ItemDirectArrow6 Error="), 1);

  // Arriving by belt: stored, and the item is gone.
  Put(5, 4, Factory::kBelt, 1);
  Spawn(47, Centre(5, 4));
  StepUntilGone(100);
  EXPECT_EQ(factory->items().size(), 0u);
  EXPECT_EQ(c.Sitem03 * 10 + c.Sitem03Count, 471);
  Spawn(3, Centre(5, 4));
  StepUntilGone(100);
  EXPECT_EQ(factory->items().size(), 0u);
  EXPECT_EQ(c.Sitem04, 0);
}

TEST_F(ItemTest, FullAssemblerMakesRoomFromLeftoversOfItsFormerProduct) {
  Put(5, 5, Factory::kProduct1, 1, 84);
  Factory::ClsCell& c = Rec(5, 5);
  // Slots full of materials of 57 (21 and 29) and of 47 (3, 5), then 45 of 84.
  const int items[5] = {21, 29, 3, 5, 45};
  for (int n = 1; n <= 5; ++n) {
    c.SlotItem(n) = items[n - 1];
    c.SlotCount(n) = 3;
  }
  EXPECT_EQ(factory->ItemDirectArrow6(55, 47), 9);
  EXPECT_EQ(c.Sitem01 * 10 + c.Sitem01Count, 471);
  EXPECT_EQ(c.Sitem02, 29);
  EXPECT_EQ(factory->ItemDirectArrow6(55, 57), 9);
  EXPECT_EQ(c.Sitem02 * 10 + c.Sitem02Count, 571);
  EXPECT_EQ(factory->ItemDirectArrow6(55, 45), 9);
  EXPECT_EQ(c.Sitem05Count, 4);  // joins the slot that holds it
  EXPECT_EQ(c.Sitem03 * 10 + c.Sitem03Count, 33);
}

TEST_F(ItemTest, RestingItemsAreRemovedOnlyOnceTheGameRuns) {
  Put(2, 2, Factory::kInput, 0, 1);  // an input pointing nowhere
  Spawn(1, Centre(2, 2));
  Step(200);
  EXPECT_EQ(factory->items().size(), 1u);  // not started: rests indefinitely
  ClsData::G_GameStartFlag = true;
  // The timer passes 1.0 after 51 steps of 0.02 s; the step after that removes it.
  const int steps = StepUntilGone(200);
  EXPECT_EQ(factory->items().size(), 0u);
  EXPECT_GE(steps, 51);
  EXPECT_LE(steps, 53);
}

TEST_F(ItemTest, BeltsFacingEachOtherKeepItemsForever) {
  ClsData::G_GameStartFlag = true;
  Put(4, 4, Factory::kBelt, 1);
  Put(4, 5, Factory::kBelt, 3);
  Spawn(1, Centre(4, 4));
  Step(500);
  ASSERT_EQ(factory->items().size(), 1u);
  EXPECT_GT(First().x, Centre(4, 4).x - 1.36f);
  EXPECT_LT(First().x, Centre(4, 5).x + 1.36f);
}

TEST_F(ItemTest, SpeedBoostDoublesTheDistance) {
  Put(4, 1, Factory::kBelt, 1);
  for (float boost : {0.f, 600.f}) {
    ClsData::G_DoubleAD02TimeRest = boost;
    Spawn(1, Centre(4, 1));
    const float x0 = First().x;
    Step(3);
    EXPECT_NEAR(First().x - x0, (boost > 0 ? 8.f : 4.f) * 0.06f, 1e-4);
    factory->ItemClearsetting();
  }
}

TEST_F(ItemTest, AssemblerReleasesOnlyWithTheWholeRecipe) {
  Put(5, 5, Factory::kProduct1, 1, 84);
  Factory::ClsCell& c = Rec(5, 5);
  c.Sitem01 = 57, c.Sitem01Count = 2;
  c.Sitem02 = 47, c.Sitem02Count = 1;
  c.Sitem03 = 45, c.Sitem03Count = 0;
  EXPECT_EQ(Spawn(84, Centre(5, 5), 55, Factory::kProduct1), -1);
  EXPECT_EQ(c.Sitem01Count * 100 + c.Sitem02Count * 10 + c.Sitem03Count, 210);
  c.Sitem03Count = 1;
  EXPECT_EQ(Spawn(84, Centre(5, 5), 55, Factory::kProduct1), 0);
  EXPECT_EQ(c.Sitem01Count * 100 + c.Sitem02Count * 10 + c.Sitem03Count, 100);
  EXPECT_EQ(c.Sitem03, 45);  // slots keep their items at 0
  // The product leaves along the main arrow.
  Step();
  EXPECT_EQ(First().direction, 1);
}

TEST_F(ItemTest, ClearSendsFloorItemsBackAndSlotsAreReused) {
  const int n = ItemSystem::kInitialIdle + 2;  // more than were idle
  for (int i = 0; i < n; ++i) Spawn(1 + i % 6, Centre(1, i % 10));
  const ItemSystem& items = factory->items();
  EXPECT_EQ(items.size(), size_t(n));
  EXPECT_EQ(items.idleCount(), 0u);
  hub->RunItemClearsetting();
  EXPECT_EQ(items.size(), 0u);
  EXPECT_EQ(items.idleCount(), size_t(n));
  for (size_t k = 0; k < items.idleCount(); ++k) EXPECT_EQ(items.idleAt(k).itemidx, 0);
  EXPECT_TRUE(items.batch().instances.empty()) << "nothing left to draw";
  hub->RunItemClearsetting();  // nothing on the floor: nothing goes back twice
  EXPECT_EQ(items.idleCount(), size_t(n));
  Spawn(9, Centre(2, 2));
  EXPECT_EQ(items.look(0).picture, "item.9");
  EXPECT_EQ(First().direction, 0);
}

// A slot given back keeps what its item ended with: the next item in it starts with that rest.
TEST_F(ItemTest, IdleSlotsGoOutOldestFirstWithTheRestTheyEndedWith) {
  ClsData::G_GameStartFlag = true;
  Put(2, 2, Factory::kInput, 0, 1);  // an input pointing nowhere: items rest there
  Spawn(7, Centre(2, 2));
  StepUntilGone(200);
  const ItemSystem& items = factory->items();
  ASSERT_EQ(items.idleCount(), size_t(ItemSystem::kInitialIdle));
  const ItemSystem::Idle back = items.idleAt(items.idleCount() - 1);
  EXPECT_EQ(back.itemidx, 7);  // it rested too long: it keeps its number
  EXPECT_FLOAT_EQ(back.timer, Runtime::kFixedStep);
  // The slots never used go out first, then the one given back.
  for (int i = 0; i + 1 < ItemSystem::kInitialIdle; ++i) {
    Spawn(1, Centre(5, 5));
    EXPECT_EQ(items.at(items.size() - 1).timer, 0.f) << i;
  }
  Spawn(7, Centre(2, 2));
  EXPECT_FLOAT_EQ(items.at(items.size() - 1).timer, Runtime::kFixedStep);
  EXPECT_EQ(items.look(items.size() - 1).picture, "item.7");
  EXPECT_EQ(items.idleCount(), 0u);
}

TEST_F(ItemTest, DrawingInterpolatesBetweenSteps) {
  Put(4, 1, Factory::kBelt, 1);
  Spawn(1, Centre(4, 1));
  Step();
  const ItemSystem::Hot h = First();
  factory->items().Draw(0.25f);
  EXPECT_NEAR(factory->items().DrawnPosition(0).x, h.px + (h.x - h.px) * 0.25f, 1e-5);
  factory->items().Draw(1.f);
  EXPECT_NEAR(factory->items().DrawnPosition(0).x, h.x, 1e-5);
  // A frame of the runtime moves the simulation and the drawing together.
  Frames(3);
  EXPECT_NEAR(factory->items().DrawnPosition(0).x, First().px + (First().x - First().px) *
                                                                 runtime->physicsAlpha(),
              1e-4);
}

// The step keeps where each item is between steps; whatever it keeps, every answer it acts on
// must be the routing query's answer at that moment. Random floors, turned while items ride,
// and an origin moved once, so kept places go stale.
TEST_F(ItemTest, StepActsOnTheRoutingQuerysAnswers) {
  std::mt19937 rng(7);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  for (auto [rows, cols] : {std::pair{8, 10}, {15, 33}, {12, 12}}) {
    SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
    factory->ItemClearsetting();
    Grid(rows, cols);
    auto shuffle = [&] {
      for (Factory::ClsCell& c : factory->LstClsCellInfo) {
        // Free and missing floor, belts and inputs most, outputs, separators, assemblers whose
        // answers have no side effects (their own product passes, item 2 is refused).
        const int kinds[] = {0, 1, 1, 2, 3, 4, 4, 4, 4, 5, 6, 7};
        c.CellKind = kinds[pick(12)];
        c.CellArrow1 = pick(5);
        c.CellArrow2 = pick(5);
        c.CellArrow3 = pick(5);
        c.CellArrow2Item = 84;
        c.CellArrow3Item = 2;
        c.OutPutitem = 84;
      }
    };
    shuffle();
    for (int i = 0; i < 300; ++i) {
      const Vec2 at{factory->CellStartX - 3 + float(pick(10000)) * 0.0001f * (2.7f * float(cols) + 6),
                    factory->CellStartY + 3 - float(pick(10000)) * 0.0001f * (2.7f * float(rows) + 6)};
      Spawn(i % 2 ? 84 : 2, at);
    }
    int checked = 0;
    for (int step = 0; step < 600; ++step) {
      if (step % 97 == 96) shuffle();
      if (step == 300) factory->CellStartX += 0.05f;  // stale places everywhere
      std::map<uint32_t, int> expected;  // by the item's id, which stays while it is on the floor
      for (size_t i = 0; i < factory->items().size(); ++i) {
        const ItemSystem::Hot& h = factory->items().at(i);
        expected[factory->items().drawn(i).id] = factory->GetItemArrow(h.x, h.y, h.itemidx, h.direction);
      }
      Step();
      for (size_t i = 0; i < factory->items().size(); ++i) {
        ASSERT_EQ(factory->items().at(i).tmpDirection, expected.at(factory->items().drawn(i).id))
            << "step " << step << " at " << factory->items().at(i).px << "," << factory->items().at(i).py;
        ++checked;
      }
    }
    EXPECT_GT(checked, 1000);
  }
}

TEST_F(ItemTest, StateDumpCountsItemsAndListsRecords) {
  Rec(0, 0).OutPutitem = 12;
  Spawn(5, Centre(1, 1));
  Spawn(5, Centre(1, 2));
  Spawn(7, Centre(1, 3));
  const std::string json = StateDump::Json();
  EXPECT_NE(json.find("\"ItemsOnFloor\": 3"), std::string::npos);
  EXPECT_NE(json.find("\"5\": 2"), std::string::npos);
  EXPECT_NE(json.find("\"7\": 1"), std::string::npos);
  EXPECT_NE(json.find("\"LstClsCellInfo\": ["), std::string::npos);
  EXPECT_NE(json.find("\"OutPutitem\": 12"), std::string::npos);
  EXPECT_NE(json.find("\"Sitem05Count\": 0"), std::string::npos);
}

}  // namespace
}  // namespace mk::test
