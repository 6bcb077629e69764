#include "platform/sdl/window.h"
#include "platform/sdl/keys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <stdexcept>

#include "platform/input.h"
#include "platform/runtime.h"

namespace mk::sdl {

namespace {

constexpr int kLogicalW = 850, kLogicalH = 1540;
constexpr float kWheelStep = 1.1f;  // zoom per wheel notch

// Target (logical) units, origin top left and y down, to canvas units.
Vec2 LogicalToCanvas(float lx, float ly) { return {lx - kCanvasWidth / 2, kCanvasHeight / 2 - ly}; }

// True when the renderer draws through OpenGL that the CPU emulates (llvmpipe and kin): there
// SDL's own software renderer is about ten times cheaper per frame.
bool EmulatedGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!glGetString) return false;
  const unsigned char* raw = glGetString(0x1F01);  // GL_RENDERER
  if (!raw) return false;
  const std::string name(reinterpret_cast<const char*>(raw));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

InputEvent Make(InputEvent::Kind kind, int id = 0, Vec2 pos = {}, float factor = 1.f) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.pos = pos;
  e.factor = factor;
  return e;
}

}  // namespace

Window::Window(const PictureRegistry& pictures) : pictures_(pictures) {}

Window::~Window() {
  renderer_.reset();  // its textures belong to the SDL renderer
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::Open(std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    // Leave nothing half made, so a later Open starts clean.
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    sdlRenderer_ = nullptr;
    window_ = nullptr;
    return false;
  };
  if (renderer_) return true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // The mouse is touch 0 already; touches SDL would make from it would count twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!sdlStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video did not start");
    sdlStarted_ = true;
  }

  // As large as the usable screen allows, never larger than the canvas, in the canvas's shape.
  SDL_Rect usable{0, 0, kLogicalW, kLogicalH};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, kLogicalW, kLogicalH};
  const float decorW = 16, decorH = 48;  // room for the frame and title bar
  float scale = std::min({1.f, (float(usable.w) - decorW) / kLogicalW, (float(usable.h) - decorH) / kLogicalH});
  scale = std::max(scale, 0.1f);
  int w = std::max(1, int(std::lround(kLogicalW * scale)));
  int h = std::max(1, int(std::lround(kLogicalH * scale)));

  window_ = SDL_CreateWindow("Mekanova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return fail("cannot create the window");
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // A choice made by the user (SDL_RENDER_DRIVER) stands.
  if (sdlRenderer_ && !std::getenv("SDL_RENDER_DRIVER") && EmulatedGl(sdlRenderer_)) {
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdlRenderer_ = nullptr;
  }
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) return fail("cannot create a renderer");
  if (SDL_RenderSetLogicalSize(sdlRenderer_, kLogicalW, kLogicalH) != 0) return fail("cannot set the logical size");
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
    if (info.name) rendererName_ = info.name;
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  renderer_ = std::make_unique<SceneRenderer>(sdlRenderer_, pictures_);
  return true;
}

SceneRenderer& Window::renderer() {
  if (!renderer_) throw std::logic_error("Window::renderer before Open");
  return *renderer_;
}

void Window::PumpEvents(Runtime& runtime) {
  if (!sdlStarted_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, runtime);
}

void Window::WaitForEvent() {
  if (!sdlStarted_) return;
  // A timeout keeps the loop turning now and then even when nothing happens.
  SDL_WaitEventTimeout(nullptr, 500);
}

bool Window::Present(const Scene& scene, const Runtime& runtime) {
  if (!renderer_ || !renderer_->Compose(scene, runtime)) return false;
  ++presents_;
  // The software renderer draws into the window's own pixels, which keep the last frame: only
  // the parts drawn anew are sent to the screen (sending all of them costs more than drawing a
  // frame of a small change). Its output must map 1:1 onto the window for that.
  const auto& parts = renderer_->damage();
  int ow = 0, oh = 0;
  if (software_ && !parts.empty() && SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh) == 0 && ow == kLogicalW &&
      oh == kLogicalH) {
    rects_.clear();
    for (const auto& p : parts) rects_.push_back({p.x, p.y, p.w, p.h});
    SDL_RenderFlush(sdlRenderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size())) == 0) return true;
  }
  SDL_RenderPresent(sdlRenderer_);
  return true;
}

int Window::NewFingerId() const {
  for (int id = 1;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) return id;
}

void Window::ReleaseAll(Runtime& runtime) {
  // A press still held when the window goes away ends where it was, so no button stays down.
  if (mouseDown_) runtime.Push(Make(InputEvent::Kind::TouchUp, 0, mousePos_));
  mouseDown_ = false;
  for (const Finger& f : fingers_) runtime.Push(Make(InputEvent::Kind::TouchUp, f.id, f.pos));
  fingers_.clear();
  lastMove_ = {};
}

void Window::SetBackground(Runtime& runtime, bool background) {
  if (background == background_) return;
  background_ = background;
  if (background) {
    ReleaseAll(runtime);
    runtime.Push(Make(InputEvent::Kind::Background));
  } else {
    runtime.Push(Make(InputEvent::Kind::Foreground));
  }
}

void Window::Translate(const SDL_Event& e, Runtime& runtime) {
  using K = InputEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      runtime.Push(Make(K::Quit));
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetBackground(runtime, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetBackground(runtime, false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // The window's state decides, not the event: opening a window can leave stale
        // hidden/shown pairs in the queue, and those must not pause and resume the game.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetBackground(runtime, (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0);
          // What the window showed may be gone: the next frame is drawn and shown whole.
          if (renderer_) renderer_->Invalidate();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          if (renderer_) renderer_->Invalidate();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ReleaseAll(runtime);
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET:
      if (renderer_) renderer_->ClearCaches();
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        runtime.Push(Make(K::Back));
      else if (auto key = sdl::KeyOf(e.key.keysym, e.key.repeat != 0)) runtime.input().keys.push_back(*key);
      break;
    // With a logical size set, SDL hands mouse positions over in logical units already.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT && !mouseDown_) {
        // A right click is a tap with the second gesture, on the frame that plays it.
        runtime.input().alternateFrame = runtime.frameCount() + 1;
        runtime.Push(Make(K::TouchDown, 0, LogicalToCanvas(float(e.button.x), float(e.button.y))));
        runtime.Push(Make(K::TouchUp, 0, LogicalToCanvas(float(e.button.x), float(e.button.y))));
      }
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (mouseDown_) break;
      mouseDown_ = true;
      mousePos_ = LogicalToCanvas(float(e.button.x), float(e.button.y));
      runtime.Push(Make(K::TouchDown, 0, mousePos_));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mousePos_ = LogicalToCanvas(float(e.motion.x), float(e.motion.y));
      if (mouseDown_) runtime.Push(Make(K::TouchMove, 0, mousePos_));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      mousePos_ = LogicalToCanvas(float(e.button.x), float(e.button.y));
      runtime.Push(Make(K::TouchUp, 0, mousePos_));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = e.wheel.preciseY;
      if (notches == 0) notches = float(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0 && std::isfinite(notches))
        runtime.Push(Make(K::Pinch, 0, mousePos_, std::pow(kWheelStep, std::clamp(notches, -10.f, 10.f))));
      break;
    }
    // SDL's renderer has already mapped finger positions to 0..1 over the letterboxed picture
    // (the bars excluded), so they scale straight to the canvas.
    case SDL_FINGERDOWN: {
      Vec2 pos = LogicalToCanvas(e.tfinger.x * kLogicalW, e.tfinger.y * kLogicalH);
      auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.touchId == e.tfinger.touchId && f.fingerId == e.tfinger.fingerId;
      });
      if (it != fingers_.end()) break;  // a repeated down: the first one stands
      Finger f{e.tfinger.touchId, e.tfinger.fingerId, NewFingerId(), pos};
      fingers_.push_back(f);
      lastMove_ = {};
      runtime.Push(Make(K::TouchDown, f.id, pos));
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 pos = LogicalToCanvas(e.tfinger.x * kLogicalW, e.tfinger.y * kLogicalH);
      auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.touchId == e.tfinger.touchId && f.fingerId == e.tfinger.fingerId;
      });
      if (it == fingers_.end()) break;
      if (e.type == SDL_FINGERMOTION) {
        lastMove_ = {int(it - fingers_.begin()), it->pos, pos};
        it->pos = pos;
        runtime.Push(Make(K::TouchMove, it->id, pos));
      } else {
        runtime.Push(Make(K::TouchUp, it->id, pos));
        fingers_.erase(it);
        lastMove_ = {};
      }
      break;
    }
    case SDL_MULTIGESTURE: {
      // SDL reports the change of the moved finger's distance to the fingers' centre. The same
      // ratio is taken here in canvas units, where a pinch is as wide across as it is high.
      if (lastMove_.finger < 0 || lastMove_.finger >= int(fingers_.size()) || fingers_.size() < 2) break;
      Vec2 after{0, 0};
      for (const Finger& f : fingers_) after += f.pos;
      after = after * (1.f / float(fingers_.size()));
      Vec2 before = after + (lastMove_.from - lastMove_.to) * (1.f / float(fingers_.size()));
      float was = (lastMove_.from - before).Length(), now = (lastMove_.to - after).Length();
      lastMove_ = {};
      if (was < 1.f || now < 1.f) break;  // fingers on top of each other: no usable ratio
      float factor = std::clamp(now / was, 0.5f, 2.f);
      if (factor != 1.f) runtime.Push(Make(K::Pinch, 0, after, factor));
      break;
    }
    default:
      break;
  }
}

bool RunFrame(Window& window, Runtime& runtime, double dt, const std::function<void()>& present) {
  window.PumpEvents(runtime);
  runtime.Frame(dt);
  if (runtime.inBackground() || runtime.quitRequested()) return false;
  present();
  return true;
}

}  // namespace mk::sdl
