// Writes a saved game whose open factory is the largest (20 x 33 cells), every cell a belt or an
// assembler in closed loops with an input at the start of each row, as the floor benchmarks
// lay it (bench/ClosedLoops.h): the floor a player who filled it would come back to.
//   mekanova_floor_save DATA_FOLDER
// The saves go to DATA_FOLDER/Data, as the game's --data-dir puts them. tests/web/measure.py
// hands them to the browser page, which no script can fill a floor for in reasonable time.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/ui/Game.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/wallclock.h"

#include "ClosedLoops.h"

using namespace mk;
using namespace mk::closedloops;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mekanova_floor_save DATA_FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir);
  ManualClock clock(LocalDateTime::FromFields(2026, 12, 23, 10, 0, 0));
  Runtime runtime(&clock);
  FixedHost host(dir, "en");
  auto game = std::make_unique<Game>(runtime, host);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      runtime.Frame(1.0 / 60);
      clock.Advance(1.0 / 60);
    }
  };
  frames(1);
  Factory* f = Factory::instance;
  Node* start = runtime.scene().FindActive("ClsBtnClick.PanStartClick");
  if (!f || !start) {
    std::fprintf(stderr, "mekanova_floor_save: the game did not reach its start panel\n");
    return 1;
  }
  LayLoops(*f);
  f->FileFactorySave(kFactory);
  ClsData::G_CurrFactoryIdx = kFactory;
  ClsData::G_FirstGame = false;
  const Vec2 p = start->WorldPosition();
  runtime.Push({InputEvent::Kind::TouchDown, 0, p, 1});
  frames(1);
  runtime.Push({InputEvent::Kind::TouchUp, 0, p, 1});
  frames(60);
  if (f->CellRows != kRows || f->CellCols != kCols) {
    std::fprintf(stderr, "mekanova_floor_save: the largest floor did not open\n");
    return 1;
  }
  // Closing the game saves it as a player's window closing does.
  runtime.Push({InputEvent::Kind::Quit, 0, {}, 1});
  frames(2);
  game.reset();
  return 0;
}
