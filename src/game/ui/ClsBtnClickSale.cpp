// The sale popup of the assembler bar: sell what one storage slot of the tapped assembler holds.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/PanelDefs.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsBtnClickParts.h"

namespace mk {

namespace {

using clicks::Guarded;
using clicks::Panels;
using clicks::Floor;

bool SlotChosen() { return ClsData::G_CurrCellIdx >= 0 && ClsData::G_CurrSaveIdx >= 1 && ClsData::G_CurrSaveIdx <= 5; }

}  // namespace

void ClsBtnClick::PopupPan020403SellClick01() { PopupPan020403SellClickRun(1); }
void ClsBtnClick::PopupPan020403SellClick02() { PopupPan020403SellClickRun(2); }
void ClsBtnClick::PopupPan020403SellClick03() { PopupPan020403SellClickRun(3); }
void ClsBtnClick::PopupPan020403SellClick04() { PopupPan020403SellClickRun(4); }
void ClsBtnClick::PopupPan020403SellClick05() { PopupPan020403SellClickRun(5); }

void ClsBtnClick::PopupPan020403SellClickRun(int SaveIdx) {
  Guarded("PopupPan020403SellClickRun", [&] {
    PopupManager& pm = Panels();
    pm.pan02Setposition(defs::kPanProductPopup, false);
    ClsData::G_CurrSaveIdx = SaveIdx;
    // Without a tapped assembler there is nothing in store to sell.
    const bool holds = SlotChosen() && Floor().GetProductSaveItem(ClsData::G_CurrCellIdx, SaveIdx);
    if (holds) pm.pan02Setposition(defs::kPanSalePopup, true);
    else ClsData::G_CurrSaveIdx = 0;
  });
}

void ClsBtnClick::PopupPan020403SellOKClick() {
  Guarded("PopupPan020403SellOKClick", [&] {
    // After a cancelled selection the popup may still be open with no cell chosen: it sells
    // nothing then.
    if (SlotChosen()) Floor().GetProductSaveItemSell(ClsData::G_CurrCellIdx, ClsData::G_CurrSaveIdx);
  });
  // The popup closes even when the sale failed: it must never trap the player.
  PopupPan020403SellCancelClick();
}

void ClsBtnClick::PopupPan020403SellCancelClick() {
  Guarded("PopupPan020403SellCancelClick", [&] {
    ClsData::G_CurrSaveIdx = 0;
    Panels().pan02Setposition(defs::kPanSalePopup, false);
  });
}

}  // namespace mk
