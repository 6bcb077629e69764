#pragma once
// The games service: sign-in, achievements, the leaderboard, and the grant of boosts.

#include "game/Engine.h"

namespace mk {

class GameGoogleManager : public SingletonBehaviour<GameGoogleManager> {
 public:
  int tmpitemidx = -1;  // the item of a research boost; -1 for every other kind

  // Runs the grant of reward kind `rwkind` (item `itemidx` for the research boost).
  void GrantReward(int rwkind, int itemidx);
  // Grants the kind in G_RewardAdKind; the test-mode twin leaves no cool-down.
  void Rewarded();
  void TesRewarded();
};

}  // namespace mk
