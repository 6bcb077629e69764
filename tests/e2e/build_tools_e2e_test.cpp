// Building faster through the game binary: a line laid in one stroke, the direction chosen
// before placing, turning the other way with a long press, and the desktop keys.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

// The first floor, its help pages closed: row 4 (cells 43-46) and row 5 (53-56) are free
// floor, cell centres 208 canvas units apart, columns 3-6 at x = -312, -104, 104, 312.
const char* kStart =
    "tap ClsBtnClick.PanStartClick\nwait 0.5\n"
    "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\n";

// dump stays null when there is no dump text and is a discarded value when the text does not
// parse, so the tests assert the exit code before they read it.
struct Played {
  RunResult run;
  nlohmann::json dump;
};

Played Play(const TempDir& dir, const std::string& body) {
  const std::string d = dir.path();
  std::ofstream(d + "/play.txt") << kStart << body << "dump " << d << "/out.json\nquit\n";
  Played p;
  p.run = RunGame("--headless --data-dir " + d + " --system-lang en --clock \"2026-12-23 10:00:00\" --script " + d +
                  "/play.txt");
  const std::string text = ReadAll(d + "/out.json");
  if (!text.empty()) p.dump = nlohmann::json::parse(text, nullptr, false);
  return p;
}

// Kind and main arrow of each floor cell that is not free floor or empty, by cell index.
std::map<int, std::pair<int, int>> Built(const nlohmann::json& dump, int from, int to) {
  std::map<int, std::pair<int, int>> out;
  for (const auto& c : dump["LstClsCellInfo"]) {
    const int idx = c["CellIdx"].get<int>();
    // Kinds 0 and 1 are left out. Both bounds are included, so 40 and 59 cover rows 4 and 5.
    if (idx >= from && idx <= to && c["CellKind"].get<int>() > 1)
      out[idx] = {c["CellKind"].get<int>(), c["CellArrow1"].get<int>()};
  }
  return out;
}

std::string Money(const nlohmann::json& dump) { return dump["ClsData"]["G_Money"].get<std::string>(); }

// Arrows: 1 right, 2 up, 3 left, 4 down.
TEST(BuildToolsE2E, AStrokeOverSixFreeCellsBuildsSixBeltsThatFollowIt) {
  TempDir dir;
  // Holding the finger still for 0.4 s makes the drag a stroke; the quick drag in the next test
  // has no such wait and moves the floor instead.
  Played p = Play(dir,
                  "tap ClsBtnClick.PopupBaseCellList\ntap BaseCell.btnClick.4\n"
                  "press -312 -104\nwait 0.4\n"
                  "move -200 -104\nmove 104 -104\nmove 312 -104\n"  // 44 skipped by the finger: filled in
                  "move 312 -312\nmove 104 -312\nrelease\n"
                  "tap ClsBtnClick.PopupBaseCellOK\nwait 0.3\n");
  ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
  // Each belt points at the next cell of the stroke: 43 to 45 right, 46 at the corner down to 56,
  // and 56 left to 55. The last one, 55, has no next cell and keeps the direction it was entered
  // with.
  const std::map<int, std::pair<int, int>> want = {
      {43, {4, 1}}, {44, {4, 1}}, {45, {4, 1}}, {46, {4, 4}}, {56, {4, 3}}, {55, {4, 3}}};
  EXPECT_EQ(Built(p.dump, 40, 59), want);
  EXPECT_EQ(Money(p.dump), "94000") << "six belts at 1,000 each";
}

TEST(BuildToolsE2E, AQuickDragMovesTheFloorAndMarksNothing) {
  TempDir dir;
  Played p = Play(dir,
                  "tap ClsBtnClick.PopupBaseCellList\ntap BaseCell.btnClick.4\n"
                  "press -312 -104\nmove -312 -50\nmove -312 50\nmove -312 150\nrelease\n"
                  "tap ClsBtnClick.PopupBaseCellOK\nwait 0.3\n");
  ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
  EXPECT_TRUE(Built(p.dump, 40, 59).empty()) << "no cell of the rows the finger crossed was built";
  EXPECT_EQ(Money(p.dump), "100000");
  EXPECT_TRUE(p.dump["ClsData"]["DicBuildCell"].empty()) << p.dump["ClsData"]["DicBuildCell"];
  // The finger goes from y -104 up to 150 and the camera moves against it, so its y falls below 0.
  EXPECT_LT(p.dump["Camera"]["y"].get<double>(), -0.5) << "the floor followed the finger up";
}

// The number after Choose is not the arrow value. It counts quarter turns from down, so the arrow
// is 4 less the number: 0 gives 4 down, 2 gives 2 up, 3 gives 1 right.
TEST(BuildToolsE2E, TheChosenDirectionTurnsEachNewCell) {
  TempDir dir;
  Played p = Play(dir,
                  "tap ClsBtnClick.PopupBaseCellList\ntap BuildDirection.Choose.3\ntap BaseCell.btnClick.4\n"
                  "tap-cell 4 5\ntap ClsBtnClick.PopupBaseCellOK\n"
                  "tap ClsBtnClick.PopupBaseCellList\ntap BuildDirection.Choose.2\ntap BaseCell.btnClick.4\n"
                  "tap-cell 4 6\ntap ClsBtnClick.PopupBaseCellOK\n"
                  // The choice is kept: the next belt faces up as well.
                  "tap ClsBtnClick.PopupBaseCellList\ntap BaseCell.btnClick.4\n"
                  "tap-cell 5 6\ntap ClsBtnClick.PopupBaseCellOK\n"
                  "tap ClsBtnClick.PopupBaseCellList\ntap BuildDirection.Choose.0\ntap BaseCell.btnClick.4\n"
                  "tap-cell 5 5\ntap ClsBtnClick.PopupBaseCellOK\nwait 0.3\n");
  ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
  const std::map<int, std::pair<int, int>> want = {{45, {4, 1}}, {46, {4, 2}}, {56, {4, 2}}, {55, {4, 4}}};
  EXPECT_EQ(Built(p.dump, 40, 59), want);
}

// Without a chosen direction a new belt faces down, arrow 4. A tap turns cell 45 to 3, left; a
// press held for 0.6 s turns cell 46, at x = 312, to 1, right.
TEST(BuildToolsE2E, ALongPressInTurnModeTurnsTheOtherWay) {
  TempDir dir;
  Played p = Play(dir,
                  "tap ClsBtnClick.PopupBaseCellList\ntap BaseCell.btnClick.4\n"
                  "tap-cell 4 5\ntap-cell 4 6\ntap ClsBtnClick.PopupBaseCellOK\n"
                  "tap ClsBtnClick.Popuppan02040002Click\n"
                  "tap-cell 4 5\n"                          // a tap: down becomes left
                  "press 312 -104\nwait 0.6\nrelease\n"     // a long press: down becomes right
                  "tap ClsBtnClick.Popuppan02040002CancelClick\nwait 0.3\n");
  ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
  const std::map<int, std::pair<int, int>> want = {{45, {4, 3}}, {46, {4, 1}}};
  EXPECT_EQ(Built(p.dump, 40, 59), want);
}

TEST(BuildToolsE2E, KeysOpenTheModesAndMoveTheFloor) {
  TempDir dir;
  Played p = Play(dir,
                  "key b\ntap BaseCell.btnClick.4\ntap-cell 4 5\ntap ClsBtnClick.PopupBaseCellOK\n"
                  "key right\nkey right\nkey up\nkey plus\nwait 0.2\n");
  ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
  EXPECT_EQ(Built(p.dump, 40, 59), (std::map<int, std::pair<int, int>>{{45, {4, 4}}})) << "B opened the build list";
  // A cell is 2.7 world units wide, so one press moves the camera by 1.35: twice right gives 2.7,
  // once up gives 1.35.
  EXPECT_NEAR(p.dump["Camera"]["x"].get<double>(), 2.7, 0.01) << "two arrow presses of half a cell";
  EXPECT_NEAR(p.dump["Camera"]["y"].get<double>(), 1.35, 0.01);
  EXPECT_LT(p.dump["Camera"]["size"].get<double>(), 12.0) << "+ zoomed in";
}

TEST(BuildToolsE2E, F12SavesAScreenshotIntoTheDataFolderAndLogsItsName) {
  TempDir dir;
  Played p = Play(dir, "key f12\n");
  ASSERT_EQ(p.run.exitCode, 0) << p.run.output;
  // The digits are the time Play passes as the clock, from year to second without separators.
  const std::string shot = dir.path() + "/Data/screenshot-20261223100000.png";
  std::ifstream f(shot, std::ios::binary);
  char sig[8] = {};
  ASSERT_TRUE(f.read(sig, 8)) << shot;
  // The letters stand at bytes 1 to 3 of the signature, after a first byte that is no letter.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_NE(ReadAll(dir.path() + "/Data/ErrorLog.log").find("screenshot-20261223100000.png"), std::string::npos);
}

TEST(BuildToolsE2E, ScriptFingerCommandsNeedAPressHeld) {
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {"move 0 0\n", "play.txt:4: no press is held (press first)"},
      {"release\n", "play.txt:4: no press is held (press first)"},
      {"press 0 0\npress 0 0\n", "play.txt:5: a press is already held (release it first)"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Played p = Play(dir, c.body);
    EXPECT_EQ(p.run.exitCode, 2) << c.body;
    EXPECT_NE(p.run.output.find(c.error), std::string::npos) << p.run.output;
  }
}

}  // namespace
}  // namespace mk::test
