// The local service's achievements and leaderboard screens.

#include <gtest/gtest.h>

#include <string>

#include "game/services/GameGoogleManager.h"
#include "game/services/LocalGamesService.h"
#include "game/ui/ServicePanels.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

// Opens the achievements and leaderboard screens in a launched game and reads them by node name.
// Unlocks, scores and the screens themselves are all asked for through GameGoogleManager. The
// service answers a frame later, so a test runs a frame between a report and the screen that
// should show it. The last test takes the screens away to see that opening them then only logs.
class ServicePanelsTest : public GameFixture {
 protected:
  void LaunchWithPanels(const std::string& language = "en") {
    Launch(language);
    BuildServicePanels(runtime->scene());
    Frames(2);  // signed in, scores loaded
    ASSERT_TRUE(gm().Authenticated());
  }
  GameGoogleManager& gm() { return *GameGoogleManager::instance; }
  // A missing node or one without a text gives a marker with its name, so a comparison fails
  // readably instead of following a null pointer.
  std::string TextOf(const std::string& name) {
    const Node* n = runtime->scene().Find(name);
    return n && n->Get<Text>() ? n->Get<Text>()->text : "<missing " + name + ">";
  }
  // Looks at the ancestors as well. A missing node counts as not shown, so a false result means
  // little unless the same node is also seen shown.
  bool Shown(const std::string& name) {
    const Node* n = runtime->scene().Find(name);
    return n && n->ActiveInHierarchy();
  }
};

TEST_F(ServicePanelsTest, AchievementsScreenShowsEveryKindLockedOrUnlocked) {
  LaunchWithPanels();
  EXPECT_FALSE(Shown(ServicePanels::kAchievements));
  gm().UnlockAchievement(1);
  gm().UnlockAchievement(16);
  Frames(1);
  gm().ShowAchievementUI();
  ASSERT_TRUE(Shown(ServicePanels::kAchievements));
  EXPECT_EQ(TextOf("GamesAchievements.count"), "2 / 17");
  // Kinds 0 to 16. Only 1 and 16 were unlocked, which makes the count "2 / 17".
  for (int k = 0; k < 17; ++k) {
    const std::string id = "GamesAchievement." + std::to_string(k);
    EXPECT_EQ(TextOf(id + ".state"), k == 1 || k == 16 ? "Unlocked" : "Locked") << k;
    EXPECT_FALSE(TextOf(id + ".title").empty()) << k;
    // No text may reach the screen with either mark still in it; the exact texts below cover kinds
    // 0, 1 and 16.
    EXPECT_EQ(TextOf(id + ".desc").find("@@@"), std::string::npos) << k;
    EXPECT_EQ(TextOf(id + ".desc").find("###"), std::string::npos) << k;
  }
  EXPECT_EQ(TextOf("GamesAchievement.0.desc"), "Produce your first Drill to open the BICYCLE factory.");
  EXPECT_EQ(TextOf("GamesAchievement.1.desc"), "Have 10,000,000 gold at one time.");
  EXPECT_EQ(TextOf("GamesAchievement.16.title"), "COMPLEX factory");

  Tap("ServicePanels.HideAchievements");
  EXPECT_FALSE(Shown(ServicePanels::kAchievements));
}

TEST_F(ServicePanelsTest, TextsFollowTheLanguage) {
  LaunchWithPanels("ja");
  gm().ShowAchievementUI();
  EXPECT_EQ(TextOf(std::string(ServicePanels::kAchievements) + ".title"), "実績");
  EXPECT_EQ(TextOf("GamesAchievement.0.desc"), "ドリルを初めて生産すると自転車工場が開きます。");
  EXPECT_EQ(TextOf("GamesAchievement.3.title"), "100,000,000ゴールド達成");
  gm().ShowLeaderboardUI();
  EXPECT_EQ(TextOf(std::string(ServicePanels::kLeaderboard) + ".title"), "ランキング");
}

TEST_F(ServicePanelsTest, LeaderboardShowsTheLocalPlayersBestScore) {
  LaunchWithPanels();
  gm().ShowLeaderboardUI();
  ASSERT_TRUE(Shown(ServicePanels::kLeaderboard));
  EXPECT_FALSE(Shown("GamesLeaderboard.row"));
  EXPECT_EQ(TextOf("GamesLeaderboard.empty"), "No score yet.");
  Tap("ServicePanels.HideLeaderboard");
  EXPECT_FALSE(Shown(ServicePanels::kLeaderboard));

  // The half is there to be dropped: the board shows 12,345,678 without a fraction.
  ClsData::G_MoneyMax = Decimal::Parse("12345678.5");
  gm().ReportScore();
  Frames(1);
  // Opened again after the score was posted; the row now takes the place of the "No score yet."
  // line.
  gm().ShowLeaderboardUI();
  ASSERT_TRUE(Shown("GamesLeaderboard.row"));
  EXPECT_FALSE(Shown("GamesLeaderboard.empty"));
  EXPECT_EQ(TextOf("GamesLeaderboard.rank"), "1");
  EXPECT_EQ(TextOf("GamesLeaderboard.player"), LocalGamesService::LoginName());
  EXPECT_EQ(TextOf("GamesLeaderboard.score"), "12,345,678");
}

TEST_F(ServicePanelsTest, TheBackKeyThatClosesTheSettingsClosesTheScreenToo) {
  LaunchWithPanels();
  StartPlaying();
  Tap("ClsBtnClick.Btn0202SetClick");
  // 700 is the level while the settings are open. Without this check, a tap that missed would let
  // the test go on from the wrong state.
  ASSERT_EQ(ClsData::G_LevelMode, 700);
  gm().ShowAchievementUI();
  Frames(2);
  ASSERT_TRUE(Shown(ServicePanels::kAchievements)) << "stays while the settings stay";
  runtime->Push({InputEvent::Kind::Back, 0, {0, 0}, 1});
  Frames(30);
  // Checked first, so that the screen's closing is seen together with the settings' closing.
  ASSERT_NE(ClsData::G_LevelMode, 700);
  EXPECT_FALSE(Shown(ServicePanels::kAchievements));
}

TEST_F(ServicePanelsTest, WithoutThePanelsTheScreensLogAndStayShut) {
  Launch();
  // Both screens are destroyed by name, so the calls below find nothing to open.
  for (const std::string name : {ServicePanels::kAchievements, ServicePanels::kLeaderboard})
    runtime->scene().Destroy(runtime->scene().Find(name));
  Frames(2);
  // Both calls must return normally, the first one's failure not keeping the second from being
  // tried; each leaves its own line in the log.
  gm().ShowAchievementUI();
  gm().ShowLeaderboardUI();
  const std::string log = ReadAll(Com01::ErrorLogPath());
  EXPECT_NE(log.find("ServicePanels::ShowAchievements Error="), std::string::npos);
  EXPECT_NE(log.find("ServicePanels::ShowLeaderboard Error="), std::string::npos);
}

}  // namespace
}  // namespace mk::test
