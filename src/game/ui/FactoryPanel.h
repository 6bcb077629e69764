#pragma once
// The factory list panel: six factory buttons with covers and the next-factory panel; the factory picture in the top bar.

namespace mk {

class PictureRegistry;
class Scene;

void RegisterFactoryPictures(PictureRegistry& pictures);
// Builds into the panels that BuildScreen made (found by name).
void BuildFactoryPanel(Scene& scene);

}  // namespace mk
