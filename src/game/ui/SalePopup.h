#pragma once
// The assembler bar's five store places and the sale popup.

namespace mk {

class PictureRegistry;
class Scene;

void RegisterSalePictures(PictureRegistry& pictures);
// Builds into the panels that BuildScreen made (found by name).
void BuildSalePopup(Scene& scene);

}  // namespace mk
