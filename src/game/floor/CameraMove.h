#pragma once
// Dragging and pinch-zooming the floor camera, and pinch-scaling the information picture.
// Touches come in canvas units (850 x 1540, origin at the centre, y up).

#include "game/state/Engine.h"

namespace mk {

struct InputState;

// The same finger spread turned into one zoom step, shared by the floor camera and the pictures.
// The mouse wheel (and a backend pinch) arrives as a factor per frame; it is taken as two
// fingers kWheelSpan canvas units apart whose spread changed by that factor, so a wheel notch
// goes through exactly the steps and limits of a pinch.
struct PinchInput {
  static constexpr float kWheelSpan = 300.f;
  // Previous finger distance minus current one (positive: pinching in), from this frame's
  // touches when exactly two are down, else from the wheel factor; 0 when there is neither.
  static float SpreadChange(const InputState& in);
  static bool Active(const InputState& in);
};

class CameraMove : public Behaviour {
 public:
  static constexpr float kMinSize = 9.f, kMaxSize = 65.f;
  static constexpr float kStartSize = 12.f;  // the view every floor opens with
  static constexpr float kPictureMin = 0.3f, kPictureStop = 2.0f, kPictureStep = 0.1f;

  // A line being laid in one stroke holds the floor still under the finger.
  static inline bool heldByStroke = false;

  float perspectiveZoomSpeed = 0.3f;  // kept for a perspective camera; the floor is orthographic
  float orthoZoomSpeed = 0.3f;
  Vec2 prevPos, nowPos;               // reference points of a one-finger drag
  Vec2 movePos;                       // last drag step applied to the camera
  float Speed = 1.0f;
  Camera* ca = nullptr;               // the floor camera; the scene's camera when attached
  Node* InfoImage = nullptr;          // the information panel's picture, scaled in picture mode
  Vec2 v3;                            // last scale step applied to the picture

  void Awake() override;
  void Update(float dt) override;

  // One frame of steering from these touches; Update feeds it the runtime's input.
  void Steer(const InputState& in, float dt);

  // World rectangle the camera centre may take in a factory; false for a factory without limits.
  struct Limits {
    float xMin, xMax, yMin, yMax;
  };
  static bool LimitsFor(int factoryIdx, Limits& out);

 private:
  void Drag(const InputState& in, float dt);
  void Zoom(const InputState& in);
  void ScalePicture(const InputState& in);
  // The drag's reference point belongs to this touch; lost when the finger count or a popup
  // interrupts the drag, so the view never jumps to a stale point.
  bool anchored_ = false;
  int anchorId_ = -1;
};

// Pinch-scales one picture by itself, whatever mode the floor is in.
class PinchZoom : public Behaviour {
 public:
  static constexpr float kMin = 0.7f, kStop = 2.0f, kStep = 0.1f;

  float perspectiveZoomSpeed = 0.3f;  // not used
  float orthoZoomSpeed = 0.3f;
  Node* InfoImage = nullptr;
  Vec2 v3;

  void Update(float dt) override;
  void Steer(const InputState& in);
};

}  // namespace mk
