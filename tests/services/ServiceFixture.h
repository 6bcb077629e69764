#pragma once
// A whole game whose games service is a recording stand-in, set before the manager starts.
// Its answers wait until the test delivers them, as a remote service's would.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/defs/GPGSIds.h"
#include "game/services/GameGoogleManager.h"
#include "game/services/GamesService.h"
#include "game/services/ServiceSettings.h"
#include "support/GameFixture.h"

namespace mk::test {

struct FakeGamesService : GamesService {
  // How it answers.
  bool authOk = true;
  bool progressOk = true;
  std::vector<Score> scores;
  // What it was asked.
  int authCalls = 0, signOuts = 0, achievementsShown = 0;
  std::vector<std::string> progress;  // achievement ids, in order
  std::vector<std::string> leaderboardsLoaded, leaderboardsShown;
  std::vector<std::int64_t> reported;
  bool authed = false;
  std::vector<std::function<void()>> pending;

  // Runs the answers given so far (and any they cause, later).
  void Deliver() {
    auto now = std::move(pending);
    pending.clear();
    for (auto& f : now) f();
  }

  void Activate(bool, bool) override {}
  void Authenticate(std::function<void(bool, const std::string&)> done) override {
    ++authCalls;
    pending.push_back([this, done] {
      authed = authOk;
      done(authOk, authOk ? "" : "refused");
    });
  }
  bool Authenticated() const override { return authed; }
  std::string UserName() const override { return "ana"; }
  std::string UserId() const override { return "id-ana"; }
  void SignOut() override {
    ++signOuts;
    authed = false;
  }
  void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override {
    EXPECT_EQ(percent, 100.0);
    progress.push_back(id);
    pending.push_back([this, done] { done(progressOk); });
  }
  void LoadScores(const std::string& board, std::function<void(const std::vector<Score>&)> done) override {
    leaderboardsLoaded.push_back(board);
    pending.push_back([this, done] { done(scores); });
  }
  void ReportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done) override {
    EXPECT_EQ(board, GPGSIds::leaderboard_get_money);
    reported.push_back(score);
    if (done) pending.push_back([done] { done(true); });
  }
  void ShowAchievementsUI() override { ++achievementsShown; }
  void ShowLeaderboardUI(const std::string& board) override { leaderboardsShown.push_back(board); }
};

class ServiceFixture : public GameFixture {
 protected:
  // The game with the stand-in; its start asks for the sign-in, which waits for Deliver().
  void LaunchWithFake(const std::string& language = "en") {
    host = std::make_unique<FixedHost>(dir.path(), language);
    host->version = appVersion;
    runtime = std::make_unique<Runtime>(&clock);
    game = std::make_unique<Game>(*runtime, *host);
    gm().service = &fake;
    Frames(1);
  }
  // Launched and signed in, with no score loaded.
  void LaunchSignedIn() {
    LaunchWithFake();
    fake.Deliver();  // the sign-in, which asks for the scores
    fake.Deliver();  // no scores
    ASSERT_TRUE(gm().Authenticated());
  }
  GameGoogleManager& gm() { return *GameGoogleManager::instance; }
  // Ends this game but keeps the settings and the data folder, for the next launch.
  void EndGame() {
    fake.pending.clear();  // answers addressed to the game that ends
    GameFixture::TearDown();
  }
  void TearDown() override {
    EndGame();
    ServiceSettings::remoteDb = savedDb_;
    ServiceSettings::versionConnectTimeoutMs = savedConnect_;
    ServiceSettings::versionTotalTimeoutMs = savedTotal_;
  }

  FakeGamesService fake;
  std::string appVersion = "1.0.0";  // what the host answers as the app's version

 private:
  // The settings as the build set them; tests change them for one game.
  const std::string savedDb_ = ServiceSettings::remoteDb;
  const long savedConnect_ = ServiceSettings::versionConnectTimeoutMs;
  const long savedTotal_ = ServiceSettings::versionTotalTimeoutMs;
};

}  // namespace mk::test
