/*
 * Both functions are empty: they register no pictures and build no nodes.
 */
#include "game/progress/FactoryPanel.h"

namespace mk {

void RegisterFactoryPictures(PictureRegistry&) {}
void BuildFactoryPanel(Scene&) {}

}  // namespace mk
