/*
 * Draws scenes through a SceneRenderer on top of an SDL software renderer whose target is a 32-bit
 * surface in memory. Construction stops at the first failure, leaving the scene renderer null and
 * a message in error_, and drawing calls then return false. Render and Compose flush before
 * returning true, so the surface can be read or saved straight after.
 */
#include "platform/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

namespace mk::sdl {

Offscreen::Offscreen(const PictureRegistry& pictures) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, 850, 1540, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    error_ = std::string("cannot make the offscreen picture: ") + SDL_GetError();
    return;
  }
  // Draws into surface_ without owning it, so the destructor frees the surface last.
  sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdlRenderer_) {
    error_ = std::string("cannot make the software renderer: ") + SDL_GetError();
    return;
  }
  renderer_ = std::make_unique<SceneRenderer>(sdlRenderer_, pictures);
}

Offscreen::~Offscreen() {
  renderer_.reset();  // its textures belong to the SDL renderer
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::SetLanguage(int language) {
  language_ = language;
  if (renderer_) renderer_->SetLanguage(language);
}

bool Offscreen::Render(const Scene& scene, const Runtime& runtime) {
  if (!renderer_) return false;
  renderer_->Draw(scene, runtime);
  // The software renderer queues commands; this runs them into the surface.
  SDL_RenderFlush(sdlRenderer_);
  return true;
}

bool Offscreen::Compose(const Scene& scene, const Runtime& runtime) {
  // False means either no renderer or nothing new to draw; ok() tells the two apart.
  if (!renderer_ || !renderer_->Compose(scene, runtime)) return false;
  SDL_RenderFlush(sdlRenderer_);
  return true;
}

bool Offscreen::SavePng(const Scene& scene, const Runtime& runtime, const std::string& path, std::string* error) {
  if (!Render(scene, runtime)) {
    if (error) *error = error_.empty() ? "no offscreen renderer" : error_;
    return false;
  }
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    if (error) *error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

Color Offscreen::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  // Rows lie pitch bytes apart, so the step is taken in bytes before the cast: with a pitch of
  // 3400, pixel (2, 1) starts at byte 3408.
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
  uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  Color c;
  SDL_GetRGBA(p, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace mk::sdl
