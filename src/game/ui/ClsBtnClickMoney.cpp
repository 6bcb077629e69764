// The upgrade panel's two buttons on the main screen, and the closing of the boost and
// upgrade panels.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/floor/ClsDelegateData.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/ui/ClsBtnClick.h"

namespace mk {

namespace {

PopupManager& Panels() {
  if (!PopupManager::instance) throw std::runtime_error("PopupManager is not in the scene");
  return *PopupManager::instance;
}

bool FloorEditing() { return ClsData::G_GameMode >= 1 && ClsData::G_GameMode <= 3; }

// Opens the upgrade panel on one line, or closes it when that line is already open.
void OpenUpgrade(ClsBtnClick& buttons, const char* name, int levelMode, int panelKind) {
  try {
    if (ClsData::G_LevelMode == levelMode) {
      buttons.BtnMoneyCancel();
      return;
    }
    if (FloorEditing()) return;
    PopupManager& pm = Panels();
    if (ClsData::G_CurrCellIdx != -1) {
      if (!ClsDelegateData::instance) throw std::runtime_error("ClsDelegateData is not in the scene");
      ClsDelegateData::instance->BefSelectCellCancel();
    }
    buttons.BtnMoneyCancel01();
    pm.pan02Setposition(panelKind, true);
    pm.pan02Setposition(0, true);
    ClsData::G_LevelMode = levelMode;
    ClsData::G_PopUpFlag = true;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::") + name + "=" + e.what(), true, 1);
  }
}

void CloseMoneyPanels(const char* name) {
  try {
    PopupManager& pm = Panels();
    pm.pan02Setposition(9, false);
    pm.pan02Setposition(24, true);
    pm.pan02Setposition(21, false);
    pm.pan02Setposition(22, false);
    ClsData::G_LevelMode = 100;
    ClsData::G_PopUpFlag = false;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::") + name + "=" + e.what(), true, 1);
  }
}

}  // namespace

void ClsBtnClick::BtnUP1Click() { OpenUpgrade(*this, "BtnUP1Click", 901, 21); }
void ClsBtnClick::BtnUP2Click() { OpenUpgrade(*this, "BtnUP2Click", 902, 22); }
void ClsBtnClick::BtnMoneyCancel() { CloseMoneyPanels("BtnMoneyCancel"); }
void ClsBtnClick::BtnMoneyCancel01() { CloseMoneyPanels("BtnMoneyCancel01"); }

}  // namespace mk
