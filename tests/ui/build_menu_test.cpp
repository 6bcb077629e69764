// The build menu played through its widgets and the floor of the first factory: opening the
// list, choosing a kind, marking free cells, confirming and cancelling.

#include <gtest/gtest.h>

#include <string>

#include "game/state/Automation.h"
#include "game/catalog/PopupManager.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/ui/CellMenus.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/InfoPanel.h"
#include "game/ui/Screen.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// Builds on the first factory's floor the way a player does: open the list, choose a kind, tap
// free cells, then confirm or cancel. Each marked cell adds its price to G_TmpDecimal and an entry
// to DicBuildCell and CellFirstsetting, while the floor and the money stay unchanged until OK. OK
// takes the whole sum and turns the marks into cells, or refuses the whole order when the money is
// short. Cancelling or choosing another kind drops the marks. The level is 111 with the list open,
// 110 while marking and 100 when done.
class BuildMenuTest : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    Tap("ClsBtnClick.PanStartClick");
    // A first game opens the help pages; their button closes them again.
    if (ClsData::G_LevelMode == 601) ClsBtnClick::main->Btn02040006Click();
    Frames(2);
  }
  void TapCell(int row, int col) {
    // The centre lookup is a hook that can be unset, so it is checked before the call.
    ASSERT_TRUE(Automation::cellCenter);
    auto w = Automation::cellCenter(row, col);
    ASSERT_TRUE(w.has_value()) << row << "," << col;
    Vec2 p = runtime->scene().camera.WorldToCanvas(*w);
    // A widget over the point would take the touch, and the test would then fail far from the
    // cause; this names the covered cell at once.
    ASSERT_EQ(runtime->HitTestCanvas(p), nullptr) << "cell " << row << "," << col << " is covered";
    runtime->Push({InputEvent::Kind::TouchDown, 0, p, 1});
    Frames(1);
    runtime->Push({InputEvent::Kind::TouchUp, 0, p, 1});
    Frames(1);
  }
  // Asks for the whole chain of parents, so a node inside a hidden panel counts as hidden. A name
  // that is not found counts as not shown too.
  bool Shown(const std::string& name) const {
    Node* n = runtime->scene().Find(name);
    return n && n->ActiveInHierarchy();
  }
  // The marker string keeps a missing widget apart from one whose text is empty.
  std::string TextOf(const std::string& name) const {
    Node* n = runtime->scene().Find(name);
    Text* t = n ? n->Get<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  int KindAt(int row, int col) const {
    // Reads the floor record itself, which stays at kind 1, a free cell, while the cell is only
    // marked.
    const Factory& f = *Factory::instance;
    return f.LstClsCellInfo.at(size_t(row * f.CellCols + col)).CellKind;
  }
  // Opens the list, picks a kind and marks the cells.
  void Mark(int kind, std::initializer_list<std::pair<int, int>> cells) {
    // Leaves the order unconfirmed, so the caller decides between OK, cancel and another kind. The
    // money must cover one cell of the kind, since a row that is too dear does not react.
    Tap("ClsBtnClick.PopupBaseCellList");
    Tap("BaseCell.btnClick." + std::to_string(kind));
    for (auto [r, c] : cells) TapCell(r, c);
  }
};

TEST_F(BuildMenuTest, OpensWithNoCellAndNothingToPay) {
  Tap("ClsBtnClick.PopupBaseCellList");
  EXPECT_EQ(TextOf("txtPopup01Btn1"), "No Cell");
  EXPECT_EQ(TextOf("Text020401Price"), "0");
  EXPECT_EQ(ClsData::G_GameMode, 3);
  EXPECT_EQ(ClsData::G_LevelMode, 111);
  // Kind 1 means that nothing is chosen yet, which is why the button above reads "No Cell".
  EXPECT_EQ(ClsData::G_CurrCellKind, 1);
  EXPECT_TRUE(ClsData::G_PopUpFlag);
  EXPECT_TRUE(Shown("panPopup01"));
  EXPECT_TRUE(Shown("pan020401"));
  EXPECT_FALSE(Shown("pan020400"));

  // One row per kind at its fixed height, price as plain digits, description from the table.
  struct Row {
    int kind;
    float y;
    const char* name;
    const char* price;
    int desc;
  };
  // The rows stand 160 apart from 130 downwards: kind 5 is three rows below kind 2, at 130 - 3 *
  // 160 = -350.
  const Row rows[] = {{2, 130, "InPut", "2000", 16},
                      {3, -30, "OutPut", "5000", 17},
                      {4, -190, "Moving Belt", "1000", 18},
                      {5, -350, "Separator", "5000", 19},
                      {6, -510, "Product", "10000", 20}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    // The button name carries the kind, and the children are looked up under this row because
    // their names repeat in the other rows.
    Node* row = runtime->scene().FindActive("BaseCell.btnClick." + std::to_string(r.kind));
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->WorldPosition().x, 0);
    EXPECT_FLOAT_EQ(row->WorldPosition().y, r.y);
    EXPECT_EQ(row->FindChild("BaseCellName")->Get<Text>()->text, r.name);
    EXPECT_EQ(row->FindChild("BaseCellPrice")->Get<Text>()->text, r.price);
    EXPECT_EQ(row->FindChild("BaseCellDesc")->Get<Text>()->text, ClsData::G_Lang_S.at(size_t(r.desc)));
    EXPECT_EQ(row->FindChild("BaseCellImage")->Get<Image>()->picture, "cell." + std::to_string(r.kind));
  }
}

TEST_F(BuildMenuTest, AnOutputAndABeltCostExactlyTheirPrices) {
  const Decimal before = ClsData::G_Money;
  Mark(3, {{4, 4}});
  EXPECT_EQ(TextOf("txtPopup01Btn1"), "OutPut");
  EXPECT_EQ(ClsData::G_LevelMode, 110);
  EXPECT_FALSE(Shown("panPopup01"));
  // One output is marked, so the sum to pay is its price and nothing has been taken yet.
  EXPECT_EQ(ClsData::G_TmpDecimal, Decimal(5000));
  Tap("ClsBtnClick.PopupBaseCellOK");
  Mark(4, {{4, 5}});
  Tap("ClsBtnClick.PopupBaseCellOK");

  // The two orders add up to 5000 for the output and 1000 for the belt.
  EXPECT_EQ(ClsData::G_Money, before - Decimal(6000));
  EXPECT_EQ(KindAt(4, 4), 3);
  EXPECT_EQ(KindAt(4, 5), 4);
  EXPECT_EQ(ClsData::G_GameMode, 0);
  EXPECT_EQ(ClsData::G_LevelMode, 100);
  EXPECT_EQ(ClsData::G_TmpDecimal, Decimal(0));
  EXPECT_TRUE(ClsDelegateData::CellFirstsetting.Empty());
  EXPECT_TRUE(Shown("pan020400"));
  EXPECT_FALSE(Shown("pan020401"));
}

TEST_F(BuildMenuTest, TooLittleMoneyKeepsEveryMarkAndSaysSo) {
  // Enough for one belt at 1000, so the row can be chosen, but not for the two marked belts at
  // 2000.
  ClsData::G_Money = 1500;
  Mark(4, {{4, 4}, {4, 5}});
  Tap("ClsBtnClick.PopupBaseCellOK");

  EXPECT_EQ(TextOf("txtPopupCom01"), ClsData::G_Lang_S.at(57));
  // The message opens with type 0, so its OK button only closes it; the quit question uses type 1.
  EXPECT_EQ(ClsData::G_Common01Type, 0);
  EXPECT_FLOAT_EQ(ClsData::G_CommonPopupTime, 3);
  EXPECT_EQ(ClsData::G_Money, Decimal(1500));
  EXPECT_EQ(ClsData::G_TmpDecimal, Decimal(2000));
  // A refused order keeps both marks and stays in build mode, and no single belt is built although
  // the money would pay for one.
  EXPECT_EQ(ClsData::DicBuildCell.size(), 2u);
  EXPECT_EQ(ClsDelegateData::CellFirstsetting.Count(), 2u);
  EXPECT_EQ(ClsData::G_GameMode, 3);
  EXPECT_TRUE(Shown("pan020401"));
  EXPECT_EQ(KindAt(4, 4), 1);
  EXPECT_EQ(KindAt(4, 5), 1);
}

TEST_F(BuildMenuTest, ARowThePlayerCannotPayDoesNotReact) {
  ClsData::G_Money = 1500;
  Tap("ClsBtnClick.PopupBaseCellList");
  Tap("BaseCell.btnClick.2");  // 2000
  EXPECT_TRUE(Shown("panPopup01"));
  EXPECT_EQ(ClsData::G_LevelMode, 111);
  // Still the value set when the list opened, so the tap on the dear row chose nothing.
  EXPECT_EQ(ClsData::G_CurrCellKind, 1);
  EXPECT_EQ(TextOf("txtPopup01Btn1"), "No Cell");
  EXPECT_TRUE(ClsData::G_PopUpFlag);

  // The same list with the same money takes this tap, which shows that the price stopped the other
  // row.
  Tap("BaseCell.btnClick.4");  // 1000: affordable
  EXPECT_FALSE(Shown("panPopup01"));
  EXPECT_EQ(ClsData::G_CurrCellKind, 4);
  EXPECT_FALSE(ClsData::G_PopUpFlag);
}

TEST_F(BuildMenuTest, ConfirmingWithNothingMarkedChangesNoMoney) {
  const Decimal before = ClsData::G_Money;
  Tap("ClsBtnClick.PopupBaseCellList");
  Tap("BaseCell.btnClick.4");
  // An empty order costs nothing and still ends build mode like a paid one.
  Tap("ClsBtnClick.PopupBaseCellOK");
  EXPECT_EQ(ClsData::G_Money, before);
  EXPECT_EQ(ClsData::G_LevelMode, 100);
  EXPECT_FALSE(Shown("pan020401"));
}

TEST_F(BuildMenuTest, CancelDropsTheMarks) {
  const Decimal before = ClsData::G_Money;
  Mark(4, {{4, 4}, {4, 5}});
  Tap("ClsBtnClick.PopupBaseCellCancel");
  EXPECT_EQ(ClsData::G_Money, before);
  EXPECT_TRUE(ClsData::DicBuildCell.empty());
  EXPECT_TRUE(ClsDelegateData::CellFirstsetting.Empty());
  EXPECT_EQ(ClsData::G_GameMode, 0);
  EXPECT_EQ(ClsData::G_LevelMode, 100);
  // Cancelling clears the kind to -1, unlike the 1 that an open list shows before a choice.
  EXPECT_EQ(ClsData::G_CurrCellKind, -1);
  EXPECT_EQ(KindAt(4, 4), 1);
  EXPECT_TRUE(Shown("pan020400"));
  // The cells answer taps again as floor cells, not as marks.
  TapCell(4, 4);
  EXPECT_TRUE(ClsData::DicBuildCell.empty());
}

// Choosing another kind from the build bar drops the cells marked for the first one: what is
// built is always what was paid for.
TEST_F(BuildMenuTest, ChangingTheKindDropsEarlierMarks) {
  const Decimal before = ClsData::G_Money;
  Mark(4, {{4, 4}, {4, 5}});
  // Uses the build bar's own button, because the main menu with the other one is hidden while
  // marking.
  Tap("ClsBtnClick.PopupBaseCellList.bar");
  EXPECT_EQ(ClsData::G_TmpDecimal, Decimal(0));
  EXPECT_TRUE(ClsDelegateData::CellFirstsetting.Empty());
  EXPECT_EQ(TextOf("txtPopup01Btn1"), "No Cell");
  Tap("BaseCell.btnClick.3");
  TapCell(5, 4);
  Tap("ClsBtnClick.PopupBaseCellOK");
  // Only the output is paid for. Had the two belts stayed marked, the order would have cost 7000.
  EXPECT_EQ(ClsData::G_Money, before - Decimal(5000));
  EXPECT_EQ(KindAt(5, 4), 3);
  EXPECT_EQ(KindAt(4, 4), 1);
  EXPECT_EQ(KindAt(4, 5), 1);
}

TEST_F(BuildMenuTest, NothingOpensWhileTheSalePopupIsOpen) {
  // Stages the open sale popup by its index alone.
  ClsData::G_CurrSaveIdx = 1;
  // Called directly, so the refusal has to come from the method and not from a button that cannot
  // be reached.
  ClsBtnClick::main->PopupBaseCellList();
  EXPECT_EQ(ClsData::G_GameMode, 0);
  EXPECT_FALSE(Shown("panPopup01"));
  EXPECT_EQ(ClsData::G_LevelMode, 100);
}

}  // namespace
}  // namespace mk::test
