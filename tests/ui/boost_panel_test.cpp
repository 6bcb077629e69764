// The boost panel: its three open buttons, the confirmations and their limits.

#include <gtest/gtest.h>

#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsMssage.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// Opens the boost panel from its three buttons and checks the pages, the confirmations and the
// time lines. The level tells which page is in front: 800 is free money, 801 the double boost and
// 802 the double speed boost, while 100 means that the panel is closed. The countdowns are static
// floats in ClsData that the game clock lowers while frames run, so a test writes one just before
// the action that depends on it. A granted boost closes the panel; a refused one leaves it open
// with a message.
class BoostPanelTest : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    StartPlaying();
  }
  // The panel slides sideways: x is 0 when it is open and -2000 when it is closed.
  Vec2 PanelAt() { return runtime->scene().Find("pan0202Money")->position; }
};

TEST_F(BoostPanelTest, EachOpenButtonShowsItsPageAndClosesItAgain) {
  const struct {
    const char* button;
    int level;
    const char* page;
  } cases[] = {
      {"ClsBtnClick.BtnAdClick", 800, "PanMoney01"},
      {"ClsBtnClick.BtnAdDoubleClick", 801, "PanMoney02"},
      {"ClsBtnClick.BtnAdSpeedDoubleClick", 802, "PanMoney03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Tap(c.button);
    EXPECT_EQ(ClsData::G_LevelMode, c.level);
    EXPECT_TRUE(ClsData::G_PopUpFlag);
    EXPECT_EQ(PanelAt().x, 0);
    EXPECT_EQ(runtime->scene().Find(c.page)->position.x, -280) << "the page is in front";
    // The same button acts as a toggle: pressed on its own page it closes the panel, pressed on
    // another page it switches.
    Tap(c.button);
    EXPECT_EQ(ClsData::G_LevelMode, 100);
    EXPECT_EQ(PanelAt().x, -2000);
  }
}

TEST_F(BoostPanelTest, SwitchingPagesKeepsThePanelOpenAndWritesTheMoneyText) {
  Tap("ClsBtnClick.BtnAdClick");
  // The panel is already open at level 800, so this tap must change the page and not close the
  // panel.
  Tap("ClsBtnClick.BtnAdDoubleClick");
  EXPECT_EQ(ClsData::G_LevelMode, 801);
  EXPECT_EQ(PanelAt().x, 0);
  EXPECT_EQ(runtime->scene().Find("PanMoney01")->position.x, -2000);
  // The money page's text names what a money boost pays in a new game.
  EXPECT_NE(runtime->scene().Find("AdBoosterdesc")->Get<Text>()->text.find("100,000"), std::string::npos);
}

TEST_F(BoostPanelTest, OpenButtonsStepAsideWhileATallPanelIsOpen) {
  // Proves that the name can be found while the button shows; otherwise the null below could also
  // mean a wrong name.
  ASSERT_NE(runtime->scene().FindActive("ClsBtnClick.BtnAdClick"), nullptr);
  Tap("ClsBtnClick.Popuppan02040001Click");
  Frames(1);
  EXPECT_EQ(runtime->scene().FindActive("ClsBtnClick.BtnAdClick"), nullptr) << "the factory list lies over them";
  Tap("ClsBtnClick.Popuppan02040001CancelClick");
  Frames(1);
  EXPECT_NE(runtime->scene().FindActive("ClsBtnClick.BtnAdClick"), nullptr);
}

TEST_F(BoostPanelTest, OpenButtonsDoNothingInTheFloorModes) {
  // These are the modes entered for rotating (1), deleting (2) and building (3).
  for (int mode : {1, 2, 3}) {
    ClsData::G_GameMode = mode;
    // Called directly rather than by a tap, so the method's own guard is tested and not whether
    // the button can be reached.
    ClsBtnClick::main->BtnAdClick();
    EXPECT_EQ(ClsData::G_LevelMode, 100) << mode;
  }
}

TEST_F(BoostPanelTest, DoubleBoostsStackWhileLessThanThirtyHoursRemain) {
  struct Case {
    float rest0;
    bool granted;
  };
  const float kHour = 3600;
  for (bool speed : {false, true}) {
    // The limit is on the time left before the grant. 29 h 59 min is 107,940 s and may grow by
    // 10,800 s to 118,740 s, while exactly 30 h, 108,000 s, is refused.
    for (const Case c : {Case{29 * kHour + 59 * 60, true}, Case{30 * kHour, false}, Case{0, true}}) {
      SCOPED_TRACE(std::to_string(speed) + " " + std::to_string(c.rest0));
      // A reference to the live countdown, so the writes and checks below act on the game's own
      // value.
      float& rest = speed ? ClsData::G_DoubleAD02TimeRest : ClsData::G_DoubleAD01TimeRest;
      // Emptied so that a refusal message from an earlier row cannot satisfy the check of this
      // one.
      ClsMssage::instance->msg.clear();
      ClsData::G_MsgFlag = 3;
      Tap(speed ? "ClsBtnClick.BtnAdSpeedDoubleClick" : "ClsBtnClick.BtnAdDoubleClick");
      // Set right before the confirmation: the game clock counts the time down every frame.
      rest = c.rest0;
      if (speed)
        ClsBtnClick::main->BtnDoubleSpeedAdRunClick();
      else
        ClsBtnClick::main->BtnDoubleAdRunClick();
      if (c.granted) {
        // A granted boost adds three hours to what is left instead of starting again from three.
        EXPECT_NEAR(rest, c.rest0 + 3 * kHour, 1.0f);
        EXPECT_EQ(ClsData::G_LevelMode, 100) << "a granted boost closes the panel";
      } else {
        EXPECT_NEAR(rest, c.rest0, 1.0f);
        EXPECT_EQ(ClsMssage::instance->msg, ClsData::G_Lang_S.at(88));
        // A refusal leaves the panel open, and the next row's tap on the same button would then
        // close it instead of opening it.
        ClsBtnClick::main->BtnMoneyCancel();
      }
    }
  }
}

TEST_F(BoostPanelTest, FreeMoneyWaitsForItsCoolDown) {
  // No wait is left, so the first claim must pay.
  ClsData::G_AD01WaitTimeRest = 0;
  const Decimal before = ClsData::G_Money;
  Tap("ClsBtnClick.BtnAdClick");
  Tap("ClsBtnClick.BtnAdRunClick");
  EXPECT_EQ(ClsData::G_Money, before + Decimal(100000));
  EXPECT_FLOAT_EQ(ClsData::G_AD01WaitTimeRest, 600);
  // The paid claim closed the panel, so it is opened again to try a claim during the 600 s wait.
  Tap("ClsBtnClick.BtnAdClick");
  Tap("ClsBtnClick.BtnAdRunClick");
  EXPECT_EQ(ClsData::G_Money, before + Decimal(100000)) << "the second tap during the wait does nothing";
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

// Each page's time line: the word before the clock and the clock itself, with the boost
// waiting or running and with it ready, in every language.
class BoostTimeLineTest : public GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BoostTimeLineTest, TheWordBeforeAnEmptyClockSaysTheBoostIsReady) {
  Launch(GetParam());
  StartPlaying();
  struct Line {
    const char* page;
    const char* word;
    const char* clock;
    // Points at the static countdown in ClsData, so one loop can drive the three different timers.
    float* countdown;
    // Compared in English only; the other languages just need two different words that are not
    // empty.
    const char* englishWaiting;
  };
  const Line lines[] = {
      {"PanMoney01", "PanMoney01.timeWord", "AdBoosterTime", &ClsData::G_AD01WaitTimeRest, "Ready in"},
      {"PanMoney02", "PanMoney02.timeWord", "Txt0202DoubleTime", &ClsData::G_DoubleAD01TimeRest, "Time left"},
      {"PanMoney03", "PanMoney03.timeWord", "Txt0202DoubleSpeedTime", &ClsData::G_DoubleAD02TimeRest, "Time left"},
  };
  // A missing node or text gives a marker string, so the test reports a failure instead of reading
  // through null.
  auto text = [&](const char* name) {
    Node* n = runtime->scene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n && n->Get<Text>() ? n->Get<Text>()->text : std::string("<none>");
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.page);
    *l.countdown = 300;
    Frames(15);  // the game clock writes the clocks five times a second
    const std::string clockRunning = text(l.clock), wordRunning = text(l.word);
    *l.countdown = 0;
    Frames(15);
    const std::string clockReady = text(l.clock), wordReady = text(l.word);
    EXPECT_FALSE(clockRunning.empty());
    EXPECT_FALSE(wordRunning.empty());
    // Fatal, since the word checks that follow only make sense once the clock is really empty.
    ASSERT_TRUE(clockReady.empty()) << "a boost that is ready shows no time";
    EXPECT_FALSE(wordReady.empty()) << "so the word says so";
    EXPECT_NE(wordReady, wordRunning);
    if (ClsData::G_LangSelect == 0) {
      EXPECT_EQ(wordRunning, l.englishWaiting);
      EXPECT_EQ(wordReady, "Ready");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, BoostTimeLineTest, ::testing::Values("en", "ko", "ja", "zh"));

}  // namespace
}  // namespace mk::test
