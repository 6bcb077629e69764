#pragma once
// The desktop keys: each does what a tap on its button would (only while that button is in
// reach of a tap), and zooms or moves the floor as the fingers do.

#include <string>

#include "game/state/Engine.h"

namespace mk {

class Keys : public Behaviour {
 public:
  static constexpr float kPanStep = 1.35f;   // world units per arrow press: half a cell
  static constexpr float kZoomStep = 1.25f;  // a wheel notch

  void Update(float dt) override;
  // One key, as the frame's input hands it over.
  void Press(InputState::Key key);
  // The file a screenshot goes to, in the data folder; the name carries the local time and
  // a number when that second has a picture already.
  static std::string ScreenshotPath();
};

}  // namespace mk
