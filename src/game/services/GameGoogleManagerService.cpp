#include "game/services/GameGoogleManager.h"

namespace mk {

void GameGoogleManager::Start() {}
void GameGoogleManager::SignIn() {}
void GameGoogleManager::SignOut() {}
void GameGoogleManager::UnlockAchievement(int) {}
void GameGoogleManager::UnlockAchievementMoney() {}
void GameGoogleManager::LoadScore() {}
void GameGoogleManager::ReportScore() {}
void GameGoogleManager::ShowAchievementUI() {}
void GameGoogleManager::ShowLeaderboardUI() {}
std::string GameGoogleManager::GetAchieveID(int) { return ""; }
void GameGoogleManager::VersionCheck() {}
void GameGoogleManager::VersionCheckRecv(const std::string&) {}
void GameGoogleManager::RunAppUpGrade() {}

}  // namespace mk
