#pragma once
// The games service: sign-in, achievements, the leaderboard, and the grant of boosts.

#include <memory>
#include <string>

#include "game/state/Engine.h"
#include "game/services/GamesService.h"
#include "platform/http.h"

namespace mk {

class GameGoogleManager : public SingletonBehaviour<GameGoogleManager> {
 public:
  int tmpitemidx = -1;  // the item of a research boost; -1 for every other kind

  // Runs the grant of reward kind `rwkind` (item `itemidx` for the research boost).
  void GrantReward(int rwkind, int itemidx);
  // Grants the kind in G_RewardAdKind; the test-mode twin leaves no cool-down.
  void Rewarded();
  void TesRewarded();

  // --- Games service and version check (GameGoogleManagerService.cpp) ---
  ~GameGoogleManager() override;
  void Start() override;
  void SignIn();
  void SignOut();
  void UnlockAchievement(int Akind);
  void UnlockAchievementMoney();
  void LoadScore();
  void ReportScore();
  void ShowAchievementUI();
  void ShowLeaderboardUI();
  // The service's identifier of achievement kind 0..16; empty for any other kind.
  std::string GetAchieveID(int kind);
  void VersionCheck();
  // The database's answer, on the main thread.
  void VersionCheckRecv(const std::string& value);
  // Saves like a quit, opens the game's store page and quits.
  void RunAppUpGrade();
  // The service the operations talk to. Start puts the local service here unless one was set
  // before (tests set their own).
  GamesService* service = nullptr;
  bool Authenticated() const { return GAuthented; }
  // True while the version check waits for the database's answer.
  bool VersionCheckRunning() const { return versionRequest_ != nullptr; }

 private:
  // Takes the database's answer on the main thread once it is there.
  Routine VersionWait();
  bool GAuthented = false;
  std::unique_ptr<GamesService> ownService_;
  std::unique_ptr<HttpGet> versionRequest_;

 public:
  // --- end of games service and version check ---
};

}  // namespace mk
