// Gold, the money boost's amount and the request for a boost.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/floor/Factory.h"
#include "game/services/GameGoogleManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"

namespace mk {

namespace {

constexpr std::int64_t kGoldAbove = 10000000000000000;  // 10^16: above this, money goes to gold
constexpr std::int64_t kGoldBelow = 100000000000000;    // 10^14: below this, gold comes back
constexpr std::int64_t kGoldUnit = 1000000000000;       // 10^12: what one gold is worth

// A factory the list does not hold (before it is loaded) counts as not yet begun.
int StateOf(int idx) {
  const Factory* f = Factory::instance;
  if (!f || idx < 0 || size_t(idx) >= f->LstFactoryInfo.size()) return 0;
  return f->LstFactoryInfo[size_t(idx)].state;
}

}  // namespace

void PopupManager::MoneyToGold() {
  try {
    // Both values are worked out before either is stored, so a failure changes neither.
    Decimal money = ClsData::G_Money, gold = ClsData::G_Gold;
    if (money > Decimal(kGoldAbove)) {
      gold = gold + Decimal(1);
      money = money - Decimal(kGoldUnit);
    } else if (money < Decimal(kGoldBelow) && gold > Decimal(0)) {
      money = money + Decimal(kGoldUnit);
      gold = gold - Decimal(1);
    } else {
      return;
    }
    ClsData::G_Money = money;
    ClsData::G_Gold = gold;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("PopupManager::MoneyToGold=") + e.what(), true, 1);
  }
}

Decimal PopupManager::GetADMoney() {
  // Tested from the top: the furthest factory reached decides.
  struct Row {
    int factory, minState;
    std::int64_t amount;
  };
  static constexpr Row kRows[] = {
      {5, 3, 400000000}, {5, 1, 200000000}, {4, 3, 100000000}, {4, 1, 50000000}, {3, 3, 10000000},
      {3, 1, 5000000},   {2, 3, 2000000},   {2, 1, 1000000},   {1, 3, 300000},    {1, 1, 150000},
  };
  for (const Row& r : kRows)
    if (StateOf(r.factory) >= r.minState) return Decimal(r.amount);
  return Decimal(100000);
}

bool PopupManager::AdCheck(int rwkind, int itemidx) {
  try {
    if (!GameGoogleManager::instance) throw std::runtime_error("GameGoogleManager is not in the scene");
    GameGoogleManager::instance->GrantReward(rwkind, itemidx);
    return true;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("PopupManager::AdCheck=") + e.what(), true, 1);
    return false;
  }
}

}  // namespace mk
