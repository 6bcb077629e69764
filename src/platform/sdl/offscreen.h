#pragma once
// The scene drawn without a window, by the same renderer code, into an 850 x 1540 picture in
// memory: screenshots of scripted runs, tests and benchmarks. Needs no video driver.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/picture.h"
#include "platform/sdl/scene_renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace mk {
class Runtime;
class Scene;
}  // namespace mk

namespace mk::sdl {

class Offscreen {
 public:
  explicit Offscreen(const PictureRegistry& pictures);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }

  void SetLanguage(int language);
  // Draws the scene into the picture in memory; false when the offscreen target could not be made.
  bool Render(const Scene& scene, const Runtime& runtime);
  // Draws what changed as the window does (from kept layers); false when nothing changed, and
  // the picture in memory is left as it was.
  bool Compose(const Scene& scene, const Runtime& runtime);
  // Draws the scene and writes it as a PNG file.
  bool SavePng(const Scene& scene, const Runtime& runtime, const std::string& path, std::string* error);
  // The pixel at (x, y) of the last drawing (transparent black outside).
  Color PixelAt(int x, int y) const;

  SDL_Surface* surface() const { return surface_; }
  SceneRenderer* renderer() { return renderer_.get(); }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SceneRenderer> renderer_;
  std::string error_;
  int language_ = 0;
};

}  // namespace mk::sdl
