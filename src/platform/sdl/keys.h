#pragma once
// The desktop keys the game answers, from SDL's key codes.

#include <SDL.h>

#include <optional>

#include "platform/input.h"

namespace mk::sdl {

// A held key repeats only where repeating means something: zoom and moving the floor.
inline std::optional<InputState::Key> KeyOf(const SDL_Keysym& k, bool repeat) {
  using K = InputState::Key;
  if (repeat && k.sym != SDLK_LEFT && k.sym != SDLK_RIGHT && k.sym != SDLK_UP && k.sym != SDLK_DOWN &&
      k.sym != SDLK_PLUS && k.sym != SDLK_EQUALS && k.sym != SDLK_KP_PLUS && k.sym != SDLK_MINUS &&
      k.sym != SDLK_KP_MINUS)
    return std::nullopt;
  switch (k.sym) {
    case SDLK_b: return K::Build;
    case SDLK_r: return K::Turn;
    case SDLK_DELETE: return K::Delete;
    case SDLK_f: return K::Factories;
    case SDLK_e: return K::Research;
    case SDLK_i: return K::Info;
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return K::ZoomIn;
    case SDLK_MINUS: case SDLK_KP_MINUS: return K::ZoomOut;
    case SDLK_LEFT: return K::Left;
    case SDLK_RIGHT: return K::Right;
    case SDLK_UP: return K::Up;
    case SDLK_DOWN: return K::Down;
    case SDLK_F12: return K::Screenshot;
    default: return std::nullopt;
  }
}

}  // namespace mk::sdl
