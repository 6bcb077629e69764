// The grant of the six boosts through the one entry point, PopupManager::AdCheck.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/catalog/PopupManager.h"
#include "game/floor/Factory.h"
#include "game/services/GameGoogleManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

// Calls AdCheck for the boost kinds and compares the static counters in ClsData before and after.
// The fixture brings a launched game into play; each table case then opens the panel, sets its
// counters, asks for the grant and checks the result, in that order. The tests below the table
// cover repeated grants, kinds that must change nothing, for which Snapshot holds the state to
// compare, and a missing service.
class Rewards : public GameFixture {
 public:
  void SetUp() override {
    Launch();
    StartPlaying();
    pm = PopupManager::instance;
    ASSERT_NE(pm, nullptr);
    ASSERT_NE(GameGoogleManager::instance, nullptr);
    // A new game's boost money: no factory beyond the first begun.
    for (size_t f = 1; f < Factory::instance->LstFactoryInfo.size(); ++f) Factory::instance->LstFactoryInfo[f].state = 0;
  }
  Node* N(const std::string& name) {
    Node* n = runtime->scene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  // The boost panel as its buttons leave it.
  void OpenBoostPanel() {
    pm->pan02Setposition(9, true);
    pm->pan02Setposition(0, false);
    // Level 800 and the raised flag are the open state; a grant that closes the panel has to bring
    // them to 100 and false.
    ClsData::G_LevelMode = 800;
    ClsData::G_PopUpFlag = true;
  }
  // All three must hold. The flag alone is not enough: the idle bonus clears it while the level
  // stays at 800.
  bool BoostPanelClosed() {
    return N("pan0202Money")->position == Vec2{-2000, 700} && ClsData::G_LevelMode == 100 && !ClsData::G_PopUpFlag;
  }

  PopupManager* pm = nullptr;
};

// before runs after the panel is opened, so it can override what that set; check gets the fixture
// to look up nodes.
struct GrantCase {
  const char* name;
  int kind;
  bool testMode;
  std::function<void()> before;
  std::function<void(Rewards&)> check;
};

TEST_F(Rewards, EachKindGrantsItsBoost) {
  // Worked from the numbers: free money adds 100000, so 1000 becomes 101000. Double income adds
  // 10800 s to what is left, 1000 + 10800 = 11800. The construction boost takes off 1800 s, so
  // 5000 leaves 3200, and 1000 stops at 0 instead of going negative. Test mode grants the same but
  // starts no waiting time.
  const std::vector<GrantCase> cases = {
      {"free money", 1, false, [] { ClsData::G_Money = 1000; ClsData::G_AD01WaitTimeRest = 0; },
       [](Rewards& t) {
         EXPECT_EQ(ClsData::G_Money, Decimal(101000));
         EXPECT_FLOAT_EQ(ClsData::G_AD01WaitTimeRest, ClsData::G_AD01WaitTime);
         EXPECT_TRUE(t.BoostPanelClosed());
         EXPECT_EQ(t.N("PanMoney01")->position, (Vec2{-280, 0}));
       }},
      {"free money, test mode", 1, true, [] { ClsData::G_Money = 1000; ClsData::G_AD01WaitTimeRest = 0; },
       [](Rewards& t) {
         EXPECT_EQ(ClsData::G_Money, Decimal(101000));
         EXPECT_FLOAT_EQ(ClsData::G_AD01WaitTimeRest, 0);
         EXPECT_TRUE(t.BoostPanelClosed());
         EXPECT_TRUE(t.N("pan020400")->active);  // back to the plain floor
         EXPECT_EQ(ClsData::G_ZoomFlag, 1);
       }},
      {"double income", 2, false, [] { ClsData::G_DoubleAD01TimeRest = 1000; },
       [](Rewards& t) {
         EXPECT_FLOAT_EQ(ClsData::G_DoubleAD01TimeRest, 11800);
         EXPECT_TRUE(t.BoostPanelClosed());
       }},
      {"double speed", 6, false, [] { ClsData::G_DoubleAD02TimeRest = 0; },
       [](Rewards& t) {
         EXPECT_FLOAT_EQ(ClsData::G_DoubleAD02TimeRest, 10800);
         EXPECT_TRUE(t.BoostPanelClosed());
       }},
      {"idle bonus", 3, false, [] { ClsData::G_Money = 700; ClsData::G_GetIdleMoney = 5000; },
       [](Rewards& t) {
         EXPECT_EQ(ClsData::G_Money, Decimal(5700));
         EXPECT_EQ(ClsData::G_GetIdleMoney, Decimal(0));
         EXPECT_EQ(ClsData::G_LevelMode, 800);  // no panel is closed for it
         (void)t;
       }},
      {"construction boost", 4, false,
       [] {
         ClsData::G_Factory01TimeRest = 1000;
         ClsData::G_FactoryAD01WaitTime = 600;
         ClsData::G_FactoryAD01WaitTimeRest = 0;
       },
       [](Rewards&) {
         EXPECT_FLOAT_EQ(ClsData::G_Factory01TimeRest, 0);
         EXPECT_FLOAT_EQ(ClsData::G_FactoryAD01WaitTimeRest, 600);
       }},
      {"construction boost, long build", 4, false, [] { ClsData::G_Factory01TimeRest = 5000; },
       [](Rewards&) { EXPECT_FLOAT_EQ(ClsData::G_Factory01TimeRest, 3200); }},
      {"construction boost, test mode", 4, true,
       [] {
         ClsData::G_Factory01TimeRest = 1000;
         ClsData::G_FactoryAD01WaitTimeRest = 0;
       },
       [](Rewards&) {
         EXPECT_FLOAT_EQ(ClsData::G_Factory01TimeRest, 0);
         EXPECT_FLOAT_EQ(ClsData::G_FactoryAD01WaitTimeRest, 0);
       }},
  };
  // The cases run in one game without a relaunch, so a counter that a case does not set may still
  // hold what an earlier one left.
  for (const GrantCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenBoostPanel();
    ClsData::G_TestMode = c.testMode;
    c.before();
    EXPECT_TRUE(pm->AdCheck(c.kind, -1));
    EXPECT_EQ(ClsData::G_RewardAdKind, c.kind);
    EXPECT_EQ(GameGoogleManager::instance->tmpitemidx, -1);
    EXPECT_FALSE(ClsData::G_PopUpFlag);
    c.check(*this);
    // Static like the counters; left on, it would keep the next case's waiting time from starting
    // as soon as its panel is opened and its grant made.
    ClsData::G_TestMode = false;
  }
}

TEST_F(Rewards, FreeMoneyInTestModeCanBeTakenAgainAtOnce) {
  ClsData::G_TestMode = true;
  ClsData::G_Money = 0;
  // No frames run in between. Each call pays 100000 although the one before has just paid, 300000
  // in all.
  for (int i = 0; i < 3; ++i) pm->AdCheck(1, -1);
  EXPECT_EQ(ClsData::G_Money, Decimal(300000));
  EXPECT_FLOAT_EQ(ClsData::G_AD01WaitTimeRest, 0);
}

TEST_F(Rewards, IdleBonusTakenTwicePaysOnce) {
  ClsData::G_Money = 0;
  ClsData::G_GetIdleMoney = 12345;
  pm->AdCheck(3, -1);
  // The first call pays the 12345 and sets the stored bonus to 0, so the second has nothing left
  // to add.
  pm->AdCheck(3, -1);
  EXPECT_EQ(ClsData::G_Money, Decimal(12345));
}

// Everything a grant could touch, to see that nothing moved.
struct Snapshot {
  Decimal money, idle;
  float times[9];
  int level;
  std::vector<float> research;
  static Snapshot Take() {
    // Filled by position, so the order here must follow the order of the members. Another
    // countdown also needs the array size and the loop in ExpectSame raised from 9.
    Snapshot s{ClsData::G_Money,
               ClsData::G_GetIdleMoney,
               {ClsData::G_AD01WaitTimeRest, ClsData::G_DoubleAD01TimeRest, ClsData::G_DoubleAD02TimeRest,
                ClsData::G_Factory01TimeRest, ClsData::G_FactoryAD01WaitTimeRest, ClsData::G_RND01TimeRest,
                ClsData::G_RND02TimeRest, ClsData::G_RND03TimeRest, ClsData::G_RNDAD01WaitTimeRest},
               ClsData::G_LevelMode,
               {}};
    // Each research entry keeps its own remaining time, apart from the three static research
    // countdowns above.
    for (const auto& r : PopupManager::instance->LstRNDInfo) s.research.push_back(r.restRtime);
    return s;
  }
  void ExpectSame(const Snapshot& o) const {
    EXPECT_EQ(money, o.money);
    EXPECT_EQ(idle, o.idle);
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(times[i], o.times[i]) << "countdown " << i;
    EXPECT_EQ(level, o.level);
    EXPECT_EQ(research, o.research);
  }
};

TEST_F(Rewards, NoItemResearchBoostAndUnknownKindsGrantNothing) {
  // Values other than zero, so that a wrong grant would have something to pay out or shorten.
  ClsData::G_GetIdleMoney = 99;
  ClsData::G_RND01TimeRest = 5000;
  ClsData::G_Factory01TimeRest = 5000;
  // Kind 5 is the research boost, which needs an item, and -1 names none; the other four lie
  // outside the kinds 1 to 6.
  for (int kind : {5, 0, 7, -1, 100}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    OpenBoostPanel();
    // Taken after the panel is opened, so the comparison also shows that the level stays at 800.
    const Snapshot before = Snapshot::Take();
    // True here although nothing is granted: the return value does not tell whether a boost was
    // given.
    EXPECT_TRUE(pm->AdCheck(kind, -1));
    EXPECT_EQ(ClsData::G_RewardAdKind, kind);
    Snapshot::Take().ExpectSame(before);
  }
}

TEST_F(Rewards, AGrantWithoutTheBoostServiceFailsAndSaysSo) {
  GameGoogleManager* service = GameGoogleManager::instance;
  GameGoogleManager::instance = nullptr;
  ClsData::G_Money = 0;
  const bool ok = pm->AdCheck(1, -1);
  // Put back before any check, so that the rest of the test and the teardown find the service
  // again whatever the outcome.
  GameGoogleManager::instance = service;
  EXPECT_FALSE(ok);
  EXPECT_EQ(ClsData::G_Money, Decimal(0));
  EXPECT_NE(ReadAll(Com01::ErrorLogPath()).find("::PopupManager::AdCheck="), std::string::npos);
}

}  // namespace
}  // namespace mk::test
