// The bottom menu played by taps: delete and rotate modes on the first factory's floor, the
// factory list and research panels, and the menu standing still while the sale popup is open.

#include <stdexcept>
#include <string>
#include <vector>

#include "game/state/Automation.h"
#include "game/ui/Game.h"
#include "game/floor/Cell.h"
#include "game/floor/Factory.h"
#include "game/ui/Screen.h"
#include "platform/picture.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// Plays the bottom menu by taps on its buttons and on floor cells, then reads the result from
// ClsData, the factory's cell records and the screen nodes. Delete and rotate are modes of the
// floor: opening one sets a game mode and a level and hides the menu, cell taps then act on belts,
// and OK or cancel brings back game mode 0, level 100 and the menu. The factory list and research
// are panels that slide in and out instead. SetUp must reach level 100 first.
class BottomMenu : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    Tap("ClsBtnClick.PanStartClick");
    // A first start opens the help pages; close them as the player would.
    if (ClsData::G_LevelMode == 601) Tap("PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006");
    // A fatal failure in SetUp keeps the test body from running, so the bodies may use the factory
    // without checking it again.
    ASSERT_EQ(ClsData::G_LevelMode, 100);
    ASSERT_NE(Factory::instance, nullptr);
  }
  // Throws on an unknown name, so the returned reference is always valid and callers need no null
  // check.
  Node& N(const std::string& name) {
    Node* n = runtime->scene().canvas().FindChild(name);
    if (!n) throw std::runtime_error("no screen object " + name);
    return *n;
  }
  // The at() call turns an index outside the floor, a negative one included, into an exception.
  Factory::ClsCell& Record(int idx) { return Factory::instance->LstClsCellInfo.at(size_t(idx)); }

  // Cells of a kind whose centre shows on screen between the top bar and the mode bars.
  std::vector<int> VisibleCells(int kind) {
    std::vector<int> out;
    Factory& f = *Factory::instance;
    for (int r = 0; r < f.CellRows; ++r)
      for (int c = 0; c < f.CellCols; ++c) {
        // Cells are numbered row by row, so row 2, column 6 is 2 * CellCols + 6. TapCell undoes
        // this with a division and a remainder.
        const int idx = r * f.CellCols + c;
        if (f.GetcellKind(idx) != kind) continue;
        const std::optional<Vec2> w = Automation::cellCenter(r, c);
        // A cell without a centre cannot be tapped, so it is left out.
        if (!w) continue;
        const Vec2 p = runtime->scene().camera.WorldToCanvas(*w);
        // The bounds keep later taps off the bars at the top and bottom, which would take the
        // touch instead of the floor.
        if (p.x > -380 && p.x < 380 && p.y > -440 && p.y < 600) out.push_back(idx);
      }
    return out;
  }
  // A finger on the floor cell, as a player taps it.
  void TapCell(int idx) {
    Factory& f = *Factory::instance;
    const std::optional<Vec2> w = Automation::cellCenter(idx / f.CellCols, idx % f.CellCols);
    ASSERT_TRUE(w.has_value()) << idx;
    const Vec2 p = runtime->scene().camera.WorldToCanvas(*w);
    // Down and up are sent at the same point in separate frames, so the floor sees a press and
    // then a release, not a drag.
    runtime->Push({InputEvent::Kind::TouchDown, 0, p, 1});
    Frames(1);
    runtime->Push({InputEvent::Kind::TouchUp, 0, p, 1});
    Frames(1);
  }
  bool MenuShown() { return N("pan020400").active && N("Pan0204Line").active; }
};

TEST_F(BottomMenu, DeleteModeRefundsThreeBeltsOnOkAndNothingOnCancel) {
  for (bool confirm : {false, true}) {  // cancel first: it leaves the belts for the OK
    SCOPED_TRACE(confirm ? "OK" : "cancel");
    const std::vector<int> belts = VisibleCells(Factory::kBelt);
    ASSERT_GE(belts.size(), 3u) << "the first factory shows three belts";
    // Copied out because the belts are looked for again each round, while the marks must stay the
    // same through the taps and the final check.
    const std::vector<int> marked(belts.begin(), belts.begin() + 3);
    const Decimal before = ClsData::G_Money;

    Tap("ClsBtnClick.Popuppan02040003Click");
    EXPECT_EQ(ClsData::G_GameMode, 2);
    EXPECT_EQ(ClsData::G_LevelMode, 400);
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(N("pan02040003").active);
    EXPECT_EQ(N("Text02040003Price").Get<Text>()->text, "0");
    for (int idx : marked) TapCell(idx);
    // Three belts of 1,000 each give back seven tenths of their price.
    EXPECT_EQ(ClsData::G_TmpDecimal, Decimal(2100));
    EXPECT_EQ(ClsData::DicDeleteCell.size(), 3u);

    Tap(confirm ? "ClsBtnClick.Popuppan02040003OKClick" : "ClsBtnClick.Popuppan02040003CancelClick");
    // Marking alone moves no money; the refund is paid only by OK.
    EXPECT_EQ(ClsData::G_Money, confirm ? before + Decimal(2100) : before);
    // Kind 1 is a free cell and 4 a belt, so OK clears the three cells and cancel leaves them as
    // they were.
    for (int idx : marked) EXPECT_EQ(Factory::instance->GetcellKind(idx), confirm ? 1 : 4) << idx;
    EXPECT_TRUE(ClsData::DicDeleteCell.empty());
    EXPECT_EQ(ClsData::G_GameMode, 0);
    EXPECT_EQ(ClsData::G_LevelMode, 100);
    EXPECT_FALSE(N("pan02040003").active);
    EXPECT_TRUE(MenuShown());
    if (confirm) {
      EXPECT_EQ(ClsData::G_TmpDecimal, Decimal(0));
    }
  }
}

TEST_F(BottomMenu, RotateModeTurnsTheTappedBeltUntilDone) {
  const std::vector<int> belts = VisibleCells(Factory::kBelt);
  ASSERT_FALSE(belts.empty());
  const int belt = belts.front();
  // The starting direction is read from the floor, and the expected ones are worked out with
  // NextArrow, so the test holds whichever way the belt points.
  const int arrow = Record(belt).CellArrow1;

  Tap("ClsBtnClick.Popuppan02040002Click");
  EXPECT_EQ(ClsData::G_GameMode, 1);
  EXPECT_EQ(ClsData::G_LevelMode, 300);
  EXPECT_FALSE(MenuShown());
  EXPECT_TRUE(N("pan02040002").active);
  TapCell(belt);
  EXPECT_EQ(Record(belt).CellArrow1, Cell::NextArrow(arrow));
  TapCell(belt);
  EXPECT_EQ(Record(belt).CellArrow1, Cell::NextArrow(Cell::NextArrow(arrow)));

  Tap("ClsBtnClick.Popuppan02040002CancelClick");
  EXPECT_EQ(ClsData::G_GameMode, 0);
  EXPECT_EQ(ClsData::G_LevelMode, 100);
  EXPECT_FALSE(N("pan02040002").active);
  EXPECT_TRUE(MenuShown());
  // Back in select mode a tap selects instead of turning.
  TapCell(belt);
  // Still two turns from the start, although this was the third tap on the belt.
  EXPECT_EQ(Record(belt).CellArrow1, Cell::NextArrow(Cell::NextArrow(arrow)));
}

TEST_F(BottomMenu, FactoryListAndResearchSlideInAndOut) {
  struct Case {
    const char* open;
    const char* close;
    const char* panel;
    int level;
  };
  const Case cases[] = {
      {"ClsBtnClick.Popuppan02040001Click", "ClsBtnClick.Popuppan02040001CancelClick", "pan02040001", 200},
      {"ClsBtnClick.Popuppan02040004Click", "ClsBtnClick.Popuppan02040004CancelClick", "pan02040004", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // A selected cell is staged so that the -1 below proves that opening the panel drops the
    // selection.
    ClsData::G_CurrCellIdx = 3;
    Tap(c.open);
    EXPECT_EQ(N(c.panel).position, (Vec2{0, 465}));
    EXPECT_EQ(ClsData::G_LevelMode, c.level);
    EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
    EXPECT_FALSE(MenuShown());
    Tap(c.close);
    EXPECT_EQ(N(c.panel).position, (Vec2{-2000, 465}));
    EXPECT_EQ(ClsData::G_LevelMode, 100);
    EXPECT_TRUE(MenuShown());
  }
}

TEST_F(BottomMenu, ToolButtonsDoNothingWhileTheSalePopupIsOpen) {
  const char* buttons[] = {"ClsBtnClick.Popuppan02040001Click", "ClsBtnClick.Popuppan02040002Click",
                           "ClsBtnClick.Popuppan02040003Click", "ClsBtnClick.Popuppan02040004Click"};
  // An index here stands for an open sale popup, and the four buttons must respect it.
  ClsData::G_CurrSaveIdx = 2;
  // A marker amount: delete mode opens with a price of 0, so a button that began its work would
  // disturb the 700.
  ClsData::G_TmpDecimal = 700;
  for (const char* b : buttons) {
    SCOPED_TRACE(b);
    Tap(b);
    EXPECT_EQ(ClsData::G_LevelMode, 100);
    EXPECT_EQ(ClsData::G_GameMode, 0);
    EXPECT_EQ(ClsData::G_TmpDecimal, Decimal(700));
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(N("pan02040001").position.x, -2000);
    EXPECT_EQ(N("pan02040004").position.x, -2000);
    EXPECT_FALSE(N("pan02040002").active);
    EXPECT_FALSE(N("pan02040003").active);
  }
}

}  // namespace
}  // namespace mk::test
