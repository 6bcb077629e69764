// Choosing what inputs release, what separators send aside and what assemblers make, through
// the bars and lists on the first factory's floor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/Automation.h"
#include "game/catalog/PopupManager.h"
#include "game/catalog/SelectionWidgets.h"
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

// Chooses items for cells by tapping through the floor, the selection bars and their lists. A tap
// on a cell opens its bar, a list choice goes into the current-item fields of ClsData, and only
// the OK button writes it into the cell's record in Factory. While a cell is being edited,
// ClsDelegateData holds a callback for it, which must be empty again after OK, cancel or a move to
// another cell. G_LevelMode follows the path: 100 is the floor, 120 the input or separator bar,
// 130 the assembler bar, and 121 and 131 their open lists.
class SelectionTest : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    Tap("ClsBtnClick.PanStartClick");
    // A first game opens the help pages; their button closes them again.
    if (ClsData::G_LevelMode == 601) ClsBtnClick::main->Btn02040006Click();
    Frames(2);
  }
  // Goes through the camera, so the point is right for the current view. A missing cell is
  // reported as a failure instead of throwing on an empty optional.
  Vec2 CellPoint(int row, int col) {
    auto w = Automation::cellCenter(row, col);
    EXPECT_TRUE(w.has_value());
    return runtime->scene().camera.WorldToCanvas(w.value_or(Vec2{}));
  }
  void TapCell(int row, int col) { TapAt(CellPoint(row, col)); }
  // Sends twelve moves, one per frame, so the touch is seen travelling instead of jumping. The
  // last move lands exactly on `to`, since 12/12 is the whole way.
  void Drag(Vec2 from, Vec2 to) {
    runtime->Push({InputEvent::Kind::TouchDown, 0, from, 1});
    Frames(1);
    for (int i = 1; i <= 12; ++i) {
      runtime->Push({InputEvent::Kind::TouchMove, 0, from + (to - from) * (float(i) / 12.f), 1});
      Frames(1);
    }
    runtime->Push({InputEvent::Kind::TouchUp, 0, to, 1});
    Frames(2);
  }
  // Builds one work cell of that kind on a free cell through the build menu.
  void Build(int kind, int row, int col) {
    // The menu is opened and confirmed for each cell. The tests use kind 2 for an input and kind 5
    // for a separator, and both need a cell that is still free.
    Tap("ClsBtnClick.PopupBaseCellList");
    Tap("BaseCell.btnClick." + std::to_string(kind));
    TapCell(row, col);
    Tap("ClsBtnClick.PopupBaseCellOK");
  }
  // Cells are stored row by row, so (4, 5) is at 4 * CellCols + 5. The result refers to the live
  // record, so writing to it changes the game.
  Factory::ClsCell& Rec(int row, int col) {
    Factory& f = *Factory::instance;
    return f.LstClsCellInfo.at(size_t(row * f.CellCols + col));
  }
  bool Shown(const std::string& name) const {
    Node* n = runtime->scene().Find(name);
    return n && n->ActiveInHierarchy();
  }
  std::string TextOf(const std::string& name) const {
    Node* n = runtime->scene().Find(name);
    Text* t = n ? n->Get<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  static std::string Name(int item) { return PopupManager::instance->SendBaseItemName(item); }
  // The factory switch: the lists empty themselves, then are filled for the next factory.
  void RefillLists(int factory) {
    // Clearing comes first; filling alone would leave the previous factory's buttons beside the
    // new ones.
    ClsDelegateData::instance->RunBaseItemClearsetting();
    Frames(1);
    PopupManager::instance->CreateBaseItem(factory);
    PopupManager::instance->CreateSeperatorItem(factory);
  }
  std::vector<int> ListItems(const std::string& list) const {
    // Destroyed buttons can still hang under the list, so they are skipped.
    std::vector<int> items;
    for (auto& c : runtime->scene().Find(list)->children())
      if (!c->destroyed()) items.push_back(BaseItem::ItemFromName(c->name));
    return items;
  }
  // An item can have a button in both the material and the separator list. Searching active nodes
  // finds the one in the open list, and gives null when neither is open.
  Node* Button(int item) const { return runtime->scene().FindActive("BaseItem.btnClick." + std::to_string(item)); }
  // Climbs from the topmost node at the button's centre, since the hit may be one of its children.
  // False means it is covered or scrolled out of view.
  bool Reachable(Node* n) const {
    for (Node* hit = runtime->HitTestCanvas(n->WorldPosition()); hit; hit = hit->parent())
      if (hit == n) return true;
    return false;
  }
};

TEST_F(SelectionTest, AnInputTakesTheChosenMaterialAndReleasesIt) {
  Build(2, 4, 4);
  TapCell(4, 4);
  EXPECT_TRUE(Shown("pan020402"));
  EXPECT_EQ(ClsData::G_LevelMode, 120);
  // A new input holds item 0, the entry for no item.
  EXPECT_EQ(TextOf("txtPopup02Btn1"), Name(0));

  Tap("ClsBtnClick.PopupItemList");
  EXPECT_TRUE(Shown("panPopup02"));
  EXPECT_FALSE(Shown("panPopup04"));
  EXPECT_EQ(ClsData::G_LevelMode, 121);
  // The arrow kind tells which field of the bar a choice goes to: 2 for the main item, 3 for a
  // separator's second one.
  EXPECT_EQ(ClsData::G_CurrItemArrowKind, 2);

  Tap("BaseItem.btnClick.4");
  EXPECT_FALSE(Shown("panPopup02"));
  EXPECT_EQ(ClsData::G_CurrItemIdx, 4);
  EXPECT_EQ(ClsData::G_LevelMode, 120);
  EXPECT_EQ(TextOf("txtPopup02Btn1"), Name(4));
  EXPECT_EQ(runtime->scene().Find("imgPopup02Btn1")->Get<Image>()->picture, "item.4");

  Tap("ClsBtnClick.PopupItemOK");
  EXPECT_EQ(Rec(4, 4).OutPutitem, 4);
  EXPECT_EQ(ClsData::G_LevelMode, 100);
  EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
  EXPECT_TRUE(Shown("pan020400"));
  EXPECT_FALSE(Shown("pan020402"));
  // Release takes time, so the loop runs up to 600 frames and stops at the first item 4 on the
  // floor.
  bool released = false;
  for (int i = 0; i < 60 * 10 && !released; ++i) {
    Frames(1);
    released = Factory::instance->items().CountByIndex()[4] > 0;
  }
  EXPECT_TRUE(released);
}

TEST_F(SelectionTest, CancelKeepsTheInputsMaterial) {
  Build(2, 4, 4);
  TapCell(4, 4);
  Tap("ClsBtnClick.PopupItemList");
  Tap("BaseItem.btnClick.4");
  Tap("ClsBtnClick.PopupItemCancel");
  // The choice of item 4 lived only in the shared fields, so cancelling leaves the record at 0.
  EXPECT_EQ(Rec(4, 4).OutPutitem, 0);
  EXPECT_TRUE(ClsDelegateData::CellInPutSetting.Empty());
  EXPECT_EQ(ClsData::G_LevelMode, 100);
}

TEST_F(SelectionTest, ASeparatorTakesItsSecondItemFromTheOpenList) {
  Build(5, 4, 5);
  TapCell(4, 5);
  Tap("ClsBtnClick.PopupItemList3");
  EXPECT_TRUE(Shown("panPopup04"));
  EXPECT_EQ(ClsData::G_CurrItemArrowKind, 3);
  Tap("BaseItem.btnClick.21");
  EXPECT_EQ(ClsData::G_CurrItemIdx3, 21);
  EXPECT_EQ(TextOf("txtPopup02Btn3"), Name(21));
  EXPECT_TRUE(Shown("panPopup04")) << "the separator list stays open";
  EXPECT_EQ(ClsData::G_LevelMode, 120);
  Tap("ClsBtnClick.PopupItemOK");
  EXPECT_EQ(Rec(4, 5).CellArrow3Item, 21);
  // The other output was not chosen and must stay at no item, so the two choices cannot be mixed
  // up.
  EXPECT_EQ(Rec(4, 5).CellArrow2Item, 0);
  EXPECT_FALSE(Shown("panPopup04"));
}

TEST_F(SelectionTest, ListsHoldTheItemsOfTheOpenFactory) {
  struct Case {
    int factory;
    std::vector<int> materials;
  };
  // Factories 6 and -1 have no items and must give empty lists.
  const Case cases[] = {
      {0, {0, 1, 2, 3, 4, 5, 9, 10}},
      {1, {0, 1, 2, 3, 4, 5}},
      {6, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factory);
    RefillLists(c.factory);
    EXPECT_EQ(ListItems("m_BaseItemList00"), c.materials);
    const std::vector<int> separators = ListItems("m_SeperatorItemList");
    if (c.materials.empty()) {
      EXPECT_TRUE(separators.empty());
    } else {
      // Materials and products alike, item 0 first.
      ASSERT_FALSE(separators.empty());
      EXPECT_EQ(separators.front(), 0);
      EXPECT_GT(separators.size(), c.materials.size());
    }
    // Every live button listens for research news once; removed ones no longer do.
    EXPECT_EQ(ItemPopUPWorkListeners(), c.materials.size() + separators.size());
    RaiseItemPopUPWork(1, 4);
  }
}

TEST_F(SelectionTest, LockedItemsWaitForTheirResearchButNoItemNeverDoes) {
  PopupManager& pm = *PopupManager::instance;
  // Both flags are cleared before the lists are refilled, so the new buttons start out locked.
  pm.LstItemInfo.at(0).IsAlive = false;
  pm.LstItemInfo.at(4).IsAlive = false;
  RefillLists(0);
  Build(2, 4, 4);
  TapCell(4, 4);
  Tap("ClsBtnClick.PopupItemList");
  ASSERT_NE(Button(4), nullptr);
  EXPECT_TRUE(Button(4)->FindChild("LockObject")->active);
  EXPECT_TRUE(Button(0)->FindChild("LockObject")->active);

  Tap("BaseItem.btnClick.4");
  EXPECT_TRUE(Shown("panPopup02")) << "a locked item does not react";
  EXPECT_EQ(ClsData::G_CurrItemIdx, 0);

  pm.LstItemInfo.at(4).IsAlive = true;
  // Changing the flag alone does not redraw the open list; this event makes the button of item 4
  // drop its lock.
  RaiseItemPopUPWork(1, 4);
  EXPECT_FALSE(Button(4)->FindChild("LockObject")->active);
  Tap("BaseItem.btnClick.4");
  EXPECT_EQ(ClsData::G_CurrItemIdx, 4);

  Tap("ClsBtnClick.PopupItemList");
  Tap("BaseItem.btnClick.0");
  // Item 0 is still marked as not alive, yet it can be chosen, otherwise a cell could not be set
  // back to no item. Starting from item 4 makes the change visible.
  EXPECT_EQ(ClsData::G_CurrItemIdx, 0);
  EXPECT_FALSE(Shown("panPopup02"));
}

TEST_F(SelectionTest, ALongListScrollsByDraggingAndADragChoosesNothing) {
  RefillLists(4);
  Build(5, 4, 5);
  TapCell(4, 5);
  // For a separator this button opens the list in panPopup04, while for an input it opens
  // panPopup02.
  Tap("ClsBtnClick.PopupItemList");
  ASSERT_TRUE(Shown("panPopup04"));
  const std::vector<int> items = ListItems("m_SeperatorItemList");
  ASSERT_GT(items.size(), 40u);
  Node* last = Button(items.back());
  ASSERT_NE(last, nullptr);
  // The last button has to start out of reach, or the drags would prove nothing.
  EXPECT_FALSE(Reachable(last));
  // Twelve drags are the upper limit; the loop ends as soon as the button can be hit.
  for (int i = 0; i < 12 && !Reachable(last); ++i) Drag({95, -400}, {95, 400});  // starts on a button
  EXPECT_TRUE(Reachable(last));
  EXPECT_EQ(ClsData::G_CurrItemIdx, 0) << "the drags chose nothing";
  EXPECT_TRUE(Shown("panPopup04"));
  // The last row is the car, locked until its research is done.
  PopupManager::instance->LstItemInfo.at(size_t(items.back())).IsAlive = true;
  RaiseItemPopUPWork(1, items.back());
  TapAt(last->WorldPosition());
  EXPECT_EQ(ClsData::G_CurrItemIdx, items.back());
}

TEST_F(SelectionTest, TheAssemblerBarShowsTheRecipeAndTheStore) {
  Factory::ClsCell& rec = Rec(2, 3);  // the motor assembler of the first floor
  ASSERT_EQ(rec.OutPutitem, 84);
  // The store is filled by hand: three of item 45, an empty slot for item 57 and no slot for item
  // 47.
  rec.SlotItem(1) = 45, rec.SlotCount(1) = 3;
  rec.SlotItem(2) = 57, rec.SlotCount(2) = 0;
  for (int n = 3; n <= 5; ++n) rec.SlotItem(n) = 0, rec.SlotCount(n) = 0;
  TapCell(2, 3);
  EXPECT_TRUE(Shown("pan020403"));
  EXPECT_EQ(ClsData::G_LevelMode, 130);
  EXPECT_EQ(TextOf("txtPopup03ItemNo"), "NO.84");
  EXPECT_EQ(TextOf("txtPopup03Btn"), Name(84));
  struct Ing {
    int n, item;
    const char* store;
  };
  // Expected store texts: item 45 shows "3", while 47, which has no slot, and 57, whose count is
  // zero, both show nothing instead of "0".
  for (const Ing& g : {Ing{1, 45, "3"}, Ing{2, 47, ""}, Ing{3, 57, ""}}) {
    const std::string k = std::to_string(g.n);
    SCOPED_TRACE(g.n);
    EXPECT_EQ(TextOf("txtPopup03Btn" + k), Name(g.item));
    EXPECT_EQ(TextOf("txtPopup03No" + k), "NO." + std::to_string(g.item));
    EXPECT_EQ(TextOf("txtPopup03QtyBtn" + k), g.store);
    EXPECT_EQ(runtime->scene().Find("imgPopup03Btn" + k)->Get<Image>()->picture, "item." + std::to_string(g.item));
  }
  Tap("ClsBtnClick.PopupProduct02");
  EXPECT_TRUE(Shown("panPopup03"));
  EXPECT_EQ(ClsData::G_LevelMode, 131);
  EXPECT_EQ(TextOf("panPopup03.ing1.store"), "3");
  // Closing the list returns to the bar with the assembler still selected, so the mode drops from
  // 131 to 130 and not to 100.
  Tap("CellMenus.CloseList.15");
  EXPECT_FALSE(Shown("panPopup03"));
  EXPECT_EQ(ClsData::G_LevelMode, 130);
}

TEST_F(SelectionTest, ARecipeQuantityOfNoneShowsNoText) {
  TapCell(2, 3);
  // Called directly, as a choice in the blueprints is not needed to test how the bar draws a
  // recipe.
  ClsDelegateData::instance->RunBaseProductImageChange(116);  // the HDD: one motor and a disk of quantity 0
  EXPECT_EQ(ClsData::G_CurrItemIdx, 116);
  EXPECT_EQ(TextOf("txtPopup03ItemNo"), "NO.116");
  EXPECT_EQ(TextOf("txtPopup03NeedBtn1"), "1");
  EXPECT_EQ(TextOf("txtPopup03Btn2"), Name(115));
  // The ingredient is still named, but its quantity of 0 is left blank.
  EXPECT_EQ(TextOf("txtPopup03NeedBtn2"), "");
  // The motor recipe shown before had three ingredients, so the third field must be emptied when a
  // recipe with two replaces it.
  EXPECT_EQ(TextOf("txtPopup03Btn3"), "");
  EXPECT_EQ(TextOf("txtPopup03No3"), "");
  EXPECT_EQ(runtime->scene().Find("imgPopup03Btn3")->Get<Image>()->picture, "item.0");
}

TEST_F(SelectionTest, ProductOkHandsTheChosenProductToTheAssembler) {
  struct Case {
    const char* button;
    int product;
  };
  // Cancel runs first and must leave product 84 in place; OK then starts from the same product and
  // changes it to 83.
  for (const Case& c : {Case{"ClsBtnClick.PopupProductCancel", 84}, Case{"ClsBtnClick.PopupProductOK", 83}}) {
    SCOPED_TRACE(c.button);
    TapCell(2, 3);
    ASSERT_TRUE(Shown("pan020403"));
    ClsData::G_CurrItemIdx = 83;
    Tap(c.button);
    EXPECT_EQ(Rec(2, 3).OutPutitem, c.product);
    EXPECT_TRUE(ClsDelegateData::CellProductSetting.Empty());
    EXPECT_FALSE(Shown("pan020403"));
    EXPECT_TRUE(Shown("pan020400"));
    EXPECT_EQ(ClsData::G_ZoomFlag, 1);
    EXPECT_EQ(ClsData::G_LevelMode, 100);
  }
}

TEST_F(SelectionTest, TheProductButtonOpensTheBlueprintsOverTheBar) {
  TapCell(2, 3);
  Tap("ClsBtnClick.PopupProductList");
  EXPECT_EQ(ClsData::G_LevelMode, 131);
  EXPECT_EQ(ClsData::G_ZoomFlag, 2);
  EXPECT_TRUE(ClsData::G_PopUpFlag);
  // The panel is shown and hidden by moving it: x is 0 when open and below -1000 when closed, so
  // an active check would not tell the two apart.
  EXPECT_FLOAT_EQ(runtime->scene().Find("pan0202Info")->position.x, 0);
  EXPECT_TRUE(Shown("pan020403"));
  // The bar stays in reach under the blueprints: its confirm and cancel still take a tap.
  EXPECT_TRUE(Reachable(runtime->scene().FindActive("ClsBtnClick.PopupProductOK")));
  Tap("ClsBtnClick.PopupProductCancel");
  EXPECT_LT(runtime->scene().Find("pan0202Info")->position.x, -1000);
  EXPECT_EQ(ClsData::G_ZoomFlag, 1);
  EXPECT_EQ(ClsData::G_LevelMode, 100);
}

TEST_F(SelectionTest, TappingAnotherCellClosesTheBarsAndLists) {
  Build(2, 4, 4);
  TapCell(4, 4);
  Tap("ClsBtnClick.PopupItemList");
  Tap("CellMenus.CloseList.13");  // back to the bar, the input still chosen
  EXPECT_FALSE(Shown("panPopup02"));
  EXPECT_EQ(ClsData::G_LevelMode, 120);
  // Closing only the list keeps the callback, so the input can still be confirmed.
  EXPECT_FALSE(ClsDelegateData::CellInPutSetting.Empty());
  TapCell(2, 3);
  EXPECT_TRUE(ClsDelegateData::CellInPutSetting.Empty());
  EXPECT_FALSE(Shown("pan020402"));
  EXPECT_TRUE(Shown("pan020403"));
  // The index is that of the tapped assembler, row 2 and column 3, so the selection moved in a
  // single tap.
  EXPECT_EQ(ClsData::G_CurrCellIdx, 2 * Factory::instance->CellCols + 3);
}

TEST_F(SelectionTest, ListButtonsDoNothingWhileTheSalePopupIsOpen) {
  Build(2, 4, 4);
  TapCell(4, 4);
  // Stands for an open sale popup; the list buttons check for it before they open anything.
  ClsData::G_CurrSaveIdx = 1;
  // The handlers are called directly, so the test does not depend on whether the popup covers the
  // buttons. The mode must stay at 120 each time, even for the assembler's product list.
  for (void (ClsBtnClick::*op)() : {&ClsBtnClick::PopupItemList, &ClsBtnClick::PopupItemList3,
                                    &ClsBtnClick::PopupProductList}) {
    (ClsBtnClick::main->*op)();
    EXPECT_FALSE(ClsData::G_PopUpFlag);
    EXPECT_EQ(ClsData::G_LevelMode, 120);
    EXPECT_FALSE(Shown("panPopup02"));
  }
}

}  // namespace
}  // namespace mk::test
