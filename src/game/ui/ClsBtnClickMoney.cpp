#include "game/ui/ClsBtnClick.h"

namespace mk {

void ClsBtnClick::BtnUP1Click() {}
void ClsBtnClick::BtnUP2Click() {}
void ClsBtnClick::BtnMoneyCancel() {}
void ClsBtnClick::BtnMoneyCancel01() {}

}  // namespace mk
