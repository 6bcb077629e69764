#include "game/catalog/PopupManager.h"

namespace mk {

void PopupManager::MoneyToGold() {}
Decimal PopupManager::GetADMoney() { return Decimal(100000); }
bool PopupManager::AdCheck(int, int) { return false; }

}  // namespace mk
