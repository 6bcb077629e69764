#include "game/services/GameGoogleManager.h"

namespace mk {

void GameGoogleManager::GrantReward(int, int) {}
void GameGoogleManager::Rewarded() {}
void GameGoogleManager::TesRewarded() {}

}  // namespace mk
