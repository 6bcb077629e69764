// The bars' buttons: build menu, material and product selection.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/defs/LevelMode.h"
#include "game/defs/CellKindDefs.h"
#include "game/defs/PanelDefs.h"
#include "game/defs/TextIds.h"
#include "game/ui/SoundClips.h"
#include "game/ui/SoundManager.h"
#include "game/catalog/PopupManager.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/ui/CellMenus.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/ClsMssage.h"

namespace mk {

namespace {

PopupManager& Catalog() {
  if (!PopupManager::instance) throw std::runtime_error("PopupManager is not in the scene");
  return *PopupManager::instance;
}

ClsDelegateData& Hub() {
  if (!ClsDelegateData::instance) throw std::runtime_error("ClsDelegateData is not in the scene");
  return *ClsDelegateData::instance;
}

void Panel(int kind, bool show) { Catalog().pan02Setposition(kind, show); }

// Each handler catches its own failure and leaves one line; the screen stays as far as it got.
template <class F>
void Guard(const char* name, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::") + name + "=" + e.what(), true, 1);
  }
}

// The information panel shows the open factory's blueprint tiles for the product choice.
void ShowFactoryBlueprint() {
  if (!ClsInfoHelp::instance) return;
  ClsInfoHelp::instance->Btn0202InfoSub2Click();
  ClsInfoHelp::instance->Btn0202Info02Click();
}

void CloseBlueprint() {
  if (!ClsInfoHelp::instance) return;
  ClsInfoHelp::instance->Pan0202InfoClose();
  ClsInfoHelp::instance->BluePrintStart(0);
}

void ProductPopupFor(int focus) {
  ShowRecipeCard(focus);
  Panel(defs::kPanProductPopup, true);
  ClsData::G_LevelMode = level::kProductList;
}

}  // namespace

void ClsBtnClick::PopupBaseCellList() {
  Guard("PopupBaseCellList", [] {
    if (ClsData::G_CurrSaveIdx > 0) return;
    // Reopened from the build bar with cells marked: the marks go with the running total, so
    // the cells that are built are always the ones that were paid for.
    if (!ClsDelegateData::CellFirstsetting.Empty()) Hub().RunCellFirstsetting(-1);
    ClsData::G_GameMode = 3;
    ClsData::G_TmpDecimal = 0;
    if (ClsMssage::instance) ClsMssage::instance->Text020401PriceSet("0");
    ClsData::DicBuildCell.clear();
    ClsData::G_CurrCellKind = -1;
    ClsData::G_CurrCellIdx = -1;
    PopupManager& pm = Catalog();
    pm.MenuDisable();
    pm.pan02Setposition(defs::kPanMenu, false);
    ClsData::G_PopUpFlag = true;
    pm.pan02Setposition(defs::kPanWorkCellList, true);
    pm.pan02Setposition(defs::kPanBuildBar, true);
    pm.pan02Setposition(defs::kPanInputBar, false);
    pm.pan02Setposition(defs::kPanProductBar, false);
    ClsData::G_CurrCellKind = defs::kCellEmpty;
    pm.imgPopup01Btn1ChangeImg(defs::kCellEmpty);
    ClsData::G_LevelMode = level::kBuildList;
  });
}

void ClsBtnClick::PopupBaseCellOK() {
  Guard("PopupBaseCellOK", [] {
    PopupManager& pm = Catalog();
    if (ClsData::G_Money < ClsData::G_TmpDecimal) {
      pm.CommonPopup01(0, 3, ClsData::G_Lang_S.at(text::kNotEnoughMoney));
      return;
    }
    ClsData::G_GameMode = 0;
    ClsData::G_PopUpFlag = false;
    if (!Hub().RunCellFirstsetting(ClsData::G_CurrCellKind)) ClsData::DicBuildCell.clear();
    ClsData::G_CurrCellKind = -1;
    ClsData::G_CurrCellIdx = -1;
    pm.pan02Setposition(defs::kPanMenu, true);
    pm.pan02Setposition(defs::kPanBuildBar, false);
    pm.pan02Setposition(defs::kPanWorkCellList, false);
    ClsData::G_Money = ClsData::G_Money - ClsData::G_TmpDecimal;
    ClsData::G_TmpDecimal = 0;
    if (SoundManager::instance) SoundManager::instance->SoundSfx(SoundClips::Build());
    ClsData::G_LevelMode = level::kNone;
  });
}

void ClsBtnClick::PopupBaseCellCancel() {
  Guard("PopupBaseCellCancel", [] {
    ClsData::G_GameMode = 0;
    ClsData::G_PopUpFlag = false;
    Hub().RunCellFirstsetting(-1);
    ClsData::DicBuildCell.clear();
    ClsData::G_CurrCellKind = -1;
    ClsData::G_CurrCellIdx = -1;
    PopupManager& pm = Catalog();
    pm.pan02Setposition(defs::kPanMenu, true);
    pm.pan02Setposition(defs::kPanBuildBar, false);
    pm.pan02Setposition(defs::kPanWorkCellList, false);
    ClsData::G_LevelMode = level::kNone;
  });
}

namespace {

void OpenItemList(int arrowKind) {
  if (ClsData::G_CurrSaveIdx > 0) return;
  if (!Factory::instance) throw std::runtime_error("Factory is not in the scene");
  // Read first: with no cell behind the bar nothing opens and the floor keeps its touches.
  const int kind = Factory::instance->GetcellKind(ClsData::G_CurrCellIdx);
  ClsData::G_PopUpFlag = true;
  ClsData::G_CurrItemArrowKind = arrowKind;
  if (kind == defs::kCellSeparator) Panel(defs::kPanSeparatorList, true);
  else if (kind == defs::kCellInput) Panel(defs::kPanMaterialList, true);
  ClsData::G_LevelMode = level::kMaterialList;
}

void CloseItemBar(bool confirm) {
  ClsData::G_PopUpFlag = false;
  if (confirm) Hub().RunCellInPutSetting(ClsData::G_CurrItemIdx, ClsData::G_CurrItemIdx3);
  else Hub().RunCellInPutSetting(-1, -1);
  ClsData::G_CurrCellIdx = -1;
  if (confirm) ClsData::G_CurrItemIdx = -1;
  ClsData::G_CurrItemIdx3 = -1;
  ClsData::G_CurrItemArrowKind = 0;
  Panel(defs::kPanMenu, true);
  for (int k : {defs::kPanInputBar, defs::kPanMaterialList, defs::kPanProductBar, defs::kPanProductPopup,
                defs::kPanSeparatorList})
    Panel(k, false);
  ClsData::G_LevelMode = level::kNone;
}

void CloseProductBar(bool confirm) {
  ClsData::G_PopUpFlag = false;
  Hub().RunCellProductSetting(confirm ? ClsData::G_CurrItemIdx : -1);
  ClsData::G_CurrCellIdx = -1;
  ClsData::G_CurrItemArrowKind = 0;
  Panel(defs::kPanMenu, true);
  Panel(defs::kPanProductBar, false);
  Panel(defs::kPanProductPopup, false);
  if (confirm) Panel(defs::kPanSeparatorList, false);
  CloseBlueprint();
  ClsData::G_ZoomFlag = 1;
  ClsData::G_LevelMode = level::kNone;
}

}  // namespace

void ClsBtnClick::PopupItemList() {
  Guard("PopupItemList", [] { OpenItemList(2); });
}

void ClsBtnClick::PopupItemList3() {
  Guard("PopupItemList3", [] { OpenItemList(3); });
}

void ClsBtnClick::PopupItemOK() {
  Guard("PopupItemOK", [] { CloseItemBar(true); });
}

void ClsBtnClick::PopupItemCancel() {
  Guard("PopupItemCancel", [] { CloseItemBar(false); });
}

void ClsBtnClick::PopupProductList() {
  Guard("PopupProductList", [] {
    if (ClsData::G_CurrSaveIdx > 0) return;
    ClsData::G_PopUpFlag = true;
    const int mode = ClsData::G_GameMode;
    if (mode == 1 || mode == 2 || mode == 3) return;
    for (int k : {defs::kPanTurnBar, defs::kPanDeleteBar, defs::kPanFactoryList, defs::kPanResearch, defs::kPanHelp,
                  defs::kPanSettings})
      Panel(k, false);
    Panel(defs::kPanInfo, true);
    Panel(defs::kPanMoney, false);
    ShowFactoryBlueprint();
    ClsData::G_ZoomFlag = 2;
    Panel(defs::kPanProductBar, true);
    ClsData::G_LevelMode = level::kProductList;
  });
}

void ClsBtnClick::PopupProduct01() {
  Guard("PopupProduct01", [] { ProductPopupFor(1); });
}

void ClsBtnClick::PopupProduct02() {
  Guard("PopupProduct02", [] { ProductPopupFor(2); });
}

void ClsBtnClick::PopupProduct03() {
  Guard("PopupProduct03", [] { ProductPopupFor(3); });
}

void ClsBtnClick::PopupProductOK() {
  Guard("PopupProductOK", [] { CloseProductBar(true); });
}

void ClsBtnClick::PopupProductCancel() {
  Guard("PopupProductCancel", [] { CloseProductBar(false); });
}

}  // namespace mk
