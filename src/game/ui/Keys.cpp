/*
 * Turns key presses into button taps, camera moves, zooms and screenshots. Update takes the
 * waiting keys from the input and hands them one by one to Press, which sends menu keys through
 * TapButton to the button's own onClick, arrows to Pan, and zoom keys to the runtime as Pinch
 * events. Panning and zooming share the FloorFree test, while a screenshot needs only a started
 * game.
 */
#include "game/ui/Keys.h"

#include <algorithm>

#include "game/state/Automation.h"
#include "game/floor/CameraMove.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "platform/files.h"

namespace mk {

namespace {

// Taps the button as a finger would: only when it is shown and nothing covers its centre.
bool TapButton(const char* name) {
  Scene& scene = Engine::scene();
  Node* n = scene.FindActive(name);
  if (!n || !n->ActiveInHierarchy()) return false;
  Button* b = n->Get<Button>();
  if (!b || !b->interactable || !b->onClick) return false;
  Node* hit = Engine::runtime->HitTestCanvas(n->WorldPosition());
  bool reaches = false;
  // The hit may be a child of the button, such as its icon or caption, so its parents are climbed
  // until the button itself is met.
  for (Node* h = hit; h; h = h->parent())
    if (h == n) reaches = true;
  if (!reaches) return false;
  b->onClick();
  return true;
}

// The floor moves and zooms only while the fingers could move it.
bool FloorFree() { return ClsData::G_ZoomFlag == 1 && !ClsData::G_PopUpFlag; }

void Pan(Vec2 step) {
  if (!FloorFree()) return;
  Camera& cam = Engine::scene().camera;
  cam.position += step;
  CameraMove::Limits lim;
  // The step is added first and then cut back: with xMax 10, a camera at 9.5 goes to 10.85 and
  // ends at 10. Without limits for the factory the step stands as it is.
  if (CameraMove::LimitsFor(ClsData::G_CurrFactoryIdx, lim)) {
    cam.position.x = std::clamp(cam.position.x, lim.xMin, lim.xMax);
    cam.position.y = std::clamp(cam.position.y, lim.yMin, lim.yMax);
  }
}

}  // namespace

void Keys::Update(float /*dt*/) {
  if (!Engine::runtime) return;
  for (InputState::Key k : Engine::runtime->input().TakeKeys()) Press(k);
}

std::string Keys::ScreenshotPath() {
  const std::string base = ClsData::G_RootPAthpersistentDataPath + "/screenshot-" + Engine::Now().Compact();
  std::string path = base + ".png";
  // The first picture of a second has no number, the next gets "-2"; the search stops at "-999".
  for (int i = 2; files::Exists(path) && i < 1000; ++i) path = base + "-" + std::to_string(i) + ".png";
  return path;
}

void Keys::Press(InputState::Key key) {
  using K = InputState::Key;
  // Keys that arrive before the game has started are dropped, not kept for later.
  if (!ClsData::G_GameStartFlag) return;
  switch (key) {
    case K::Build: TapButton("ClsBtnClick.PopupBaseCellList"); break;
    case K::Turn: TapButton("ClsBtnClick.Popuppan02040002Click"); break;
    case K::Delete: TapButton("ClsBtnClick.Popuppan02040003Click"); break;
    case K::Factories: TapButton("ClsBtnClick.Popuppan02040001Click"); break;
    case K::Research: TapButton("ClsBtnClick.Popuppan02040004Click"); break;
    case K::Info: TapButton("ClsBtnClick.Btn02040006Click"); break;
    // Through the pinch path, so the zoom keeps the fingers' steps and limits.
    case K::ZoomIn:
      if (FloorFree()) Engine::runtime->Push({InputEvent::Kind::Pinch, 0, {0, 0}, kZoomStep});
      break;
    case K::ZoomOut:
      // The inverse factor, 1 / 1.25 = 0.8, so one step out cancels one step in.
      if (FloorFree()) Engine::runtime->Push({InputEvent::Kind::Pinch, 0, {0, 0}, 1.f / kZoomStep});
      break;
    case K::Left: Pan({-kPanStep, 0}); break;
    case K::Right: Pan({kPanStep, 0}); break;
    case K::Up: Pan({0, kPanStep}); break;
    case K::Down: Pan({0, -kPanStep}); break;
    case K::Screenshot: {
      const std::string path = ScreenshotPath();
      std::string err;
      // The screenshot hook may be unset; the failure message then says "no renderer" instead of
      // using err.
      if (Automation::screenshot && Automation::screenshot(path, &err))
        Com01::ShowLog("Screenshot saved: " + path, true, 1);  // the log is where the player finds its name
      else
        Com01::ShowLog("Screenshot failed: " + (Automation::screenshot ? err : std::string("no renderer")), true, 1);
      break;
    }
  }
}

}  // namespace mk
