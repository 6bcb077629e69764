#pragma once
// The settings panel's content: music, effects, test mode and item-picture switches, the
// language list, the restart button and the games-service buttons, above the credits button
// that the screen already put at the bottom.

namespace mk {

class Scene;

// Fills "pan0202SetContent"; does nothing when the screen has no settings panel.
void BuildSettingsPanel(Scene& scene);

}  // namespace mk
