#pragma once
// The games service the game ships with: no account and no network. The player is the local
// user; unlocked achievements and the best leaderboard score are kept in the save folder, and
// the service's screens are panels of the game. Answers come one frame later, as a remote
// service's would, so the game treats both alike.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/defs/GPGSIds.h"
#include "game/services/GamesService.h"

namespace mk {

// The service's save file in the save folder: one record, enciphered like every save file:
// 17 digits "0"/"1" (achievement kinds 0 to 16 unlocked), 1 digit "1" when a score was
// posted, then that best score in 20 digits.
inline constexpr const char* kLocalGamesFile = "/gs5wq8ne2rk7dv4mz9xt3bh6.icfg";

class LocalGamesService : public GamesService {
 public:
  // Hands a callback to the main thread, to be run later (the game: one frame later).
  using Post = std::function<void(std::function<void()>)>;

  // Reads the save file at filePath (missing: nothing unlocked, no score).
  LocalGamesService(std::string filePath, Post post);

  void Activate(bool savedGames, bool debugLog) override;
  void Authenticate(std::function<void(bool ok, const std::string& error)> done) override;
  bool Authenticated() const override { return authenticated_; }
  std::string UserName() const override { return userName_; }
  std::string UserId() const override { return "local:" + userName_; }
  void SignOut() override { authenticated_ = false; }
  // Refused (false) when signed out, for an unknown identifier, or when the file cannot be
  // written; an unlock that could not be stored is not kept.
  void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool ok)> done) override;
  // One row, the local player's, once a score was posted; none when signed out.
  void LoadScores(const std::string& leaderboardId, std::function<void(const std::vector<Score>&)> done) override;
  // Keeps the best score; refused when signed out, for another board or a negative score.
  void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool ok)> done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;

  // What the screens show.
  const std::array<bool, GPGSIds::kAchievementCount>& UnlockedKinds() const { return unlocked_; }
  std::optional<std::int64_t> BestScore() const { return best_; }
  std::function<void()> onShowAchievements;
  std::function<void()> onShowLeaderboard;

  // The system login name; "Player" when there is none.
  static std::string LoginName();

 private:
  void Load();
  bool Save();
  void Trace(const std::string& line) const;

  std::string path_;
  Post post_;
  std::string userName_;
  bool authenticated_ = false;
  bool debugLog_ = false;
  std::array<bool, GPGSIds::kAchievementCount> unlocked_{};
  std::optional<std::int64_t> best_;
};

}  // namespace mk
