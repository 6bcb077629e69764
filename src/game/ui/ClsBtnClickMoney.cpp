// The upgrade panel's two buttons on the main screen, and the closing of the boost and
// upgrade panels.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/LevelMode.h"
#include "game/floor/ClsDelegateData.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsBtnClickParts.h"

namespace mk {

namespace {

using clicks::Panels;

// Opens the upgrade panel on one line, or closes it when that line is already open.
void OpenUpgrade(ClsBtnClick& buttons, const char* name, int levelMode, int panelKind) {
  clicks::Guarded(name, [&] {
    clicks::OpenMoneyPanel(buttons, levelMode, [&](PopupManager& pm) { pm.pan02Setposition(panelKind, true); });
  });
}

void CloseMoneyPanels(const char* name) {
  clicks::Guarded(name, [] {
    PopupManager& pm = Panels();
    pm.pan02Setposition(9, false);
    pm.pan02Setposition(24, true);
    pm.pan02Setposition(21, false);
    pm.pan02Setposition(22, false);
    ClsData::G_LevelMode = level::kNone;
    ClsData::G_PopUpFlag = false;
  });
}

}  // namespace

void ClsBtnClick::BtnUP1Click() { OpenUpgrade(*this, "BtnUP1Click", 901, 21); }
void ClsBtnClick::BtnUP2Click() { OpenUpgrade(*this, "BtnUP2Click", 902, 22); }
void ClsBtnClick::BtnMoneyCancel() { CloseMoneyPanels("BtnMoneyCancel"); }
void ClsBtnClick::BtnMoneyCancel01() { CloseMoneyPanels("BtnMoneyCancel01"); }

}  // namespace mk
