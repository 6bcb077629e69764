#pragma once
// The operations of an online games service that the game calls. Every answer arrives later,
// on the main thread, through the callback given with the request.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mk {

class GamesService {
 public:
  struct Score {
    std::string userId;
    std::string formattedValue;  // as the service shows it, digit groups included
  };

  virtual ~GamesService() = default;

  // Configures the service and makes it the active social platform.
  virtual void Activate(bool savedGames, bool debugLog) = 0;
  // Authenticates the local player: success flag and an error text.
  virtual void Authenticate(std::function<void(bool ok, const std::string& error)> done) = 0;
  virtual bool Authenticated() const = 0;
  virtual std::string UserName() const = 0;
  virtual std::string UserId() const = 0;
  virtual void SignOut() = 0;
  // Progress of an achievement in percent (100: unlocked): success flag.
  virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool ok)> done) = 0;
  virtual void LoadScores(const std::string& leaderboardId, std::function<void(const std::vector<Score>&)> done) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool ok)> done) = 0;
  // The service's own screens.
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
};

}  // namespace mk
