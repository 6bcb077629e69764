// The back key closes the open panel or popup one step at a time, and asks before quitting.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/state/Automation.h"
#include "game/catalog/PopupManager.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/ui/CellMenus.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/InfoPanel.h"
#include "game/ui/Screen.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// Stages a screen state, takes one step back with EscRun or a pushed Back event, and checks where
// the game lands. The state is kept in static members of ClsData, so the tests write level,
// selected cell and flags directly and read them again after the step. The levels form a ladder: a
// list over a panel (111) goes to the panel (110), the panel goes to the bare floor (100), and a
// step from the floor raises the quit question as popup type 1. Only the OK click on that question
// reaches the host's quit.
class BackKeyTest : public GameFixture {
 public:
  // Public because the table's checks call it through a BackKeyTest reference, which a derived
  // test class may not do with a protected member.
  Node* N(const std::string& name) {
    Node* n = runtime->scene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }

 protected:
  void SetUp() override {
    Launch();
    ClsBtnClick::main->PanStartClick();
    // Level 601 ignores the back key, as the table below shows, so help pages left open here would
    // block the later steps.
    if (ClsData::G_LevelMode == 601) ClsBtnClick::main->Btn02040006Click();
    Frames(2);
  }
  // A closed panel keeps its height of 465 and is only shifted left, so whole positions can be
  // compared.
  static constexpr Vec2 kAway{-2000, 465};
};

TEST_F(BackKeyTest, EveryLevelOfTheTableTakesItsStep) {
  struct Case {
    int level;
    int after;
    // What the step must have done, checked after it.
    std::function<void(BackKeyTest&)> check;
  };
  // The loop hides both menu nodes and selects cell 7 first, so these values can only come from
  // the step.
  auto menuBack = [](BackKeyTest& t) {
    EXPECT_TRUE(t.N("pan020400")->active);
    EXPECT_TRUE(t.N("Pan0204Line")->active);
    EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
  };
  // Builds a check for one panel. Only the pointer is captured, which is enough because the names
  // passed in are string literals.
  auto closed = [](const char* panel) {
    return [panel](BackKeyTest& t) {
      EXPECT_EQ(t.N(panel)->position, kAway) << panel;
      EXPECT_TRUE(t.N("pan020400")->active);
      EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
      EXPECT_EQ(ClsData::G_CurrCellKind, -1);
    };
  };
  // Cell 7 and the raised popup flag are what the loop staged, so finding them again shows that
  // the step left them alone.
  auto untouched = [](BackKeyTest&) {
    EXPECT_EQ(ClsData::G_CurrCellIdx, 7);
    EXPECT_TRUE(ClsData::G_PopUpFlag);
  };
  // The levels that ignore the key come last, together with 55, a level without a step.
  const std::vector<Case> cases = {
      {100, 100,
       [](BackKeyTest& t) {
         // The loop sets the type to 0 beforehand, so a 1 here means that the step itself raised
         // the question.
         EXPECT_EQ(ClsData::G_Common01Type, 1);
         EXPECT_FLOAT_EQ(ClsData::G_CommonPopupTime, 20);
         EXPECT_EQ(t.N("txtPopupCom01")->Get<Text>()->text, ClsData::G_Lang_S.at(27));
       }},
      {110, 100, menuBack},
      {120, 100, menuBack},
      {130, 100, menuBack},
      {111, 110,
       [](BackKeyTest& t) {
         EXPECT_FALSE(ClsData::G_PopUpFlag);
         EXPECT_EQ(t.N("pan020401")->position, (Vec2{0, 0}));
         EXPECT_FALSE(t.N("panPopup01")->active);
       }},
      {121, 120,
       [](BackKeyTest& t) {
         EXPECT_FALSE(ClsData::G_PopUpFlag);
         EXPECT_EQ(t.N("pan020402")->position, (Vec2{0, 0}));
         EXPECT_EQ(t.N("pan020403")->position, (Vec2{0, 0}));
         for (const char* p : {"panPopup02", "panPopup03", "panPopup04"}) EXPECT_FALSE(t.N(p)->active) << p;
       }},
      {131, 130,
       [](BackKeyTest& t) {
         EXPECT_FALSE(ClsData::G_PopUpFlag);
         EXPECT_EQ(t.N("pan020403")->position, (Vec2{0, 0})) << "the bar rests at the bottom";
         for (const char* p : {"panPopup03", "panPopup04"}) EXPECT_FALSE(t.N(p)->active) << p;
         EXPECT_EQ(t.N("pan0202Info")->position, kAway);
         // The loop stages 2, so leaving the list must also set the zoom flag back to 1.
         EXPECT_EQ(ClsData::G_ZoomFlag, 1);
       }},
      {200, 100, closed("pan02040001")},
      {500, 100, closed("pan02040004")},
      {600, 100, closed("pan0202Info")},
      {700, 100, closed("pan0202Set")},
      {800, 100, closed("pan0202Money")},
      {300, 300, untouched},
      {400, 400, untouched},
      {601, 601, untouched},
      {801, 801, untouched},
      {802, 802, untouched},
      {901, 901, untouched},
      {902, 902, untouched},
      {55, 55, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The first row leaves the quit question open; it is closed here so that it cannot leak into
    // the next row.
    PopupManager::instance->CommonPopup01Close();
    ClsData::G_Common01Type = 0;
    ClsData::G_LevelMode = c.level;
    ClsData::G_CurrCellIdx = 7;
    ClsData::G_CurrCellKind = 6;
    ClsData::G_PopUpFlag = true;
    ClsData::G_ZoomFlag = 2;
    N("pan020400")->SetActive(false);
    N("Pan0204Line")->SetActive(false);
    // Puts the five sliding panels in their open place, whichever of them the row is about, so a
    // panel found at kAway was moved by the step.
    for (const char* panel : {"pan02040001", "pan02040004", "pan0202Info", "pan0202Set", "pan0202Money"})
      N(panel)->position = {0, 465};
    for (const char* popup : {"panPopup01", "panPopup02", "panPopup03", "panPopup04"}) N(popup)->SetActive(true);
    ClsInfoHelp::instance->EscRun();
    EXPECT_EQ(ClsData::G_LevelMode, c.after);
    c.check(*this);
  }
}

TEST_F(BackKeyTest, FromTheAssemblersProductListBackWalksToTheFloorThenAsksToQuit) {
  ASSERT_GE(SelectAssembler(), 0);
  // Taken before the list opens, because opening it may move the bar and the step back has to undo
  // that.
  const Vec2 resting = N("pan020403")->position;
  ClsBtnClick::main->PopupProductList();
  ASSERT_EQ(ClsData::G_LevelMode, 131);
  ClsInfoHelp::instance->EscRun();
  EXPECT_EQ(ClsData::G_LevelMode, 130);
  EXPECT_EQ(N("pan020403")->position, resting) << "the bar is where it was before the list opened";
  EXPECT_TRUE(N("pan020403")->ActiveInHierarchy());
  EXPECT_EQ(N("pan0202Info")->position, kAway);
  ClsInfoHelp::instance->EscRun();
  EXPECT_EQ(ClsData::G_LevelMode, 100);
  EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
  EXPECT_TRUE(N("pan020400")->ActiveInHierarchy());
  ClsInfoHelp::instance->EscRun();
  EXPECT_EQ(ClsData::G_Common01Type, 1);
  EXPECT_EQ(N("imgPopupCom01")->position, (Vec2{0, 30}));
  // Asking is not quitting: the host is told only after the OK click below.
  EXPECT_FALSE(host->quitCalled);
  ClsClick::PopupCom01OKClick();
  EXPECT_TRUE(host->quitCalled);
}

TEST_F(BackKeyTest, TheDevicesBackKeyReachesTheStepThroughTheGameClock) {
  ClsBtnClick::main->Btn0202InfoClick();
  ASSERT_EQ(ClsData::G_LevelMode, 600);
  runtime->Push({InputEvent::Kind::Back, 0, {}, 1});
  // At 60 frames a second, 15 frames are a quarter of a second, longer than the fifth between two
  // looks of the clock.
  Frames(15);  // the clock looks five times a second
  EXPECT_EQ(ClsData::G_LevelMode, 100);
  EXPECT_EQ(N("pan0202Info")->position, kAway);
}

TEST_F(BackKeyTest, TheQuitQuestionsButtonsActByThePopupsType) {
  struct Case {
    int type;
    bool quits;
  };
  // Type 1 is the only one of the three whose OK quits; 9 stands for a type without an action and
  // must just close like 0.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{9, false}}) {
    SCOPED_TRACE(c.type);
    // The flag stays set once the host was told to quit, so it is cleared before each type.
    host->quitCalled = false;
    PopupManager::instance->CommonPopup01(c.type, 20, "?");
    ClsClick::PopupCom01OKClick();
    EXPECT_EQ(host->quitCalled, c.quits);
    EXPECT_FALSE(ClsData::G_UpGradeFlag);
    if (!c.quits) {
      EXPECT_EQ(ClsData::G_Common01Type, 0);
      EXPECT_EQ(N("imgPopupCom01")->position, (Vec2{-2500, 0}));
    }
  }
  // Type 3 raises the upgrade flag as it opens, and a click on the message itself must lower it
  // again.
  PopupManager::instance->CommonPopup01(3, 200, "?");
  ASSERT_TRUE(ClsData::G_UpGradeFlag);
  ClsClick::PopupMessageClick();
  EXPECT_FALSE(ClsData::G_UpGradeFlag);
  EXPECT_EQ(ClsData::G_Common01Type, 0);
}

}  // namespace
}  // namespace mk::test
