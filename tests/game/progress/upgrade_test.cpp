// The two upgrade lines of a factory: prices, texts, buying, the rates they drive, and the
// panel that shows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/floor/Factory.h"
#include "game/progress/ClsLevelUP.h"
#include "game/progress/ScriptManager.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class Upgrades : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    StartPlaying();
    ASSERT_EQ(ClsData::G_LevelMode, 100);
    ScriptManager* sm = ScriptManager::instance;
    ASSERT_NE(sm, nullptr);
    ASSERT_EQ(sm->ClsLevelUP01Script.size(), 1u);
    ASSERT_EQ(sm->ClsLevelUP02Script.size(), 1u);
    line1 = sm->ClsLevelUP01Script.front();
    line2 = sm->ClsLevelUP02Script.front();
    ASSERT_GE(Factory::instance->LstFactoryInfo.size(), 6u);
  }
  Factory::ClsFactory& Record(int f) { return Factory::instance->LstFactoryInfo.at(size_t(f)); }
  // Opens factory f with the given levels, as entering it does.
  void Enter(int f, int level1, int level2) {
    Record(f).LevelUP01 = level1;
    Record(f).LevelUP02 = level2;
    ClsData::G_CurrFactoryIdx = f;
    ScriptManager::instance->LevelUp01Set();
    ScriptManager::instance->LevelUp02Set();
  }
  std::string TextOf(const std::string& name) {
    Node* n = runtime->scene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n && n->Get<Text>() ? n->Get<Text>()->text : "";
  }
  std::string ButtonPicture(int line) {
    Node* n = runtime->scene().Find(line == 1 ? "ClsLevelUP01.LevelUP01Click" : "ClsLevelUP02.LevelUP02Click");
    EXPECT_NE(n, nullptr);
    return n ? n->Get<Image>()->picture : "";
  }
  void Buy(int line) {
    if (line == 1) line1->LevelUP01Click();
    else line2->LevelUP02Click();
  }
  LevelUpLine& Line(int line) { return line == 1 ? static_cast<LevelUpLine&>(*line1) : *line2; }

  ClsLevelUP01* line1 = nullptr;
  ClsLevelUP02* line2 = nullptr;
};

TEST_F(Upgrades, FirstFactorysIdleLineReadsItsPriceAndLevelAndMovesOnByOnePurchase) {
  Enter(0, 0, 0);
  EXPECT_EQ(TextOf("txtCond.01"), "1,000(0% -> 1%)");
  EXPECT_EQ(TextOf("txtLevel.01"), "Lvl.0");
  ClsData::G_Money = 5000;

  Tap("ClsBtnClick.BtnUP1Click");
  ASSERT_EQ(ClsData::G_LevelMode, 901);
  Tap("ClsLevelUP01.LevelUP01Click");

  EXPECT_EQ(ClsData::G_Money, Decimal(4000));
  EXPECT_EQ(TextOf("txtCond.01"), "2,000(1% -> 2%)");
  EXPECT_EQ(TextOf("txtLevel.01"), "Lvl.1");
  EXPECT_EQ(Record(0).LevelUP01, 1);
  EXPECT_EQ(Record(0).LevelUP02, 0);
}

TEST_F(Upgrades, PriceOfTheNextLevelFollowsTheFactorysRow) {
  struct Case {
    int factory, line, level;
    int64_t price;
    const char* text;
  };
  const Case cases[] = {
      {3, 2, 0, 2000000, "2,000,000(0% -> 1%)"},   {3, 2, 1, 2200000, "2,200,000(1% -> 2%)"},
      {3, 2, 2, 2400000, "2,400,000(2% -> 3%)"},   {3, 1, 2, 1500000, "1,500,000(2% -> 3%)"},
      {4, 1, 0, 10000, "10,000(0% -> 1%)"},        {4, 1, 1, 20000, "20,000(1% -> 2%)"},
      {4, 2, 0, 10000, "10,000(0% -> 1%)"},        {4, 2, 1, 20000, "20,000(1% -> 2%)"},
      {0, 2, 3, 20000, "20,000(3% -> 4%)"},        {1, 1, 0, 10000, "10,000(0% -> 1%)"},
      {2, 2, 5, 1200000, "1,200,000(5% -> 6%)"},   {5, 1, 9, 10000000, "10,000,000(9% -> 10%)"},
      {5, 2, 0, 10000000, "10,000,000(0% -> 1%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("factory " + std::to_string(c.factory) + " line " + std::to_string(c.line) + " level " +
                 std::to_string(c.level));
    Enter(c.factory, c.line == 1 ? c.level : 0, c.line == 2 ? c.level : 0);
    EXPECT_EQ(Line(c.line).CurrCond, Decimal(c.price));
    EXPECT_EQ(TextOf(c.line == 1 ? "txtCond.01" : "txtCond.02"), c.text);
  }
}

TEST_F(Upgrades, BuyingAtTheSecondLevelOfFactoryFourCostsTwentyThousand) {
  for (int line : {1, 2}) {
    SCOPED_TRACE("line " + std::to_string(line));
    Enter(4, 0, 0);
    ClsData::G_Money = 30000;
    Buy(line);
    Buy(line);
    EXPECT_EQ(ClsData::G_Money, Decimal(0));
    EXPECT_EQ(line == 1 ? Record(4).LevelUP01 : Record(4).LevelUP02, 2);
  }
}

TEST_F(Upgrades, LevelNinetyNineShowsMaxAndSellsTheLastLevelThenPressesAreIgnored) {
  for (int line : {1, 2}) {
    SCOPED_TRACE("line " + std::to_string(line));
    Enter(0, line == 1 ? 98 : 0, line == 2 ? 98 : 0);
    EXPECT_EQ(ButtonPicture(line), Line(line).upspr);
    Enter(0, line == 1 ? 99 : 0, line == 2 ? 99 : 0);
    EXPECT_EQ(ButtonPicture(line), Line(line).maxspr);
    EXPECT_NE(Line(line).maxspr, Line(line).upspr);

    ClsData::G_Money = Decimal(100000000);
    const Decimal price = Line(line).CurrCond;
    Buy(line);
    EXPECT_EQ(ClsData::G_Money, Decimal(100000000) - price);
    EXPECT_EQ(Line(line).NLevel, 100);
    EXPECT_EQ(ButtonPicture(line), Line(line).maxspr);

    const Decimal after = ClsData::G_Money;
    Buy(line);
    EXPECT_EQ(ClsData::G_Money, after);
    EXPECT_EQ(Line(line).NLevel, 100);
    EXPECT_EQ(line == 1 ? Record(0).LevelUP01 : Record(0).LevelUP02, 100);
  }
}

TEST_F(Upgrades, MoneyExactlyThePriceBuysAndOneLessDoesNot) {
  Enter(2, 0, 0);
  ClsData::G_Money = 199999;
  Buy(2);
  EXPECT_EQ(ClsData::G_Money, Decimal(199999));
  EXPECT_EQ(Record(2).LevelUP02, 0);
  EXPECT_EQ(TextOf("txtLevel.02"), "Lvl.0");

  ClsData::G_Money = 200000;
  Buy(2);
  EXPECT_EQ(ClsData::G_Money, Decimal(0));
  EXPECT_EQ(Record(2).LevelUP02, 1);
  EXPECT_EQ(ClsData::G_ItemSaleRate, Decimal::Parse("0.01"));
}

TEST_F(Upgrades, IdleLineRaisesTheIncomesByOnePercentAndTheRateByOnePoint) {
  Enter(0, 4, 0);
  EXPECT_EQ(ClsData::G_IdleIncomeRate, Decimal::Parse("0.04"));
  ClsData::G_IdleIncome = 1000;
  Record(0).idleIncome = 500;
  ClsData::G_Money = 1000000;
  Buy(1);
  EXPECT_EQ(ClsData::G_IdleIncome, Decimal(1010));
  EXPECT_EQ(Record(0).idleIncome, Decimal(505));
  EXPECT_EQ(ClsData::G_IdleIncomeRate, Decimal::Parse("0.05"));
  EXPECT_EQ(ClsData::G_Money, Decimal(1000000 - 5000));
}

TEST_F(Upgrades, EnteringAnotherFactoryReplacesBothRatesWithItsLevels) {
  Enter(0, 3, 7);
  EXPECT_EQ(ClsData::G_IdleIncomeRate, Decimal::Parse("0.03"));
  EXPECT_EQ(ClsData::G_ItemSaleRate, Decimal::Parse("0.07"));
  Record(2).LevelUP01 = 10;
  Record(2).LevelUP02 = 20;
  ClsData::G_CurrFactoryIdx = 2;
  ScriptManager::instance->LevelUp01Set();
  ScriptManager::instance->LevelUp02Set();
  EXPECT_EQ(ClsData::G_IdleIncomeRate, Decimal::Parse("0.1"));
  EXPECT_EQ(ClsData::G_ItemSaleRate, Decimal::Parse("0.2"));
  EXPECT_EQ(TextOf("txtLevel.01"), "Lvl.10");
  EXPECT_EQ(TextOf("txtLevel.02"), "Lvl.20");
  // The main screen's buttons show the rates.
  Frames(20);
  EXPECT_EQ(TextOf("ClsBtnClick.BtnUP1Click.caption"), "10%");
  EXPECT_EQ(TextOf("ClsBtnClick.BtnUP2Click.caption"), "20%");
}

TEST_F(Upgrades, AnUnreadableRecordLeavesTheLineAsItWasAndSellsNothing) {
  Enter(0, 2, 0);
  ClsData::G_CurrFactoryIdx = 9;  // no such factory
  ScriptManager::instance->LevelUp01Set();
  EXPECT_EQ(TextOf("txtLevel.01"), "Lvl.2");
  EXPECT_EQ(ClsData::G_IdleIncomeRate, Decimal::Parse("0.02"));
  ClsData::G_Money = 1000000;
  Buy(1);
  EXPECT_EQ(ClsData::G_Money, Decimal(1000000));
}

class UpgradePanel : public Upgrades {
 protected:
  Node* N(const std::string& name) {
    Node* n = runtime->scene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  bool PanelIn() { return N("pan0202UP")->position == Vec2{0, 700}; }
};

TEST_F(UpgradePanel, EachButtonOpensItsLineAndClosesItWhenPressedAgain) {
  struct Case {
    const char* button;
    int level;
    const char* page;
    const char* other;
  };
  const Case cases[] = {{"ClsBtnClick.BtnUP1Click", 901, "pan0202UP01", "pan0202UP02"},
                        {"ClsBtnClick.BtnUP2Click", 902, "pan0202UP02", "pan0202UP01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Tap(c.button);
    EXPECT_EQ(ClsData::G_LevelMode, c.level);
    EXPECT_TRUE(ClsData::G_PopUpFlag);
    EXPECT_TRUE(PanelIn());
    EXPECT_TRUE(N(c.page)->active);
    EXPECT_FALSE(N(c.other)->active);
    EXPECT_TRUE(N("pan020400")->active);
    // The same button again closes the panel.
    if (c.level == 901) ClsBtnClick::main->BtnUP1Click();
    else ClsBtnClick::main->BtnUP2Click();
    EXPECT_EQ(ClsData::G_LevelMode, 100);
    EXPECT_FALSE(ClsData::G_PopUpFlag);
    EXPECT_FALSE(PanelIn());
    Frames(2);
  }
}

TEST_F(UpgradePanel, TheOtherLinesButtonSwitchesPages) {
  Tap("ClsBtnClick.BtnUP1Click");
  ClsBtnClick::main->BtnUP2Click();
  EXPECT_EQ(ClsData::G_LevelMode, 902);
  EXPECT_TRUE(PanelIn());
  EXPECT_TRUE(N("pan0202UP02")->active);
  EXPECT_FALSE(N("pan0202UP01")->active);
}

TEST_F(UpgradePanel, PressesAreIgnoredInTheTurnDeleteAndBuildModes) {
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    ClsData::G_GameMode = mode;
    ClsData::G_LevelMode = 300;
    ClsBtnClick::main->BtnUP1Click();
    ClsBtnClick::main->BtnUP2Click();
    EXPECT_EQ(ClsData::G_LevelMode, 300);
    EXPECT_FALSE(PanelIn());
  }
}

TEST_F(UpgradePanel, OpeningCancelsTheCellSelection) {
  ASSERT_GE(SelectAssembler(), 0);
  ASSERT_TRUE(N("pan020403")->active);
  ClsBtnClick::main->BtnUP1Click();
  EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
  EXPECT_FALSE(N("pan020403")->active);
  EXPECT_EQ(ClsData::G_LevelMode, 901);
  EXPECT_TRUE(PanelIn());
}

TEST_F(UpgradePanel, TheBackKeyLeavesTheOpenPanelAlone) {
  for (const char* button : {"ClsBtnClick.BtnUP1Click", "ClsBtnClick.BtnUP2Click"}) {
    SCOPED_TRACE(button);
    Tap(button);
    const int level = ClsData::G_LevelMode;
    runtime->Push({InputEvent::Kind::Back, 0, {}, 1});
    Frames(15);
    EXPECT_EQ(ClsData::G_LevelMode, level);
    EXPECT_TRUE(PanelIn());
    ClsBtnClick::main->BtnMoneyCancel();
    Frames(2);
  }
}

TEST_F(UpgradePanel, TheMainScreenButtonsStepAsideWhileAPanelIsOpen) {
  Frames(2);
  EXPECT_TRUE(N("ClsBtnClick.BtnUP1Click")->ActiveInHierarchy());
  // The bar has no face of its own: between its buttons the floor takes the touch.
  const Vec2 a = N("ClsBtnClick.BtnUP1Click")->WorldPosition(), b = N("ClsBtnClick.BtnUP2Click")->WorldPosition();
  for (Node* hit = runtime->HitTestCanvas((a + b) * 0.5f); hit; hit = hit->parent())
    EXPECT_NE(hit->name, "pan0201Sub");
  Tap("ClsBtnClick.Popuppan02040001Click");  // the factory list
  EXPECT_FALSE(N("ClsBtnClick.BtnUP1Click")->ActiveInHierarchy());
  EXPECT_FALSE(N("ClsBtnClick.BtnUP2Click")->ActiveInHierarchy());
  ClsBtnClick::main->Popuppan02040001CancelClick();
  Frames(2);
  EXPECT_TRUE(N("ClsBtnClick.BtnUP2Click")->ActiveInHierarchy());
}

}  // namespace
}  // namespace mk::test
