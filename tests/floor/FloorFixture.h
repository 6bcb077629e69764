#pragma once
// A floor without the rest of the game: the hub, the catalogs and the floor controller in a
// fresh runtime, saving into a temporary folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/state/Engine.h"
#include "game/catalog/PopupManager.h"
#include "game/floor/Cell.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Factory.h"
#include "game/floor/Item.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/wallclock.h"
#include "support/TempDir.h"

namespace mk::test {

class FloorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ClsData::ResetDefaults();
    ClsDelegateData::ClearAll();
    ClsData::G_RootPAthpersistentDataPath = dir.path();
    // No boosts unless a test turns them on.
    ClsData::G_DoubleAD01TimeRest = 0;
    ClsData::G_DoubleAD02TimeRest = 0;
    ClsData::G_Lang_S.assign(89, std::string());  // the work-cell catalog reads its descriptions
    runtime = std::make_unique<Runtime>(&clock);
    Engine::runtime = runtime.get();
    Node& world = runtime->scene().world();
    hub = &world.AddChild("ClsDelegateData")->Add<ClsDelegateData>();
    popup = &world.AddChild("PopupManager")->Add<PopupManager>();
    popup->InitBaseCell();
    popup->InitItemInfo();
    factory = &world.AddChild("Mekanova")->Add<Factory>();
    factory->InitFactoryListData();
  }
  void TearDown() override {
    runtime.reset();
    Engine::runtime = nullptr;
    ClsDelegateData::ClearAll();
    ClsData::ResetDefaults();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 60.0);
  }
  // One physics step of every item, without the rest of a frame.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) factory->items().Step(Runtime::kFixedStep);
  }

  // A grid of free cells of that size with the current origin table; no cell objects.
  void Grid(int rows, int cols) {
    factory->CellRows = rows;
    factory->CellCols = cols;
    factory->CellStartY = Factory::GridStartY(rows);
    factory->CellStartX = Factory::GridStartX(cols);
    factory->InitCellData();
  }
  Factory::ClsCell& Rec(int row, int col) { return factory->LstClsCellInfo.at(size_t(row * factory->CellCols + col)); }
  void Put(int row, int col, int kind, int arrow1, int out = 0) {
    Factory::ClsCell& c = Rec(row, col);
    c.CellKind = kind;
    c.CellArrow1 = arrow1;
    c.OutPutitem = out;
  }
  Vec2 Centre(int row, int col) const { return factory->CellCenter(row, col); }

  // Cell objects for the records, started as on the first frame.
  void LayOut() {
    factory->InitCell();
    Frames(1);
  }
  Cell* CellAt(int row, int col) {
    Node* base = factory->m_CellBase;
    const int k = row * factory->CellCols + col;
    for (auto& child : base->children()) {
      Cell* c = child->Get<Cell>();
      if (c && !child->destroyed() && c->CellIdx == k) return c;
    }
    return nullptr;
  }

  // Touch down and up at canvas points, each in its own frame, as a finger would.
  void Touch(Vec2 down, Vec2 up) {
    runtime->Push({InputEvent::Kind::TouchDown, 0, down, 1});
    Frames(1);
    runtime->Push({InputEvent::Kind::TouchUp, 0, up, 1});
    Frames(1);
  }
  void TapCell(int row, int col, Vec2 move = {0, 0}) {
    Vec2 p = runtime->scene().camera.WorldToCanvas(Centre(row, col));
    Touch(p, p + move);
  }

  int Spawn(int item, Vec2 at, int cellIdx = 0, int kind = Factory::kInput) {
    size_t before = factory->items().size();
    factory->ItemCreate(cellIdx, item, kind, at.x, at.y);
    return factory->items().size() > before ? int(factory->items().size() - 1) : -1;
  }

  std::vector<std::string> ErrorLog() const {
    const std::string path = Com01::ErrorLogPath();
    return files::Exists(path) ? files::ReadLines(path) : std::vector<std::string>{};
  }
  // Error-log lines that contain `text`.
  int LogCount(const std::string& text) const {
    int n = 0;
    for (const std::string& line : ErrorLog())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  TempDir dir;
  ManualClock clock{LocalDateTime::FromFields(2026, 12, 23, 10, 0, 0)};
  std::unique_ptr<Runtime> runtime;
  ClsDelegateData* hub = nullptr;
  PopupManager* popup = nullptr;
  Factory* factory = nullptr;
};

}  // namespace mk::test
