// Gold at start-up, the money boost's amount, and selling an assembler's store from its bar.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/catalog/PopupManager.h"
#include "game/floor/Cell.h"
#include "game/floor/Factory.h"
#include "game/floor/ClsDelegateData.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class Money : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    StartPlaying();
    pm = PopupManager::instance;
    ASSERT_NE(pm, nullptr);
    ASSERT_GE(Factory::instance->LstFactoryInfo.size(), 6u);
  }
  PopupManager* pm = nullptr;
};

TEST_F(Money, MoneyToGoldMovesAtMostOneUnitEachWay) {
  const Decimal e12(int64_t{1000000000000}), e14(int64_t{100000000000000}), e16(int64_t{10000000000000000});
  struct Case {
    Decimal money, gold, moneyAfter, goldAfter;
  };
  const Case cases[] = {
      {e16, 0, e16, 0},                                   // exactly 10^16: nothing moves
      {e16 + 1, 0, e16 + 1 - e12, 1},                     // above it: one gold more
      {e16 * 3, 5, e16 * 3 - e12, 6},                     // still only one per start
      {0, 3, e12, 2},                                     // little money and gold: one comes back
      {e14 - 1, 1, e14 - 1 + e12, 0},
      {e14, 4, e14, 4},                                   // 10^14 is not below 10^14
      {5, 0, 5, 0},                                       // no gold to change back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money.ToString() + " / " + c.gold.ToString());
    ClsData::G_Money = c.money;
    ClsData::G_Gold = c.gold;
    pm->MoneyToGold();
    EXPECT_EQ(ClsData::G_Money, c.moneyAfter);
    EXPECT_EQ(ClsData::G_Gold, c.goldAfter);
  }
}

TEST_F(Money, BoostMoneyFollowsTheFurthestFactory) {
  struct Case {
    std::array<int, 5> states;  // factories 1 to 5
    int64_t amount;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, 100000},       {{1, 0, 0, 0, 0}, 150000},       {{2, 0, 0, 0, 0}, 150000},
      {{3, 0, 0, 0, 0}, 300000},       {{3, 1, 0, 0, 0}, 1000000},      {{3, 2, 0, 0, 0}, 1000000},
      {{0, 2, 0, 0, 0}, 1000000},      {{3, 3, 0, 0, 0}, 2000000},      {{3, 3, 1, 0, 0}, 5000000},
      {{3, 3, 3, 0, 0}, 10000000},     {{3, 3, 3, 2, 0}, 50000000},     {{3, 3, 3, 3, 0}, 100000000},
      {{3, 3, 3, 3, 1}, 200000000},    {{3, 3, 3, 3, 3}, 400000000},    {{0, 0, 0, 0, 3}, 400000000},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (int s : c.states) trace += std::to_string(s);
    SCOPED_TRACE(trace);
    for (size_t f = 0; f < 5; ++f) Factory::instance->LstFactoryInfo[f + 1].state = c.states[f];
    EXPECT_EQ(pm->GetADMoney(), Decimal(c.amount));
  }
}

// The sale popup over a selected assembler. The floor is stopped first, so that no item
// arrives in the store while a test looks at it.
class Sale : public Money {
 protected:
  void SetUp() override {
    Money::SetUp();
    cell = SelectAssembler();
    ASSERT_GE(cell, 0);
    ASSERT_EQ(ClsData::G_CurrCellIdx, cell);
    for (Behaviour* b : runtime->scene().behaviours())
      if (auto* c = dynamic_cast<Cell*>(b)) {
        c->OutPutitem = 0;
        c->Arrow3item = 0;
      }
    Factory::instance->ItemClearsetting();
    Frames(2);
  }
  Factory::ClsCell& Rec() { return Factory::instance->LstClsCellInfo.at(size_t(cell)); }
  void Store(std::vector<std::pair<int, int>> slots) {
    for (int n = 1; n <= 5; ++n) {
      const bool set = size_t(n) <= slots.size();
      Rec().SlotItem(n) = set ? slots[size_t(n - 1)].first : 0;
      Rec().SlotCount(n) = set ? slots[size_t(n - 1)].second : 0;
    }
  }
  Node* N(const std::string& name) {
    Node* n = runtime->scene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  std::string TextOf(const std::string& name) { return N(name)->Get<Text>()->text; }
  static std::string Place(int n) { return "ClsBtnClick.PopupPan020403SellClick0" + std::to_string(n); }
  bool PopupOpen() { return N("panPopup020403sell")->active; }

  int cell = -1;
};

TEST_F(Sale, TheStorePlacesShowWhatEachSlotHolds) {
  Store({{57, 2}, {47, 1234}, {45, 0}});
  Frames(20);
  EXPECT_EQ(N(Place(1) + ".image")->Get<Image>()->picture, "item.57");
  EXPECT_EQ(TextOf(Place(1) + ".count"), "2");
  EXPECT_EQ(TextOf(Place(2) + ".count"), "1,234");
  EXPECT_EQ(TextOf(Place(3) + ".count"), "0");  // a slot keeps its item at 0
  EXPECT_EQ(N(Place(4) + ".image")->Get<Image>()->picture, "item.0");
  EXPECT_EQ(TextOf(Place(4) + ".count"), "");
}

TEST_F(Sale, AnEmptySlotOpensNoPopup) {
  Store({{57, 2}, {47, 1}, {45, 3}});
  Tap(Place(4));
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(ClsData::G_CurrSaveIdx, 0);
}

TEST_F(Sale, SellingSlotThreePaysForItAloneAndFreesIt) {
  Store({{57, 2}, {47, 1}, {45, 4}});
  ClsData::G_DoubleAD01TimeRest = 0;
  ClsData::G_Money = 1000;
  Tap(Place(3));
  ASSERT_TRUE(PopupOpen());
  EXPECT_EQ(ClsData::G_CurrSaveIdx, 3);
  const Decimal value = pm->SendItemOutPutPrice(45) * Decimal(4);
  // The popup shows what is sold and what it pays.
  EXPECT_EQ(TextOf("panPopup020403sell.name"), pm->SendBaseItemName(45));
  EXPECT_EQ(TextOf("panPopup020403sell.count"), "\u00D7 4");
  EXPECT_EQ(TextOf("panPopup020403sell.value"), value.FormatN0());
  EXPECT_EQ(N("panPopup020403sell.image")->Get<Image>()->picture, "item.45");

  Tap("ClsBtnClick.PopupPan020403SellOKClick");
  EXPECT_EQ(ClsData::G_Money, Decimal(1000) + value);
  EXPECT_EQ(Rec().Sitem03, 0);
  EXPECT_EQ(Rec().Sitem03Count, 0);
  EXPECT_EQ(Rec().Sitem01 * 1000 + Rec().Sitem01Count, 57002);
  EXPECT_EQ(Rec().Sitem02 * 1000 + Rec().Sitem02Count, 47001);
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(ClsData::G_CurrSaveIdx, 0);
}

TEST_F(Sale, CancelKeepsTheStore) {
  Store({{57, 2}});
  const Decimal money = ClsData::G_Money;
  Tap(Place(1));
  ASSERT_TRUE(PopupOpen());
  Tap("ClsBtnClick.PopupPan020403SellCancelClick");
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(ClsData::G_CurrSaveIdx, 0);
  EXPECT_EQ(ClsData::G_Money, money);
  EXPECT_EQ(Rec().Sitem01Count, 2);
}

TEST_F(Sale, AfterTheSelectionIsCancelledTheOkSellsNothing) {
  Store({{57, 2}});
  const Decimal money = ClsData::G_Money;
  Tap(Place(1));
  ASSERT_TRUE(PopupOpen());
  ClsDelegateData::instance->BefSelectCellCancel();
  EXPECT_EQ(ClsData::G_CurrSaveIdx, -1);
  EXPECT_TRUE(PopupOpen());  // the popup stays until it is answered
  ClsBtnClick::main->PopupPan020403SellOKClick();
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(ClsData::G_CurrSaveIdx, 0);
  EXPECT_EQ(ClsData::G_Money, money);
  EXPECT_EQ(Rec().Sitem01Count, 2);
}

TEST_F(Sale, WhileThePopupIsOpenTheScreenBehindTakesNoTouch) {
  Store({{57, 2}});
  Tap(Place(1));
  ASSERT_TRUE(PopupOpen());
  for (const char* name : {"ClsBtnClick.PopupProductOK", "ClsBtnClick.BtnAdClick", "ClsBtnClick.BtnUP1Click"}) {
    Node* n = runtime->scene().Find(name);
    if (!n || !n->ActiveInHierarchy()) continue;
    Node* hit = runtime->HitTestCanvas(n->WorldPosition());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "panPopup020403sell.shade") << name;
  }
}

}  // namespace
}  // namespace mk::test
