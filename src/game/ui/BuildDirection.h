#pragma once
// The direction a new cell is built facing: four arrows over the build list, and the same
// arrow on the build bar's kind button. The choice is Cell::BuildTurns.

#include "platform/picture.h"
#include "platform/scene.h"

namespace mk {

// Adds the chooser (`BuildDirection.Choose.0` down, `.1` left, `.2` up, `.3` right) above the
// work-cell list and the arrow badge to the build bar; both must already be built.
void BuildDirectionChooser(Scene& scene);
// Chooses a direction (0..3; anything else is ignored) and shows it.
void ChooseBuildDirection(int turns);
void RegisterDirectionPictures(PictureRegistry& reg);

}  // namespace mk
