#pragma once
// The upgrade panel's two lines and the main-screen buttons that open it.

namespace mk {

class PictureRegistry;
class Scene;

void RegisterUpgradePictures(PictureRegistry& pictures);
// Builds into the panels that BuildScreen made (found by name).
void BuildUpgradePanel(Scene& scene);

}  // namespace mk
