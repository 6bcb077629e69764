#pragma once
// The boost panel's three pages (free money, double income, double speed) and the three
// buttons under the top bar that open them.

namespace mk {

class PictureRegistry;
class Scene;

void RegisterBoostPictures(PictureRegistry& pictures);
// Builds into the panel that BuildScreen made (found by name) and adds the open buttons.
void BuildBoostPanel(Scene& scene);

}  // namespace mk
