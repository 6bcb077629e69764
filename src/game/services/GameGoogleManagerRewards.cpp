// The grant of the six boosts. Each grant works out its new values before it stores any, so a
// failure in its own arithmetic grants nothing.

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/BoostKinds.h"
#include "game/services/GameGoogleManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"

namespace mk {

namespace {

constexpr float kDoubleTime = 10800;         // three hours
constexpr float kConstructionCut = 1800;     // half an hour

PopupManager& Panels() {
  if (!PopupManager::instance) throw std::runtime_error("PopupManager is not in the scene");
  return *PopupManager::instance;
}

// The boost panel closes once its boost is granted; test mode goes back to the plain floor.
void ClosePanel(PopupManager& pm, bool test) {
  if (test) pm.PopManagerPopuppan02040004CancelClick();
  else pm.BtnMoneyCancel();
}

// One grant of the kind in G_RewardAdKind; test mode leaves no cool-down.
void Grant(int itemidx, bool test) {
  switch (ClsData::G_RewardAdKind) {
    case defs::kBoostFreeMoney: {
      PopupManager& pm = Panels();
      const Decimal money = ClsData::G_Money + pm.GetADMoney();
      ClsData::G_Money = money;
      ClsData::G_AD01WaitTimeRest = test ? 0.f : ClsData::G_AD01WaitTime;
      ClosePanel(pm, test);
      break;
    }
    case defs::kBoostDoubleIncome: {
      PopupManager& pm = Panels();
      ClsData::G_DoubleAD01TimeRest += kDoubleTime;
      ClosePanel(pm, test);
      break;
    }
    case defs::kBoostIdleBonus: {
      const Decimal money = ClsData::G_Money + ClsData::G_GetIdleMoney;
      ClsData::G_Money = money;
      ClsData::G_GetIdleMoney = 0;
      break;
    }
    case defs::kBoostConstruction:
      ClsData::G_Factory01TimeRest = std::max(0.f, ClsData::G_Factory01TimeRest - kConstructionCut);
      ClsData::G_FactoryAD01WaitTimeRest = test ? 0.f : ClsData::G_FactoryAD01WaitTime;
      break;
    case defs::kBoostResearch:
      // The research keeps its own cool-down, and knows test mode itself.
      if (itemidx != -1) Panels().RNDBoosterSuccess(itemidx);
      break;
    case defs::kBoostDoubleSpeed: {
      PopupManager& pm = Panels();
      ClsData::G_DoubleAD02TimeRest += kDoubleTime;
      ClosePanel(pm, test);
      break;
    }
    default:
      break;  // no such boost: nothing is granted
  }
}

}  // namespace

void GameGoogleManager::GrantReward(int rwkind, int itemidx) {
  tmpitemidx = itemidx;
  ClsData::G_RewardAdKind = rwkind;
  const bool test = ClsData::G_TestMode;
  std::string failure;
  bool failed = false;
  try {
    if (test) TesRewarded();
    else Rewarded();
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  ClsData::G_PopUpFlag = false;
  if (!failed) return;
  Com01::ShowLog("PopupManager::AdCheck=" + failure, true, 1);
  // The test twin failed: the player still gets the boost, the ordinary way. A failed ordinary
  // grant is not run again, so a grant that failed half-way can never pay twice.
  if (!test) return;
  try {
    Rewarded();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("PopupManager::AdCheck=") + e.what(), true, 1);
  }
}

void GameGoogleManager::Rewarded() { Grant(tmpitemidx, false); }

void GameGoogleManager::TesRewarded() { Grant(tmpitemidx, true); }

}  // namespace mk
