#pragma once
// A whole fresh game in a temporary data folder, driven frame by frame without a window.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/state/Automation.h"
#include "game/ui/Game.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/wallclock.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace mk::test {

class GameFixture : public ::testing::Test {
 protected:
  // The data folder of the game; files placed here before Launch() are what a player left.
  std::string DataDir() const { return dir.path() + "/Data"; }
  // The error log of the game so far ("" when nothing was logged).
  std::string LoggedErrors() const {
    const std::string path = DataDir() + "/ErrorLog.log";
    return files::Exists(path) ? ReadAll(path) : "";
  }

  void Launch(const std::string& deviceLanguage = "en") {
    host = std::make_unique<FixedHost>(dir.path(), deviceLanguage);
    runtime = std::make_unique<Runtime>(&clock);
    game = std::make_unique<Game>(*runtime, *host);
    Frames(1);  // every controller starts
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime->Frame(1.0 / 60.0);
      clock.Advance(1.0 / 60.0);
    }
  }
  // A tap at a canvas point, pressed in one frame and released in the next, as a finger does.
  void TapAt(Vec2 p) {
    runtime->Push({InputEvent::Kind::TouchDown, 0, p, 1});
    Frames(1);
    runtime->Push({InputEvent::Kind::TouchUp, 0, p, 1});
    Frames(1);
  }
  // The start tap; a first game opens the help pages, which are closed as a player would.
  void StartPlaying() {
    Tap("ClsBtnClick.PanStartClick");
    if (ClsData::G_LevelMode == 601) Tap("PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006");
  }
  // Taps the first assembler of the floor that lies in the open middle of the screen;
  // its cell index, or -1.
  int SelectAssembler() {
    for (const Factory::ClsCell& c : Factory::instance->LstClsCellInfo) {
      if (c.CellKind != 6) continue;
      auto w = Automation::cellCenter(c.CellRow, c.CellCol);
      if (!w) continue;
      Vec2 p = runtime->scene().camera.WorldToCanvas(*w);
      if (p.x < -380 || p.x > 380 || p.y < -450 || p.y > 550) continue;
      TapAt(p);
      return c.CellIdx;
    }
    ADD_FAILURE() << "no assembler in view";
    return -1;
  }
  void Tap(const std::string& nodeName) {
    Node* n = runtime->scene().FindActive(nodeName);
    ASSERT_NE(n, nullptr) << nodeName;
    Vec2 p = n->WorldPosition();
    runtime->Push({InputEvent::Kind::TouchDown, 0, p, 1});
    Frames(1);
    runtime->Push({InputEvent::Kind::TouchUp, 0, p, 1});
    Frames(1);
  }
  void TearDown() override {
    game.reset();
    runtime.reset();
    ClsData::ResetDefaults();
  }

  TempDir dir;
  ManualClock clock{LocalDateTime::FromFields(2026, 12, 23, 10, 0, 0)};
  std::unique_ptr<FixedHost> host;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<Game> game;
};

}  // namespace mk::test
