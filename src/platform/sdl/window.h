#pragma once
// The game's window: a portrait 850 x 1540 canvas scaled to fit the screen (letterboxed when
// the window's shape differs), and the translation of SDL's events into the runtime's input.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/picture.h"
#include "platform/sdl/scene_renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;
union SDL_Event;

namespace mk {
class Runtime;
class Scene;
struct InputEvent;
}  // namespace mk

namespace mk::sdl {

class Window {
 public:
  explicit Window(const PictureRegistry& pictures);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Starts SDL video and events and opens the window; false with the reason on failure.
  bool Open(std::string* error);
  bool isOpen() const { return renderer_ != nullptr; }

  // Hands every pending SDL event to the runtime as input, in canvas units.
  void PumpEvents(Runtime& runtime);
  // Sleeps until an event arrives (or a short while passes), so a minimised game uses no CPU.
  void WaitForEvent();
  // Draws what changed in the scene and shows it; false when nothing changed (then nothing is
  // drawn or shown: the window keeps its picture).
  bool Present(const Scene& scene, const Runtime& runtime);
  // Frames shown since the window opened.
  long presents() const { return presents_; }
  // Valid after a successful Open; throws std::logic_error before.
  SceneRenderer& renderer();

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }
  const std::string& rendererName() const { return rendererName_; }
  // Whether the renderer says presenting waits for the display (the software renderer may
  // say so and not wait).
  bool vsync() const { return vsync_; }

 private:
  void Translate(const SDL_Event& e, Runtime& runtime);
  struct Finger {
    int64_t touchId, fingerId;
    int id;   // the runtime's touch id (1 and up; the mouse is 0)
    Vec2 pos;  // canvas units
  };
  struct LastMove {
    int finger = -1;  // index in fingers_, -1 when none
    Vec2 from, to;
  };
  void ReleaseAll(Runtime& runtime);
  void SetBackground(Runtime& runtime, bool background);
  int NewFingerId() const;

  const PictureRegistry& pictures_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SceneRenderer> renderer_;
  std::string rendererName_;
  bool vsync_ = false;
  bool sdlStarted_ = false;

  bool mouseDown_ = false;
  Vec2 mousePos_;
  std::vector<Finger> fingers_;
  LastMove lastMove_;
  bool background_ = false;
  long presents_ = 0;
  bool software_ = false;
  std::vector<SDL_Rect> rects_;  // the parts of the last frame sent to the screen
};

// One frame of the game in a window: its events, the frame of `dt` seconds, then `present`
// unless the game is in the background or quitting. The desktop loop and the browser's
// animation frames both run it; false when nothing was shown.
bool RunFrame(Window& window, Runtime& runtime, double dt, const std::function<void()>& present);

}  // namespace mk::sdl
