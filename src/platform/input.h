#pragma once
// What the player does, in canvas units (origin at the centre, y up), as the backend reports it.

#include <vector>

#include "platform/geometry.h"

namespace mk {

struct InputEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, Pinch, Back, Background, Foreground, Quit };
  Kind kind = Kind::TouchDown;
  int id = 0;          // touch id; the mouse is touch 0
  Vec2 pos;            // canvas units
  float factor = 1.f;  // Pinch: >1 zooms in (the view shows less), <1 zooms out
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;
  Vec2 pos;           // canvas units
  Vec2 delta;         // movement since the last frame
  Vec2 startPos;
  TouchPhase phase = TouchPhase::Began;
  bool overUi = false;  // began on an interface widget
};

// The touches of this frame, for code that steers by raw touches (the camera).
struct InputState {
  std::vector<Touch> touches;
  float pinchFactor = 1.f;  // wheel or backend pinch this frame, multiplied together
  // The back key is latched until someone takes it, so a routine that looks only every few
  // frames still sees it.
  bool TakeBack() {
    bool b = backPending;
    backPending = false;
    return b;
  }
  bool backPending = false;

  // Keys of a desktop (not the back key), latched in order until the game takes them.
  enum class Key { Build, Turn, Delete, Factories, Research, Info, ZoomIn, ZoomOut, Left, Right, Up, Down, Screenshot };
  std::vector<Key> keys;
  std::vector<Key> TakeKeys() {
    std::vector<Key> k;
    k.swap(keys);
    return k;
  }
  // A right click arrives as a tap whose frame is this one: the second gesture (turn the other way).
  long alternateFrame = -1;
};

}  // namespace mk
