/*
 * Both functions have empty bodies: no picture is registered and nothing built.
 */
#include "game/catalog/ResearchPanel.h"

namespace mk {

void RegisterResearchPictures(PictureRegistry&) {}
void BuildResearchPanel(Scene&) {}

}  // namespace mk
