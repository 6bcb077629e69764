/*
 * Both functions have empty bodies: no picture is registered and nothing built.
 */
#include "game/catalog/SalePopup.h"

namespace mk {

void RegisterSalePictures(PictureRegistry&) {}
void BuildSalePopup(Scene&) {}

}  // namespace mk
