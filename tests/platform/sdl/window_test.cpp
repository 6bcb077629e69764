#include "platform/sdl/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/runtime.h"
#include "platform/wallclock.h"

namespace mk::sdl {
namespace {

// The window opens on SDL's dummy video driver; events go through SDL's own queue (and the
// renderer's mapping of positions) exactly as a device's would.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() : clock_(LocalDateTime::FromFields(2024, 1, 1, 0, 0, 0)), runtime_(&clock_), window_(pictures_) {}

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string err;
    ASSERT_TRUE(window_.Open(&err)) << err;
    runtime_.onPause.push_back([this](bool paused) { pauses_.push_back(paused); });
  }

  // Resizes the window and lets SDL's renderer see the new size.
  void Resize(int w, int h) {
    SDL_SetWindowSize(window_.sdlWindow(), w, h);
    Pump();
  }
  void Pump() {
    window_.PumpEvents(runtime_);
    runtime_.Frame(1.0 / 60);
  }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    e.tfinger.windowID = SDL_GetWindowID(window_.sdlWindow());
    Push(e);
  }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    Uint32 win = SDL_GetWindowID(window_.sdlWindow());
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = win, e.motion.which = which, e.motion.x = x, e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = win, e.button.which = which, e.button.x = x, e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
    }
    Push(e);
  }
  void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window_.sdlWindow());
    Push(e);
  }
  const Touch* TouchWithId(int id) {
    for (const Touch& t : runtime_.input().touches)
      if (t.id == id) return &t;
    return nullptr;
  }

  ManualClock clock_;
  Runtime runtime_;
  PictureRegistry pictures_;
  Window window_;
  std::vector<bool> pauses_;
};

TEST_F(WindowTest, OpensInThePortraitShapeWithinTheScreen) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.sdlWindow(), &w, &h);
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  EXPECT_LE(w, 850);
  EXPECT_LE(h, usable.h);
  EXPECT_NEAR(float(w) / float(h), 850.f / 1540.f, 0.01f);
  EXPECT_NE(SDL_GetWindowTitle(window_.sdlWindow()), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window_.sdlWindow()), "Mekanova");
}

TEST_F(WindowTest, FingersMapThroughTheLetterboxToCanvasUnits) {
  // A wide window: the canvas sits in the middle with bars left and right.
  const int W = 800, H = 700;
  Resize(W, H);
  const float scale = float(H) / 1540.f, picW = 850.f * scale, bar = (float(W) - picW) / 2;
  struct Case {
    float canvasX, canvasY;
  };
  const Case cases[] = {{0, 0}, {-212.5f, 385}, {400, -700}};
  SDL_FingerID id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.canvasX) + "," + std::to_string(c.canvasY));
    // Where a finger on that canvas point touches the window, normalised over the window.
    float nx = (bar + (c.canvasX + 425.f) * scale) / float(W);
    float ny = ((770.f - c.canvasY) * scale) / float(H);
    Finger(SDL_FINGERDOWN, id, nx, ny);
    Pump();
    const Touch* t = TouchWithId(1);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->pos.x, c.canvasX, 3.f);
    EXPECT_NEAR(t->pos.y, c.canvasY, 3.f);
    Finger(SDL_FINGERUP, id, nx, ny);
    Pump();
    ++id;
  }
}

TEST_F(WindowTest, MouseIsTouchZeroAndTouchMadeMouseEventsAreIgnored) {
  Resize(425, 770);  // half size: one window pixel is two logical units
  Mouse(SDL_MOUSEBUTTONDOWN, 212, 385);  // the window's centre
  Pump();
  const Touch* t = TouchWithId(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  EXPECT_NEAR(t->pos.x, 0, 3);
  EXPECT_NEAR(t->pos.y, 0, 3);
  Mouse(SDL_MOUSEMOTION, 312, 385);
  Pump();
  t = TouchWithId(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Moved);
  EXPECT_NEAR(t->pos.x, 200, 3);
  Mouse(SDL_MOUSEBUTTONUP, 312, 385);
  Pump();
  ASSERT_NE(TouchWithId(0), nullptr);
  EXPECT_EQ(TouchWithId(0)->phase, TouchPhase::Ended);
  Pump();
  EXPECT_TRUE(runtime_.input().touches.empty());

  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
  Pump();
  EXPECT_TRUE(runtime_.input().touches.empty());
}

TEST_F(WindowTest, WheelAndTwoFingerGestureArePinches) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = SDL_GetWindowID(window_.sdlWindow());
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(wheel);
  Pump();
  EXPECT_NEAR(runtime_.input().pinchFactor, 1.1f, 1e-4f);
  wheel.wheel.y = -2;
  wheel.wheel.preciseY = -2;
  Push(wheel);
  Pump();
  EXPECT_NEAR(runtime_.input().pinchFactor, 1.f / (1.1f * 1.1f), 1e-3f);

  // Two fingers 0.2 apart across; one moves out so they are 0.4 apart: twice as far.
  Finger(SDL_FINGERDOWN, 1, 0.4f, 0.5f);
  Finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f);
  Pump();
  Finger(SDL_FINGERMOTION, 2, 0.8f, 0.5f);
  SDL_Event g{};
  g.type = SDL_MULTIGESTURE;
  g.mgesture.touchId = 7;
  g.mgesture.numFingers = 2;
  g.mgesture.dDist = 0.1f;
  Push(g);
  Pump();
  EXPECT_NEAR(runtime_.input().pinchFactor, 2.f, 0.02f);
}

TEST_F(WindowTest, BackKeysHideShowAndQuit) {
  for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    e.key.windowID = SDL_GetWindowID(window_.sdlWindow());
    Push(e);
    Pump();
    EXPECT_TRUE(runtime_.input().TakeBack()) << key;
  }

  // Opening the window left shown and hidden events behind; they are no reason to pause.
  Pump();
  EXPECT_TRUE(pauses_.empty());

  // A press held when the window goes away ends, so nothing stays pressed.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  Pump();
  SDL_HideWindow(window_.sdlWindow());
  WindowEvent(SDL_WINDOWEVENT_EXPOSED);  // a stray event while hidden changes nothing
  Pump();
  EXPECT_TRUE(runtime_.inBackground());
  ASSERT_NE(TouchWithId(0), nullptr);
  EXPECT_EQ(TouchWithId(0)->phase, TouchPhase::Ended);
  SDL_ShowWindow(window_.sdlWindow());
  WindowEvent(SDL_WINDOWEVENT_EXPOSED);
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Pump();
  EXPECT_FALSE(runtime_.inBackground());
  // One pause and one resume, however many window events said so.
  EXPECT_EQ(pauses_, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Pump();
  EXPECT_TRUE(runtime_.quitRequested());
}

}  // namespace
}  // namespace mk::sdl

namespace mk::sdl {
namespace {

TEST_F(WindowTest, AFrameShowsOnlyWhenSomethingChangedOrTheWindowWasExposed) {
  Node* label = runtime_.scene().canvas().AddChild("label");
  label->size = {400, 80};
  label->Add<Text>().text = "100,000";
  struct Step {
    const char* what;
    std::function<void()> apply;
    bool shown;
  };
  const Step steps[] = {
      {"the first frame", [] {}, true},
      {"nothing changed", [] {}, false},
      {"nothing changed again", [] {}, false},
      {"the text changed", [&] { label->Get<Text>()->text = "100,350"; }, true},
      {"nothing changed after it", [] {}, false},
      {"the camera moved", [&] { runtime_.scene().camera.position.x += 1; }, true},
      {"the window was exposed", [&] { WindowEvent(SDL_WINDOWEVENT_EXPOSED); }, true},
      {"the window was resized", [&] { WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED); }, true},
      {"the renderer lost its targets",
       [&] {
         SDL_Event e{};
         e.type = SDL_RENDER_TARGETS_RESET;
         Push(e);
       },
       true},
      {"nothing changed at the end", [] {}, false},
  };
  for (const Step& s : steps) {
    s.apply();
    Pump();
    const long before = window_.presents();
    EXPECT_EQ(window_.Present(runtime_.scene(), runtime_), s.shown) << s.what;
    EXPECT_EQ(window_.presents() - before, s.shown ? 1 : 0) << s.what;
  }
}

}  // namespace
}  // namespace mk::sdl
