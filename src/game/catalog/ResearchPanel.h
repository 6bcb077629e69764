#pragma once
// The research panel's rows.

namespace mk {

class PictureRegistry;
class Scene;

void RegisterResearchPictures(PictureRegistry& pictures);
// Builds into the panels that BuildScreen made (found by name).
void BuildResearchPanel(Scene& scene);

}  // namespace mk
