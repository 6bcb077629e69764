// The grid: origin by size, the coordinate lookups and routing answers, the record
// operations and their failure lines, laying out the floor.

#include <cmath>
#include <limits>

#include "floor/FloorFixture.h"
#include "game/state/Automation.h"

namespace mk::test {
namespace {

using GridTest = FloorFixture;

TEST_F(GridTest, OriginCentresTheKnownSizesOnly) {
  struct Case {
    int rows, cols;
    float startX, startY;
  };
  const Case cases[] = {
      {8, 10, -12.15f, 9.45f},   {14, 11, -13.5f, 17.55f},  {15, 16, -20.25f, 18.9f}, {14, 25, -32.4f, 17.55f},
      {15, 33, -43.2f, 18.9f},   {20, 33, -43.2f, 25.65f},  {40, 30, -39.15f, 52.65f},
      {12, 12, -12.15f, 12.15f},  // neither size in the table: not centred
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    EXPECT_NEAR(Factory::GridStartX(c.cols), c.startX, 1e-4);
    EXPECT_NEAR(Factory::GridStartY(c.rows), c.startY, 1e-4);
  }
}

struct RouteCase {
  const char* what;
  int rows, cols;
  int row, col;    // reference cell
  float dx, dy;    // offset from its centre
  int arrow;       // direction of travel
  int realRow, realCol, coreRow, coreCol;
  int result;      // GetItemArrow on the routing layout
};

class GridRouting : public FloorFixture {
 protected:
  void Check(const RouteCase& c) {
    SCOPED_TRACE(c.what);
    // A belt pointing down at (0, 0), an output at (0, 1), a belt pointing left at (2, 2);
    // every other cell free.
    Grid(c.rows, c.cols);
    Put(0, 0, Factory::kBelt, 4);
    Put(0, 1, Factory::kOutput, 0);
    Put(2, 2, Factory::kBelt, 3);
    const Vec2 centre = Centre(c.row, c.col);
    const float x = centre.x + c.dx, y = centre.y + c.dy;
    EXPECT_EQ(factory->GetRowReal(y), c.realRow);
    EXPECT_EQ(factory->GetColReal(x), c.realCol);
    EXPECT_EQ(factory->GetRowCore(y, c.arrow), c.coreRow);
    EXPECT_EQ(factory->GetColCore(x, c.arrow), c.coreCol);
    EXPECT_EQ(factory->GetItemArrow(x, y, 57, c.arrow), c.result);
  }
};

TEST_F(GridRouting, LookupsAndAnswersByPosition) {
  const RouteCase cases[] = {
      {"corner cell centre", 8, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
      {"midway right of a cell: both real windows, the lower column wins", 8, 10, 0, 0, 1.35f, 0, 1, 0, 0, 0, -1, 0},
      {"midway below a cell: the lower row wins", 8, 10, 0, 0, 0, -1.35f, 4, 0, 0, -1, 0, 0},
      {"moving right 1.0 off the row centre: in the core", 8, 10, 0, 0, 0, 1.0f, 1, 0, 0, 0, 0, 4},
      {"moving right 1.2 off the row centre: in no core", 8, 10, 0, 0, 0, 1.2f, 1, 0, 0, -1, 0, 0},
      {"at rest the core is 0.7 both ways: inside", 8, 10, 0, 1, 0.69f, 0, 0, 0, 1, 0, 1, 99},
      {"at rest the core is 0.7 both ways: outside", 8, 10, 0, 1, 0.71f, 0, 0, 0, 1, 0, -1, 0},
      {"moving down the core is 1.2 across", 8, 10, 0, 1, 1.1f, 0, 4, 0, 1, 0, 1, 99},
      {"leaving a belt right, still within its window", 8, 10, 2, 2, 1.355f, 0, 1, 2, 2, 2, -1, 0},
      {"leaving a belt right, 1.36 past: free cell", 8, 10, 2, 2, 1.365f, 0, 1, 2, 3, 2, -1, 8},
      {"leaving a belt left, 1.335 past: still the belt", 8, 10, 2, 2, -1.335f, 0, 3, 2, 2, 2, -1, 0},
      {"leaving a belt left, 1.345 past: free cell", 8, 10, 2, 2, -1.345f, 0, 3, 2, 1, 2, -1, 8},
      {"leaving a belt up, 1.335 past: still the belt", 8, 10, 2, 2, 0, 1.335f, 2, 2, 2, -1, 2, 0},
      {"leaving a belt up, 1.345 past: free cell", 8, 10, 2, 2, 0, 1.345f, 2, 1, 2, -1, 2, 8},
      {"leaving a belt down, 1.355 past: still the belt", 8, 10, 2, 2, 0, -1.355f, 4, 2, 2, -1, 2, 0},
      {"leaving a belt down, 1.365 past: free cell", 8, 10, 2, 2, 0, -1.365f, 4, 3, 2, -1, 2, 8},
      {"in the core of a free cell", 8, 10, 5, 5, 0, 0, 1, 5, 5, 5, 5, 0},
      {"off the left edge", 8, 10, 0, 0, -1.365f, 0, 3, 0, -1, 0, -1, 8},
      {"just inside the left edge", 8, 10, 0, 0, -1.355f, 0, 3, 0, 0, 0, -1, 0},
      {"off the bottom edge", 8, 10, 7, 5, 0, -1.365f, 4, -1, 5, -1, 5, 8},
      {"12 x 12 is laid out from the default origin", 12, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
      {"last cell of 20 x 33", 20, 33, 19, 32, 0, 0, 1, 19, 32, 19, 32, 0},
      {"past the last cell of 20 x 33", 20, 33, 19, 32, 1.365f, 0, 1, 19, -1, 19, -1, 8},
      {"14 x 11, cell (7, 3)", 14, 11, 7, 3, 0.5f, -0.5f, 0, 7, 3, 7, 3, 0},
  };
  for (const RouteCase& c : cases) Check(c);
}

TEST_F(GridTest, CornerOf8x10IsWhereTheTableSays) {
  Grid(8, 10);
  EXPECT_NEAR(Centre(0, 0).x, -12.15f, 1e-5);
  EXPECT_NEAR(Centre(0, 0).y, 9.45f, 1e-5);
  EXPECT_NEAR(Centre(7, 9).x, 12.15f, 1e-4);
  EXPECT_NEAR(Centre(7, 9).y, -9.45f, 1e-4);
}

TEST_F(GridTest, RoutingWithMissingRecordsFailsSoftly) {
  Grid(8, 10);
  factory->LstClsCellInfo.resize(10);  // a short file: rows 1 and below have no records
  EXPECT_EQ(factory->GetItemArrow(Centre(3, 3).x, Centre(3, 3).y, 1, 0), -1);
  EXPECT_EQ(factory->GetItemArrow(Centre(0, 3).x, Centre(0, 3).y, 1, 0), 0);
}

// The step's O(1) lookups must answer exactly as the scans for every coordinate, the overlaps
// of neighbouring windows and the very window edges included.
TEST_F(GridTest, FastLookupsAgreeWithTheScans) {
  const int sizes[][2] = {{8, 10}, {14, 11}, {15, 16}, {14, 25}, {15, 33}, {20, 33}, {12, 12}, {9, 13}};
  const float halves[] = {1.36f, 1.2f, 0.7f};
  for (auto [rows, cols] : sizes) {
    SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
    Grid(rows, cols);
    factory->EnsureGrid();
    auto scanRow = [&](float y, float half) {
      return half == 1.36f ? factory->GetRowReal(y) : factory->GetRowCore(y, half == 1.2f ? 1 : 0);
    };
    auto scanCol = [&](float x, float half) {
      return half == 1.36f ? factory->GetColReal(x) : factory->GetColCore(x, half == 1.2f ? 2 : 0);
    };
    std::vector<float> ys, xs;
    const double lowY = factory->CellStartY - 2.7 * rows - 4, highY = factory->CellStartY + 4;
    for (double v = lowY; v <= highY; v += 0.0007) ys.push_back(float(v));
    const double lowX = factory->CellStartX - 4, highX = factory->CellStartX + 2.7 * cols + 4;
    for (double v = lowX; v <= highX; v += 0.0007) xs.push_back(float(v));
    // Window edges exactly, and one float step either side.
    for (float half : halves) {
      for (int r = 0; r < rows; ++r) {
        const float c = factory->CellStartY - factory->CellHeight * float(r);
        for (float e : {c - half, c + half}) {
          ys.push_back(e);
          ys.push_back(std::nextafter(e, 1e9f));
          ys.push_back(std::nextafter(e, -1e9f));
        }
      }
      for (int k = 0; k < cols; ++k) {
        const float c = factory->CellStartX + factory->CellWidth * float(k);
        for (float e : {c - half, c + half}) {
          xs.push_back(e);
          xs.push_back(std::nextafter(e, 1e9f));
          xs.push_back(std::nextafter(e, -1e9f));
        }
      }
    }
    for (float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity(), 1e30f, -1e30f}) {
      ys.push_back(odd);
      xs.push_back(odd);
    }
    int mismatches = 0;
    for (float half : halves) {
      for (float y : ys)
        if (factory->RowFast(y, half) != scanRow(y, half) && ++mismatches < 5)
          ADD_FAILURE() << "row at y=" << y << " half " << half;
      for (float x : xs)
        if (factory->ColFast(x, half) != scanCol(x, half) && ++mismatches < 5)
          ADD_FAILURE() << "column at x=" << x << " half " << half;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(GridTest, RecordOperationsAndTheirFailureLines) {
  Grid(8, 10);
  Factory::ClsCell& c = Rec(2, 3);
  c.Sitem01 = 57;
  c.Sitem01Count = 2;
  c.Pitem02 = 7;
  c.InPutitem = 3;
  const int k = 2 * 10 + 3;

  factory->SetCellInfo2(k, 6, 84, 1, 2, 3, 4, 5);
  EXPECT_EQ(c.CellKind, 6);
  EXPECT_EQ(c.OutPutitem, 84);
  EXPECT_EQ(c.CellArrow1 * 100 + c.CellArrow2 * 10 + c.CellArrow3, 123);
  EXPECT_EQ(c.CellArrow2Item, 4);
  EXPECT_EQ(c.CellArrow3Item, 5);
  factory->SetCellInfo3(k, 6, 88);
  EXPECT_EQ(c.OutPutitem, 88);
  factory->SetCellInfoArrow3(k, 4, 1, 3);
  EXPECT_EQ(c.CellArrow1 * 100 + c.CellArrow2 * 10 + c.CellArrow3, 413);
  // Only clearing a cell empties its storage.
  EXPECT_EQ(c.Sitem01, 57);
  EXPECT_EQ(c.Sitem01Count, 2);
  factory->SetCellInfoInit(k);
  EXPECT_EQ(c.CellKind, 1);
  EXPECT_EQ(c.OutPutitem + c.InPutitem + c.CellArrow1 + c.CellArrow2 + c.CellArrow3 + c.CellArrow2Item +
                c.CellArrow3Item + c.Pitem02 + c.Sitem01 + c.Sitem01Count,
            0);

  // Bad indices are caught and logged by each operation.
  factory->SetCellInfoInit(500);
  factory->SetCellInfo2(-1, 2, 1, 1, 0, 0, 0, 0);
  factory->SetCellInfoArrow3(80, 1, 1, 1);
  factory->SetCellInfo3(9999, 6, 1);
  EXPECT_EQ(LogCount("Factory::SetCellInfoInit Error="), 1);
  EXPECT_EQ(LogCount("Factory::SetCellInfo2 Error="), 1);
  EXPECT_EQ(LogCount("Factory::SetCellInfoArrow3 Error="), 1);
  EXPECT_EQ(LogCount("Factory::SetCellInfo3 Error="), 1);

  // These two leave the failure to their callers, safely.
  EXPECT_THROW(factory->GetcellKind(80), std::out_of_range);
  ClsData::G_CurrCellIdx = -1;
  EXPECT_THROW(factory->GetCellKind6OutItem(), std::out_of_range);
  ClsData::G_CurrCellIdx = k;
  factory->SetCellInfo2(k, 6, 84, 1, 0, 0, 0, 0);
  EXPECT_EQ(factory->GetCellKind6OutItem(), 84);
  factory->SetCellInfo2(k, 2, 84, 1, 0, 0, 0, 0);
  EXPECT_EQ(factory->GetCellKind6OutItem(), 0);
}

TEST_F(GridTest, FreshRecordsGoRowByRow) {
  Grid(3, 4);
  ASSERT_EQ(factory->LstClsCellInfo.size(), 12u);
  for (int k = 0; k < 12; ++k) {
    const Factory::ClsCell& c = factory->LstClsCellInfo[size_t(k)];
    EXPECT_EQ(c.CellIdx, k);
    EXPECT_EQ(c.CellRow, k / 4);
    EXPECT_EQ(c.CellCol, k % 4);
    EXPECT_EQ(c.CellKind, 1);
    EXPECT_EQ(c.name, "Cell000");
  }
}

TEST_F(GridTest, LayingOutMakesOneNamedCellPerRecord) {
  ClsData::G_CurrFactoryIdx = 0;
  Grid(8, 10);
  Factory::ClsCell& c = Rec(2, 0);
  c.CellKind = 2;
  c.CellArrow1 = 1;
  c.OutPutitem = 3;
  c.CellArrow3Item = 5;
  LayOut();
  EXPECT_EQ(factory->m_CellBase->children().size(), 80u);
  Node* obj = factory->m_CellBase->children()[20].get();
  EXPECT_EQ(obj->name, "00020020100000300000005");
  EXPECT_TRUE(obj->active);
  EXPECT_NEAR(obj->WorldPosition().x, Centre(2, 0).x, 1e-4);
  EXPECT_NEAR(obj->WorldPosition().y, Centre(2, 0).y, 1e-4);
  // The background of factory 0 with its scale.
  EXPECT_EQ(factory->TrnsCellBG->Get<Sprite>()->picture, "bg.0");
  EXPECT_NEAR(factory->TrnsCellBG->scale.x, 4.71f, 1e-6);
  EXPECT_NEAR(factory->TrnsCellBG->scale.y, 4.84f, 1e-6);
}

TEST_F(GridTest, BackgroundCoversEveryFactoryGrid) {
  for (const Factory::ClsFactory& f : factory->LstFactoryInfo) {
    const Vec2 s = Factory::BackgroundScale(f.idx);
    EXPECT_GE(Factory::kBackgroundSize.x * s.x, 2.7f * float(f.cols)) << f.idx;
    EXPECT_GE(Factory::kBackgroundSize.y * s.y, 2.7f * float(f.rows)) << f.idx;
  }
  EXPECT_EQ(Factory::BackgroundScale(9), Factory::BackgroundScale(0));
}

TEST_F(GridTest, ShortRecordListBuildsAsFarAsItGoes) {
  // 80 records (factory 0's layout) for a factory of 14 x 11 cells.
  factory->FileFactoryLoadInit00();
  factory->CellRows = 14;
  factory->CellCols = 11;
  LayOut();
  EXPECT_EQ(factory->m_CellBase->children().size(), 80u);
  EXPECT_EQ(LogCount("Factory::InitCell Error="), 1);
  // The 80th cell is row 7, column 2.
  Node* last = factory->m_CellBase->children().back().get();
  EXPECT_NEAR(last->WorldPosition().x, Centre(7, 2).x, 1e-4);
  EXPECT_NEAR(last->WorldPosition().y, Centre(7, 2).y, 1e-4);
}

TEST_F(GridTest, EnteringFactoriesWithoutFiles) {
  // Factory 0 starts from the built-in layout and writes its file at once.
  ClsData::G_CurrFactoryIdx = 0;
  factory->FactorySet(0);
  EXPECT_EQ(factory->LstClsCellInfo.size(), 80u);
  EXPECT_EQ(factory->GetcellKind(23), 6);
  EXPECT_TRUE(files::Exists(Factory::CellFilePath(0)));
  Frames(1);
  EXPECT_EQ(factory->m_CellBase->children().size(), 80u);

  // Any other factory gets free cells and no file until the next save.
  ClsDelegateData::instance->RunCellClearsetting();
  Frames(1);
  ClsData::G_CurrFactoryIdx = 2;
  factory->FactorySet(2);
  EXPECT_EQ(factory->LstClsCellInfo.size(), 15u * 16u);
  for (const Factory::ClsCell& c : factory->LstClsCellInfo) ASSERT_EQ(c.CellKind, 1);
  EXPECT_FALSE(files::Exists(Factory::CellFilePath(2)));
  Frames(1);
  EXPECT_EQ(factory->m_CellBase->children().size(), 15u * 16u);
  EXPECT_EQ(factory->TrnsCellBG->Get<Sprite>()->picture, "bg.2");

  // An index outside the factory list is caught.
  factory->FactorySet(6);
  EXPECT_EQ(LogCount("Factory::FactorySet Error="), 1);
}

TEST_F(GridTest, RestartRebuildsFactoryZeroFromTheBuiltInLayout) {
  ClsData::G_CurrFactoryIdx = 0;
  factory->FactorySet(0);
  Frames(1);
  factory->SetCellInfoInit(23);
  factory->FileFactorySave(0);
  factory->LstFactoryInfo[0].playTime = 50;
  factory->LstFactoryInfo[3].playTime = 7;
  factory->FactoryReset();
  for (const Factory::ClsFactory& f : factory->LstFactoryInfo) EXPECT_EQ(f.playTime, 0);
  ClsDelegateData::instance->RunCellClearsetting();
  Frames(1);
  factory->FactorySetRestart(0);
  EXPECT_EQ(factory->GetcellKind(23), 6);
  Frames(1);
  EXPECT_EQ(factory->m_CellBase->children().size(), 80u);
  ASSERT_TRUE(factory->FileFactoryLoad(0));
  EXPECT_EQ(factory->GetcellKind(23), 6);
}

TEST_F(GridTest, InitialFactoryListByLanguage) {
  ClsData::G_LangSelect = 2;
  factory->FactoryStart();
  ASSERT_EQ(factory->LstFactoryInfo.size(), 6u);
  const Factory::ClsFactory& f4 = factory->LstFactoryInfo[4];
  EXPECT_EQ(f4.name, "自動車");
  EXPECT_EQ(f4.rows, 15);
  EXPECT_EQ(f4.cols, 33);
  EXPECT_EQ(f4.rTime, 54000.f);
  EXPECT_EQ(f4.restTime, 54000.f);
  EXPECT_EQ(f4.rPrice, Decimal(std::int64_t{2000000000}));
  EXPECT_EQ(f4.state, 0);
  EXPECT_EQ(factory->LstFactoryInfo[0].state, 3);
  EXPECT_EQ(factory->LstFactoryInfo[5].rPrice, Decimal(std::int64_t{20000000000}));
  ClsData::G_LangSelect = 7;
  factory->FactoryStart();
  EXPECT_EQ(factory->LstFactoryInfo[1].name, "BICYCLE");
}

TEST_F(GridTest, CameraInitAndCellCentresForScripts) {
  runtime->scene().camera.position = {5, 5};
  runtime->scene().camera.orthographicSize = 30;
  factory->CameraInit();
  EXPECT_EQ(runtime->scene().camera.orthographicSize, 12.f);
  EXPECT_EQ(runtime->scene().camera.position, Vec2(0, 0));

  ASSERT_TRUE(Automation::cellCenter);
  EXPECT_FALSE(Automation::cellCenter(0, 0).has_value());  // no floor laid out yet
  ClsData::G_CurrFactoryIdx = 0;
  factory->FactorySet(0);
  Frames(1);
  auto p = Automation::cellCenter(7, 9);
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, 12.15f, 1e-4);
  EXPECT_NEAR(p->y, -9.45f, 1e-4);
  EXPECT_FALSE(Automation::cellCenter(8, 0).has_value());
  EXPECT_FALSE(Automation::cellCenter(0, 10).has_value());
  EXPECT_FALSE(Automation::cellCenter(-1, 0).has_value());
  ClsDelegateData::instance->RunCellClearsetting();
  Frames(1);
  EXPECT_FALSE(Automation::cellCenter(0, 0).has_value());
}

}  // namespace
}  // namespace mk::test
