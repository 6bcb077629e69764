// The bottom menu's buttons: rotate and delete modes, the factory list panel and panel 4.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/LevelMode.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/floor/ClsDelegateData.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsBtnClickParts.h"
#include "game/ui/Style.h"

namespace mk {

namespace {

using clicks::Guarded;
using clicks::Panels;
using clicks::Hub;

// The tool panels stay shut while the sale popup is open.
bool SalePopupOpen() { return ClsData::G_CurrSaveIdx > 0; }

void ClearSelection() {
  ClsData::G_CurrCellKind = -1;
  ClsData::G_CurrCellIdx = -1;
}

// Leaves a tool mode: the menus close and the bottom menu returns.
void BackToMenu() {
  ClearSelection();
  Panels().MenuDisable();
  Panels().pan02Setposition(defs::kPanMenu, true);
  ClsData::G_LevelMode = level::kNone;
}

// Enters a tool mode: the menus close, the bottom menu gives way to the tool's panel.
void OpenTool(int panelKind, int levelMode) {
  ClearSelection();
  Panels().MenuDisable();
  Panels().pan02Setposition(defs::kPanMenu, false);
  Panels().pan02Setposition(panelKind, true);
  ClsData::G_LevelMode = levelMode;
}

}  // namespace

void ClsBtnClick::Popuppan02040001Click() {
  Guarded("Popuppan02040001Click", [] {
    if (SalePopupOpen()) return;
    OpenTool(defs::kPanFactoryList, level::kBuildPanel);
  });
}

void ClsBtnClick::Popuppan02040001CancelClick() {
  Guarded("Popuppan02040001CancelClick", [] { BackToMenu(); });
}

void ClsBtnClick::Popuppan02040002Click() {
  Guarded("Popuppan02040002Click", [] {
    if (SalePopupOpen()) return;
    ClsData::G_GameMode = 1;
    Hub().RunCellTurnModeSetting(true);
    OpenTool(defs::kPanTurnBar, level::kTurnPanel);
  });
}

void ClsBtnClick::Popuppan02040002CancelClick() {
  Guarded("Popuppan02040002CancelClick", [] {
    ClsData::G_GameMode = 0;
    Hub().RunCellTurnModeSetting(false);
    BackToMenu();
  });
}

void ClsBtnClick::Popuppan02040003Click() {
  Guarded("Popuppan02040003Click", [] {
    if (SalePopupOpen()) return;
    ClsData::G_GameMode = 2;
    ClsData::G_TmpDecimal = 0;
    ClsData::DicDeleteCell.clear();
    // The refund shown starts again from nothing, as the total does.
    style::SetText(Engine::scene().canvas().FindChild(defs::node::kRefundPrice), ClsData::G_TmpDecimal.FormatN0());
    OpenTool(defs::kPanDeleteBar, level::kDeletePanel);
  });
}

void ClsBtnClick::Popuppan02040003OKClick() {
  Guarded("Popuppan02040003OKClick", [] {
    ClsData::G_GameMode = 0;
    if (!Hub().RunCellDeleteModeSetting(1)) ClsData::DicDeleteCell.clear();
    ClearSelection();
    Panels().MenuDisable();
    Panels().pan02Setposition(defs::kPanMenu, true);
    ClsData::G_Money = ClsData::G_Money + ClsData::G_TmpDecimal;
    ClsData::G_TmpDecimal = 0;
    ClsData::G_LevelMode = level::kNone;
  });
}

void ClsBtnClick::Popuppan02040003CancelClick() {
  Guarded("Popuppan02040003CancelClick", [] {
    ClsData::G_GameMode = 0;
    Hub().RunCellDeleteModeSetting(0);
    ClsData::DicDeleteCell.clear();
    BackToMenu();
  });
}

void ClsBtnClick::Popuppan02040004Click() {
  Guarded("Popuppan02040004Click", [] {
    if (SalePopupOpen()) return;
    OpenTool(defs::kPanResearch, level::kResearchPanel);
  });
}

void ClsBtnClick::Popuppan02040004CancelClick() {
  Guarded("Popuppan02040004CancelClick", [] { Panels().PopManagerPopuppan02040004CancelClick(); });
}

}  // namespace mk
