#include "game/floor/CameraMove.h"

#include <algorithm>

#include "game/defs/FactoryDefs.h"
#include "game/state/ClsData.h"
#include "platform/input.h"

namespace mk {

namespace {


// One pinch step on a picture: d is limited to one step a frame; a picture beyond the upper
// stop no longer grows, one below the lower limit no longer shrinks, and a step that would
// cross the lower limit lands on it.
void ScalePictureStep(Node& picture, float spreadChange, float speed, float lower, float stop, float maxStep,
                      Vec2& lastStep) {
  float d = std::clamp(spreadChange * speed, -maxStep, maxStep);
  float s = picture.scale.x;
  if ((d < 0 && s > stop) || (d > 0 && s < lower)) return;
  if (s - d < lower) {
    picture.scale = {lower, lower};
    return;
  }
  lastStep = {-d, -d};
  picture.scale += lastStep;
}

}  // namespace

bool PinchInput::Active(const InputState& in) {
  if (in.touches.size() == 2) return true;
  return in.touches.size() < 2 && in.pinchFactor != 1.f;
}

float PinchInput::SpreadChange(const InputState& in) {
  if (in.touches.size() == 2) {
    const Touch& a = in.touches[0];
    const Touch& b = in.touches[1];
    float previous = ((a.pos - a.delta) - (b.pos - b.delta)).Length();
    float current = (a.pos - b.pos).Length();
    return previous - current;
  }
  // With two fingers down the backend's pinch factor only repeats what the touches say.
  if (in.touches.size() < 2 && in.pinchFactor > 0.f) return kWheelSpan - kWheelSpan * in.pinchFactor;
  return 0.f;
}

bool CameraMove::LimitsFor(int factoryIdx, Limits& out) {
  const defs::FactoryDef* f = defs::Factory(factoryIdx);
  if (!f) return false;
  out = {f->panXMin, f->panXMax, f->panYMin, f->panYMax};
  return true;
}

void CameraMove::Awake() {
  if (!ca && node && node->scene()) ca = &node->scene()->camera;
  // The first floor opens with the same view as one entered later, not the runtime's default.
  if (ca) {
    ca->orthographicSize = kStartSize;
    ca->position = {0, 0};
  }
}

void CameraMove::Update(float dt) {
  if (Engine::runtime) Steer(Engine::runtime->input(), dt);
}

void CameraMove::Steer(const InputState& in, float dt) {
  if (ClsData::G_ZoomFlag == 1) {
    // A panel that takes the touches holds the floor still.
    if (ClsData::G_PopUpFlag || heldByStroke) {
      anchored_ = false;
      return;
    }
    Drag(in, dt);
    Zoom(in);
  } else if (ClsData::G_ZoomFlag == 2) {
    anchored_ = false;
    ScalePicture(in);
  }
}

void CameraMove::Drag(const InputState& in, float dt) {
  if (in.touches.size() != 1 || !ca) {
    anchored_ = false;
    return;
  }
  const Touch& t = in.touches[0];
  Vec2 reference = t.pos - t.delta;
  if (t.phase == TouchPhase::Began || (t.phase == TouchPhase::Moved && (!anchored_ || anchorId_ != t.id))) {
    prevPos = reference;
    anchored_ = true;
    anchorId_ = t.id;
    return;
  }
  if (t.phase != TouchPhase::Moved) return;
  nowPos = reference;
  // Canvas y grows upward: a finger moving up gives a negative step, the camera goes down and
  // the floor under the finger follows it up the screen.
  movePos = (prevPos - nowPos) * (Speed * dt);
  ca->position += movePos;
  Limits lim;
  if (LimitsFor(ClsData::G_CurrFactoryIdx, lim)) {
    ca->position.x = std::clamp(ca->position.x, lim.xMin, lim.xMax);
    ca->position.y = std::clamp(ca->position.y, lim.yMin, lim.yMax);
  }
  prevPos = reference;
}

void CameraMove::Zoom(const InputState& in) {
  if (!ca || !PinchInput::Active(in)) return;
  float d = PinchInput::SpreadChange(in) * orthoZoomSpeed;
  float step = d * orthoZoomSpeed;
  float size = ca->orthographicSize + step;
  if (size < kMinSize)
    size = kMinSize;
  else if (size > kMaxSize)
    size = kMaxSize;
  ca->orthographicSize = std::max(size, 0.1f);
}

void CameraMove::ScalePicture(const InputState& in) {
  if (!InfoImage || !PinchInput::Active(in)) return;
  ScalePictureStep(*InfoImage, PinchInput::SpreadChange(in), orthoZoomSpeed, kPictureMin, kPictureStop, kPictureStep,
                   v3);
}

void PinchZoom::Update(float /*dt*/) {
  if (Engine::runtime) Steer(Engine::runtime->input());
}

void PinchZoom::Steer(const InputState& in) {
  if (!InfoImage || !PinchInput::Active(in)) return;
  ScalePictureStep(*InfoImage, PinchInput::SpreadChange(in), orthoZoomSpeed, kMin, kStop, kStep, v3);
}

}  // namespace mk
