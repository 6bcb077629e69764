#pragma once
// The local games service's own screens: the list of the 17 achievements and the money
// leaderboard. Full panels over the settings panel, each with its own close button; built
// hidden, written when shown.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/defs/GPGSIds.h"

namespace mk {

class PictureRegistry;
class Scene;

// The promotion bubble ("service.bubble").
void RegisterServicePictures(PictureRegistry& pictures);
// Builds both panels under the canvas, hidden. Registers the icons they show when the game's
// registry does not hold them yet.
void BuildServicePanels(Scene& scene);

struct ServicePanels {
  static constexpr const char* kAchievements = "panGamesAchievements";
  static constexpr const char* kLeaderboard = "panGamesLeaderboard";

  // Each writes a failure line and shows nothing when the panel is not in the scene.
  static void ShowAchievements(const std::array<bool, GPGSIds::kAchievementCount>& unlocked);
  // score: the player's best posted score; none yet: the board says so.
  static void ShowLeaderboard(const std::string& userName, std::optional<std::int64_t> score);
  static void HideAchievements();
  static void HideLeaderboard();

  // Texts of one achievement row in the current language.
  static std::string AchievementTitle(int kind);
  static std::string AchievementCondition(int kind);
};

}  // namespace mk
