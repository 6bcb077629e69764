// The upgrade panel's two buttons on the main screen, and the closing of the boost and
// upgrade panels.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/LevelMode.h"
#include "game/defs/PanelDefs.h"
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
    pm.pan02Setposition(defs::kPanMoney, false);
    pm.pan02Setposition(defs::kPanMoneyPage1, true);
    pm.pan02Setposition(defs::kPanUpgrade1, false);
    pm.pan02Setposition(defs::kPanUpgrade2, false);
    ClsData::G_LevelMode = level::kNone;
    ClsData::G_PopUpFlag = false;
  });
}

}  // namespace

void ClsBtnClick::BtnUP1Click() { OpenUpgrade(*this, "BtnUP1Click", level::kUpgrade1, defs::kPanUpgrade1); }
void ClsBtnClick::BtnUP2Click() { OpenUpgrade(*this, "BtnUP2Click", level::kUpgrade2, defs::kPanUpgrade2); }
void ClsBtnClick::BtnMoneyCancel() { CloseMoneyPanels("BtnMoneyCancel"); }
void ClsBtnClick::BtnMoneyCancel01() { CloseMoneyPanels("BtnMoneyCancel01"); }

}  // namespace mk
