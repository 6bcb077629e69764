#include "game/ui/ClsBtnClick.h"

namespace mk {

void ClsBtnClick::PopupPan020403SellClick01() {}
void ClsBtnClick::PopupPan020403SellClick02() {}
void ClsBtnClick::PopupPan020403SellClick03() {}
void ClsBtnClick::PopupPan020403SellClick04() {}
void ClsBtnClick::PopupPan020403SellClick05() {}
void ClsBtnClick::PopupPan020403SellClickRun(int) {}
void ClsBtnClick::PopupPan020403SellOKClick() {}
void ClsBtnClick::PopupPan020403SellCancelClick() {}

}  // namespace mk
