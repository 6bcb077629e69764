/*
 * Both functions have empty bodies, so calling them changes nothing.
 */
#include "game/progress/UpgradePanel.h"

namespace mk {

void RegisterUpgradePictures(PictureRegistry&) {}
void BuildUpgradePanel(Scene&) {}

}  // namespace mk
