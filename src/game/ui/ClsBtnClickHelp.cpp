// The help, information and settings buttons.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/LevelMode.h"
#include "game/defs/PanelDefs.h"
#include "game/floor/ClsDelegateData.h"
#include "game/services/GameGoogleManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsInfoHelp.h"

namespace mk {

namespace {

// A missing manager becomes an exception for the calling handler's catch. The three handlers fetch
// it first, so without it they change no state.
PopupManager& Popups() {
  if (!PopupManager::instance) throw std::runtime_error("PopupManager is not in the scene");
  return *PopupManager::instance;
}

ClsInfoHelp& Help() {
  if (!ClsInfoHelp::instance) throw std::runtime_error("ClsInfoHelp is not in the scene");
  return *ClsInfoHelp::instance;
}

void CancelSelection() {
  if (!ClsDelegateData::instance) throw std::runtime_error("ClsDelegateData is not in the scene");
  ClsDelegateData::instance->BefSelectCellCancel();
}

// Writes the same line format as clicks::Guarded, for example
// "ClsBtnClick::Btn0202SetClick=PopupManager is not in the scene".
void Log(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("ClsBtnClick::") + op + "=" + e.what(), true, 1);
}

}  // namespace

void ClsBtnClick::Btn0202InfoClick() {
  try {
    PopupManager& popups = Popups();
    // Pressed again while open: back to the normal screen.
    if (ClsData::G_LevelMode == level::kHelp) {
      popups.PopManagerPopuppan02040004CancelClick();
      return;
    }
    const int mode = ClsData::G_GameMode;
    // Popuppan02040002Click sets mode 1 and Popuppan02040003Click mode 2, and both go back to 0 on
    // leaving. The press is ignored meanwhile, before any panel has moved.
    if (mode == 1 || mode == 2 || mode == 3) return;
    if (ClsData::G_CurrCellIdx != -1) CancelSelection();
    popups.BtnMoneyCancel();
    for (int kind : {defs::kPanTurnBar, defs::kPanDeleteBar, defs::kPanFactoryList, defs::kPanResearch, defs::kPanHelp,
                     defs::kPanSettings})
      popups.pan02Setposition(kind, false);
    popups.pan02Setposition(defs::kPanInfo, true);
    popups.pan02Setposition(defs::kPanMoney, false);
    // Reopens the blueprint stored last and brings tab 2 to the front. This call logs its own
    // failures, so the level and zoom below are set even if a page widget is missing.
    Help().Btn0202InfoSub2Click(ClsData::G_CurrBPidx);
    ClsData::G_LevelMode = level::kHelp;
    ClsData::G_ZoomFlag = 2;
  } catch (const std::exception& e) {
    Log("Btn0202InfoClick", e);
  }
}

// Mind the crossed names: this handler opens kPanHelp under level::kInfo, while Btn0202InfoClick
// opens kPanInfo under level::kHelp. The level tested for closing must match the one set at the
// end.
void ClsBtnClick::Btn02040006Click() {
  try {
    PopupManager& popups = Popups();
    if (ClsData::G_LevelMode == level::kInfo) {
      popups.PopManagerPopuppan02040004CancelClick();
      return;
    }
    // A selected cell would keep the help pages shut (their tab refuses while one is), and the
    // panel would open empty.
    if (ClsData::G_CurrCellIdx >= 0) CancelSelection();
    popups.BtnMoneyCancel();
    for (int kind : {defs::kPanTurnBar, defs::kPanDeleteBar, defs::kPanFactoryList, defs::kPanResearch})
      popups.pan02Setposition(kind, false);
    popups.pan02Setposition(defs::kPanHelp, true);
    for (int kind : {defs::kPanSettings, defs::kPanInfo, defs::kPanMoney, defs::kPanProductBar})
      popups.pan02Setposition(kind, false);
    ClsInfoHelp& help = Help();
    // The help book is one node shared with the information panel, so it has to be moved here
    // before the next call shows it.
    help.PlaceHelpBookInHelpPage();
    help.Btn0202Info04Click();
    ClsData::G_LevelMode = level::kInfo;
  } catch (const std::exception& e) {
    Log("Btn02040006Click", e);
  }
}

void ClsBtnClick::Btn0202SetClick() {
  try {
    PopupManager& popups = Popups();
    if (ClsData::G_CurrCellIdx != -1) CancelSelection();
    popups.MenuDisable();
    popups.pan02Setposition(defs::kPanSettings, true);
    popups.pan02Setposition(defs::kPanCredits, false);
    ClsData::G_LevelMode = level::kSettings;
    // The service is optional and comes last, so a failure in it leaves the settings panel open
    // with its level already set.
    if (GameGoogleManager::instance) GameGoogleManager::instance->UnlockAchievementMoney();
  } catch (const std::exception& e) {
    Log("Btn0202SetClick", e);
  }
}

}  // namespace mk
