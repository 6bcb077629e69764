#pragma once
// The composition root: builds the scene and creates the controllers in order.

#include "game/ui/ScreenPresenter.h"
#include "platform/host.h"
#include "platform/runtime.h"

namespace mk {

class PictureRegistry;

class Game {
 public:
  // The pictures the game draws with, generated in code; the renderers read them.
  static PictureRegistry& pictures();
  // Paints every picture into `pictures()` once per process. Needs no window and touches
  // nothing else, so the app can run it while the window opens.
  static void RegisterPictures();

  // Resets the shared state, builds the scene into the runtime and creates every controller.
  // The runtime starts them on its first frame.
  Game(Runtime& runtime, Host& host);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

 private:
  Runtime& runtime_;
  // What the rules show and play reaches this game's screen through it.
  ScreenPresenter presenter_;
};

}  // namespace mk
