// Sign-in, achievements and the leaderboard as the game drives the games service.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/floor/Factory.h"
#include "game/defs/GPGSIds.h"
#include "game/state/ClsData.h"
#include "services/ServiceFixture.h"

namespace mk::test {
namespace {

std::vector<std::string> Ids(const std::vector<int>& kinds) {
  std::vector<std::string> ids;
  for (int k : kinds) ids.push_back(GPGSIds::kAchievements.at(size_t(k)));
  return ids;
}

std::vector<int> UnlockedKinds() {
  std::vector<int> kinds;
  for (int k = 0; k < 17; ++k)
    if (ClsData::G_Achievemant01[size_t(k)]) kinds.push_back(k);
  return kinds;
}

class GamesServiceTest : public ServiceFixture {
 protected:
  // The factory list as a fresh game has it, with the given states for factories 1 to 5.
  void SetFactoryStates(const std::map<int, int>& states) {
    Factory::instance->InitFactoryListData();
    for (auto [idx, state] : states) Factory::instance->LstFactoryInfo.at(size_t(idx)).state = state;
  }
};

TEST_F(GamesServiceTest, MoneyAchievementsUnlockAtTheirThresholds) {
  struct Case {
    const char* moneyMax;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"9999999", {}},
      {"10000000", {1}},
      {"150000000", {1, 3}},
      {"999999999999", {1, 3, 5, 7, 9}},
      {"10000000000000", {1, 3, 5, 7, 9, 11, 13}},
  };
  LaunchSignedIn();
  SetFactoryStates({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moneyMax);
    ClsData::G_Achievemant01 = {};
    fake.progress.clear();
    ClsData::G_MoneyMax = Decimal::Parse(c.moneyMax);
    gm().UnlockAchievementMoney();
    EXPECT_EQ(fake.progress, Ids(c.kinds));
    EXPECT_TRUE(UnlockedKinds().empty()) << "a flag is set only by the service's answer";
    fake.Deliver();
    EXPECT_EQ(UnlockedKinds(), c.kinds);
  }
}

TEST_F(GamesServiceTest, FactoryAchievementsFollowTheFactoryStates) {
  struct Case {
    std::map<int, int> states;
    std::vector<int> kinds;  // in the order they are reported
  };
  const Case cases[] = {
      {{}, {}},
      {{{1, 1}}, {0}},
      {{{1, 2}}, {0}},
      {{{1, 3}}, {2, 0}},
      {{{1, 3}, {2, 1}}, {2, 0, 4}},
      {{{1, 3}, {2, 3}, {3, 2}}, {2, 6, 0, 4, 8}},
      {{{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, {2, 6, 10, 14, 16, 0, 4, 8, 12, 15}},
  };
  LaunchSignedIn();
  ClsData::G_MoneyMax = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.kinds));
    ClsData::G_Achievemant01 = {};
    fake.progress.clear();
    SetFactoryStates(c.states);
    gm().UnlockAchievementMoney();
    EXPECT_EQ(fake.progress, Ids(c.kinds));
  }
}

TEST_F(GamesServiceTest, OpeningTheSettingsChecksTheMoneyAchievements) {
  LaunchSignedIn();
  StartPlaying();
  ClsData::G_MoneyMax = 150000000;
  Tap("ClsBtnClick.Btn0202SetClick");
  fake.Deliver();
  EXPECT_EQ(UnlockedKinds(), (std::vector<int>{1, 3}));
}

TEST_F(GamesServiceTest, UnlockSkipsSetFlagsAndRetriesRefusedOnes) {
  LaunchSignedIn();
  SetFactoryStates({});
  ClsData::G_MoneyMax = 150000000;
  ClsData::G_Achievemant01[1] = true;
  gm().UnlockAchievementMoney();
  EXPECT_EQ(fake.progress, Ids({3}));

  fake.progressOk = false;
  fake.Deliver();
  EXPECT_FALSE(ClsData::G_Achievemant01[3]);
  gm().UnlockAchievementMoney();
  EXPECT_EQ(fake.progress, Ids({3, 3})) << "a refused unlock is asked again";
}

TEST_F(GamesServiceTest, KindsOutsideTheTableHaveNoIdentifier) {
  LaunchSignedIn();
  EXPECT_EQ(gm().GetAchieveID(0), GPGSIds::achievement_drill_production);
  EXPECT_EQ(gm().GetAchieveID(16), GPGSIds::achievement_comlpex_factory);
  for (int kind : {-1, 17, 1000}) {
    EXPECT_EQ(gm().GetAchieveID(kind), "");
    gm().UnlockAchievement(kind);
  }
  EXPECT_TRUE(fake.progress.empty());
}

TEST_F(GamesServiceTest, UnlockIsAskedEvenWhenSignedOut) {
  LaunchWithFake();
  fake.authOk = false;
  fake.Deliver();
  ASSERT_FALSE(gm().Authenticated());
  gm().UnlockAchievement(2);
  EXPECT_EQ(fake.progress, Ids({2}));
}

TEST_F(GamesServiceTest, SignInOnceThenNotAgain) {
  LaunchWithFake();
  EXPECT_EQ(fake.authCalls, 1) << "the manager's start signs in";
  fake.Deliver();
  EXPECT_TRUE(gm().Authenticated());
  EXPECT_EQ(ClsData::G_UserID, "ana");
  EXPECT_EQ(fake.leaderboardsLoaded, (std::vector<std::string>{GPGSIds::leaderboard_get_money}));
  gm().SignIn();
  EXPECT_EQ(fake.authCalls, 1);

  gm().SignOut();
  EXPECT_EQ(fake.signOuts, 1);
  EXPECT_FALSE(gm().Authenticated());
  EXPECT_EQ(ClsData::G_UserID, "Not UserID");
  gm().SignIn();
  EXPECT_EQ(fake.authCalls, 2);
}

TEST_F(GamesServiceTest, AFailedSignInLeavesNoUser) {
  fake.authOk = false;
  LaunchWithFake();
  fake.Deliver();
  EXPECT_FALSE(gm().Authenticated());
  EXPECT_EQ(ClsData::G_UserID, "Not UserID");
  EXPECT_TRUE(fake.leaderboardsLoaded.empty());
  gm().SignIn();
  EXPECT_EQ(fake.authCalls, 2) << "signed out, a sign-in is tried again";
}

TEST_F(GamesServiceTest, LoadScoreTakesThePlayersOwnEntry) {
  struct Case {
    std::vector<GamesService::Score> scores;
    const char* expected;
  };
  const Case cases[] = {
      {{{"someone", "99,999,999"}, {"id-ana", "12,345,678"}}, "12345678"},
      {{{"id-ana", "12.345.678"}}, "12345678"},
      {{{"id-ana", "12\u00a0345\u00a0678"}}, "12345678"},
      {{{"id-ana", "12\u202f345\u202f678"}}, "12345678"},
      {{{"id-ana", "42"}, {"id-ana", "7"}}, "42"},
      {{{"someone", "5"}}, "0"},
      {{}, "0"},
  };
  LaunchSignedIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ClsData::G_LeadeBoard01 = 777;
    fake.scores = c.scores;
    gm().LoadScore();
    fake.Deliver();
    EXPECT_EQ(ClsData::G_LeadeBoard01, Decimal::Parse(c.expected));
  }
}

TEST_F(GamesServiceTest, ReportScoreRoundsHalvesToEven) {
  struct Case {
    const char* money;
    std::int64_t reported;
  };
  const Case cases[] = {
      {"12345678.5", 12345678}, {"12345679.5", 12345680}, {"12345678.51", 12345679},
      {"12345678.49", 12345678}, {"10000000", 10000000},
  };
  LaunchSignedIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    fake.reported.clear();
    ClsData::G_MoneyMax = Decimal::Parse(c.money);
    gm().ReportScore();
    EXPECT_EQ(fake.reported, (std::vector<std::int64_t>{c.reported}));
  }
}

TEST_F(GamesServiceTest, ReportScoreOnlyWhenSignedInAboveTheBoardAndTenMillion) {
  struct Case {
    const char* money;
    const char* board;
    bool signedIn;
    bool reports;
  };
  const Case cases[] = {
      {"9999999", "0", true, false},        {"10000000", "0", true, true},
      {"10000000", "0", false, false},      {"20000000", "20000000", true, false},
      {"20000000", "30000000", true, false}, {"20000001", "20000000", true, true},
  };
  LaunchSignedIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.money) + " over " + c.board);
    if (c.signedIn != gm().Authenticated()) {
      if (c.signedIn) {
        gm().SignIn();
        fake.Deliver();
      } else {
        gm().SignOut();
      }
    }
    fake.scores.clear();
    fake.Deliver();  // a sign-in's score load
    fake.reported.clear();
    ClsData::G_MoneyMax = Decimal::Parse(c.money);
    ClsData::G_LeadeBoard01 = Decimal::Parse(c.board);
    gm().ReportScore();
    fake.Deliver();
    EXPECT_EQ(fake.reported.size(), c.reports ? 1u : 0u);
    EXPECT_EQ(ClsData::G_LeadeBoard01, Decimal::Parse(c.board)) << "a report leaves the loaded score";
  }
}

TEST_F(GamesServiceTest, AchievementsScreenSignsInFirstWhenNeeded) {
  fake.authOk = false;
  LaunchWithFake();
  fake.Deliver();
  fake.authOk = true;

  gm().ShowAchievementUI();
  EXPECT_EQ(fake.achievementsShown, 1) << "asked at once";
  EXPECT_EQ(fake.authCalls, 2);
  fake.Deliver();
  EXPECT_EQ(fake.achievementsShown, 2) << "and again once signed in";

  gm().ShowAchievementUI();
  EXPECT_EQ(fake.achievementsShown, 3);
  EXPECT_EQ(fake.authCalls, 2);

  gm().ShowLeaderboardUI();
  EXPECT_EQ(fake.leaderboardsShown, (std::vector<std::string>{GPGSIds::leaderboard_get_money}));
}

}  // namespace
}  // namespace mk::test
