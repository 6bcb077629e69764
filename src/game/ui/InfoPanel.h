#pragma once
// The information panel (factory figures, blueprints, work cells, statistics, help pages), the
// message bar, and the information and settings buttons of the top bar.

#include "platform/scene.h"

namespace mk {

// Builds `pan0202Info` off screen, the help book in it, the message bar and the two top-bar
// buttons.
void BuildHelpPanels(Scene& scene);

// Captions of the help panels that come from the language table (tabs, labels, factory names).
void WriteHelpPanelTexts(Scene& scene);

// The message bar's strip is drawn only while a message scrolls.
void ShowMessageBar(Scene& scene, bool on);

}  // namespace mk
