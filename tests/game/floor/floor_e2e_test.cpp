// A whole game: the first factory's built-in chain earns from motors, and its floor survives a
// quit and a new launch through the cell file.

#include <algorithm>
#include <string>
#include <vector>

#include "game/state/StateDump.h"
#include "game/floor/Factory.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class FloorE2E : public GameFixture {
 protected:
  void StartPlaying() {
    Launch();
    Tap("ClsBtnClick.PanStartClick");
  }
  // Items over belt cells.
  static int ItemsOnBelts(Factory& f) {
    int n = 0;
    for (size_t i = 0; i < f.items().size(); ++i) {
      const int r = f.GetRowReal(f.items().at(i).y), c = f.GetColReal(f.items().at(i).x);
      if (r >= 0 && c >= 0 && f.GetcellKind(r * f.CellCols + c) == Factory::kBelt) ++n;
    }
    return n;
  }
};

TEST_F(FloorE2E, FirstFactoryEarnsFromMotorsAndKeepsItsFloor) {
  StartPlaying();
  ASSERT_NE(Factory::instance, nullptr);
  ASSERT_NE(runtime->scene().Find("Mekanova"), nullptr) << "the floor is not in the scene (BuildFloor)";
  // All inputs release in step, so items ride in bursts: watch the last release period.
  Frames(293 * 60);
  int onBelts = 0;
  for (int i = 0; i < 7 * 60; ++i) {
    Frames(1);
    onBelts = std::max(onBelts, ItemsOnBelts(*Factory::instance));
  }
  EXPECT_GT(onBelts, 0);

  const std::string json = StateDump::Json();
  // Only motors (200 each, twice that while double income runs) reach the output.
  const Decimal earned = ClsData::G_Money - Decimal(100000);
  EXPECT_GT(earned, Decimal(0)) << json.substr(0, 400);
  EXPECT_EQ(earned % Decimal(200), Decimal(0)) << earned;
  EXPECT_NE(json.find("\"ItemsOnFloor\": "), std::string::npos);
  const std::optional<std::vector<std::string>> file = SaveFile::Read(DataDir() + savefile::CellFile(0));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->size(), 80u);

  // Quit, then launch again from the same folder.
  std::vector<std::string> before;
  for (size_t i = 0; i < Factory::instance->LstClsCellInfo.size(); ++i)
    before.push_back(Factory::CellLine(Factory::instance->LstClsCellInfo[i], int(i)));
  runtime->Push({InputEvent::Kind::Quit, 0, {}, 1});
  Frames(1);
  game.reset();
  runtime.reset();
  StartPlaying();
  ASSERT_NE(Factory::instance, nullptr);
  ASSERT_EQ(Factory::instance->LstClsCellInfo.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(Factory::CellLine(Factory::instance->LstClsCellInfo[i], int(i)), before[i]) << "record " << i;
}

}  // namespace
}  // namespace mk::test
