// The information panel: tabs, blueprints with their product tiles, help pages, and the
// information, help-page and settings buttons.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/state/Automation.h"
#include "game/catalog/PopupManager.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/ui/CellMenus.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/ClsMssage.h"
#include "game/ui/BlueprintTree.h"
#include "game/ui/ItemBP.h"
#include "game/ui/Screen.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// Starts each test on the floor with the help pages closed. Tests then press handlers directly or
// tap nodes, and read the outcome from the ClsData globals and from scene nodes looked up by name.
class HelpTest : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    ClsBtnClick::main->PanStartClick();
    // A first game opens the help pages; their button closes them again.
    if (ClsData::G_LevelMode == 601) ClsBtnClick::main->Btn02040006Click();
    Frames(2);
  }
  // A missing name fails the test but the null is still returned, so callers must check it before
  // use. Hidden nodes have to be found too, because Shown is also asked about closed pages.
  Node* N(const std::string& name) {
    Node* n = runtime->scene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  // Asks for the state in the hierarchy: a page whose own flag is on but whose parent is hidden
  // counts as not shown.
  bool Shown(const std::string& name) {
    Node* n = N(name);
    return n && n->ActiveInHierarchy();
  }
  std::string TextOf(const std::string& name) {
    Node* n = N(name);
    return n && n->Get<Text>() ? n->Get<Text>()->text : std::string("<none>");
  }
  ClsInfoHelp& Help() { return *ClsInfoHelp::instance; }
  // Index of the blueprint that shows, -1 for none.
  int ShownBlueprint() {
    // Node names count from 1 and the index from 0, so BluePrint3 gives 2. Two or more visible
    // blueprints give -2, which matches no expected index and so fails the caller's check.
    int shown = -1;
    for (int i = 0; i < 5; ++i)
      if (Shown("BluePrint" + std::to_string(i + 1))) shown = shown == -1 ? i : -2;
    return shown;
  }
  // G_MsgFlag is 3 while the message bar is free and 2 while a message runs. A message sent during
  // another one is dropped, so a test that reads a new message has to wait here first. The wait
  // ends after 3600 frames even if the bar never frees.
  void WaitForFreeBar() {
    for (int i = 0; i < 60 * 60 && ClsData::G_MsgFlag != 3; ++i) Frames(1);
  }
};

TEST_F(HelpTest, EachTabShowsItsOwnPageAndTheHelpTabWaitsWhileACellIsSelected) {
  ClsBtnClick::main->Btn0202InfoClick();
  ASSERT_EQ(ClsData::G_LevelMode, 600);
  struct Case {
    void (ClsInfoHelp::*tab)();
    const char* shows;
  };
  // Tab 2 comes last on purpose: the refused help tab below must leave exactly this page and
  // currentTab() 2 in place.
  const Case cases[] = {
      {&ClsInfoHelp::Btn0202Info01Click, "Pan0202InfoSub1"},
      {&ClsInfoHelp::Btn0202Info03Click, "Pan0202InfoSub3"},
      {&ClsInfoHelp::Btn0202Info02Click, "Pan0202InfoSub2"},
  };
  const char* layers[] = {"Pan0202InfoSub1", "Pan0202InfoSub2", "Pan0202InfoSub3", "Pan0202InfoSub4Slot"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    (Help().*c.tab)();
    // Checks the hidden layers as well as the shown one, so a tab that forgets to close the page
    // before it fails here.
    for (const char* layer : layers) EXPECT_EQ(Shown(layer), std::string(layer) == c.shows) << layer;
  }
  // The help tab: refused while a cell is selected, and nothing changes.
  ClsData::G_CurrCellIdx = 3;
  ClsInfoClick::Btn0202Info04Click();
  EXPECT_EQ(Help().currentTab(), 2);
  EXPECT_TRUE(Shown("Pan0202InfoSub2"));
  EXPECT_FALSE(Shown("Pan0202InfoSub4"));
  // -1 stands for no selected cell, which is the condition for the help tab to open.
  ClsData::G_CurrCellIdx = -1;
  ClsInfoClick::Btn0202Info04Click();
  EXPECT_EQ(Help().currentTab(), 4);
  EXPECT_TRUE(Shown("Pan0202InfoSub4"));
  // Pan0202InfoSub4 also appears when Btn02040006Click opens the help pages, so being visible is
  // not enough: it must hang in this tab's slot.
  EXPECT_EQ(N("Pan0202InfoSub4")->parent(), N("Pan0202InfoSub4Slot"));
  EXPECT_FALSE(Shown("Pan0202InfoSub2"));
}

// Visits the four pages in turn and checks all four captions after each tap, so the previous
// caption has to go back to white.
TEST_F(HelpTest, PageButtonsMoveTheStripAndRedOnlyTheChosenCaption) {
  ClsBtnClick::main->Btn02040006Click();
  ASSERT_EQ(ClsData::G_LevelMode, 601);
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    Tap("ClsInfoHelp.Pan0202InfoSub4Btn" + std::to_string(page) + "Click");
    // Pages lie 830 units apart and the strip moves left to bring one into view: page 1 is at 0,
    // page 3 at -1660.
    EXPECT_FLOAT_EQ(N("Pan0202InfoSub4Content")->position.x, -830.f * float(page - 1));
    for (int i = 1; i <= 4; ++i) {
      Color c = N("ClsInfoHelp.Pan0202InfoSub4Btn" + std::to_string(i) + "Click.caption")->Get<Text>()->color;
      // Red is a range, so the exact shade may change; the captions not chosen must be pure white.
      const bool red = c.r > 200 && c.g < 120 && c.b < 120;
      const bool white = c.r == 255 && c.g == 255 && c.b == 255;
      EXPECT_TRUE(i == page ? red : white) << "caption " << i;
    }
  }
}

// Two ways to open the blueprint page are compared. The information button keeps the last
// blueprint chosen, while the product choice goes to the current factory's own. Factory 5 has no
// blueprint among indices 0 to 4, so there the last choice stays.
TEST_F(HelpTest, TheBlueprintShownFollowsTheFactoryOrTheLastChoice) {
  struct Case {
    const char* what;
    int factory;
    int chosenBefore;
    // Selects the overload of Btn0202InfoSub2Click without an index; false goes through the
    // information button.
    bool fromProductChoice;
    int shows;
  };
  const Case cases[] = {
      {"information button in factory 2 after blueprint 4", 2, 4, false, 4},
      {"product choice in factory 2 after blueprint 4", 2, 4, true, 2},
      {"product choice in the complex factory", 5, 3, true, 3},
      {"product choice in factory 0", 0, 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClsData::G_CurrFactoryIdx = c.factory;
    // Chooses the earlier blueprint and then closes the panel, so that what shows afterwards comes
    // from the second opening alone.
    Help().Btn0202InfoSub2Click(c.chosenBefore);
    ASSERT_EQ(ShownBlueprint(), c.chosenBefore);
    PopupManager::instance->PopManagerPopuppan02040004CancelClick();
    if (c.fromProductChoice) {
      Help().Btn0202InfoSub2Click();
    } else {
      ClsBtnClick::main->Btn0202InfoClick();
      EXPECT_EQ(ClsData::G_LevelMode, 600);
      // Zoom flag 2 goes with the open information panel; it is back at 1 once the panel closes.
      EXPECT_EQ(ClsData::G_ZoomFlag, 2);
      EXPECT_EQ(N("pan0202Info")->position, (Vec2{0, 465}));
    }
    EXPECT_EQ(ClsData::G_CurrBPidx, c.shows);
    EXPECT_EQ(ShownBlueprint(), c.shows);
  }
  // An index past the last blueprint is still stored in G_CurrBPidx, but no blueprint shows for
  // it.
  Help().Btn0202InfoSub2Click(7);
  EXPECT_EQ(ClsData::G_CurrBPidx, 7);
  EXPECT_EQ(ShownBlueprint(), -1);
}

// Checks the drawn trees against the catalog: no item twice, the final item present, every item
// accepted for that factory, and each ingredient of a shown item shown as well.
TEST_F(HelpTest, EachBlueprintIsItsFactorysProductTreeWithOneTilePerItem) {
  const auto& catalog = PopupManager::instance->LstItemInfo;
  for (int f = 0; f < 5; ++f) {
    SCOPED_TRACE(f);
    Help().Btn0202InfoSub2Click(f);
    std::vector<const ItemBP*> tiles;
    // Walks the node tree with an explicit stack, since tiles may hang at any depth under the
    // blueprint. The order of the visit does not matter because the items go into a set.
    std::vector<const Node*> stack{N("BluePrint" + std::to_string(f + 1))};
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      if (const ItemBP* bp = n->Get<ItemBP>()) tiles.push_back(bp);
      for (auto& c : n->children()) stack.push_back(c.get());
    }
    ASSERT_FALSE(tiles.empty());
    std::set<int> items;
    for (const ItemBP* t : tiles) EXPECT_TRUE(items.insert(t->itemidx).second) << "two tiles of " << t->itemidx;
    EXPECT_TRUE(items.count(BlueprintFinalItem(f)));
    // FItem takes only an item, so the factory it answers for must be set first. Raw materials on
    // the blueprint have to pass as well.
    ClsData::G_CurrFactoryIdx = f;
    for (int item : items) {
      EXPECT_TRUE(PopupManager::instance->FItem(item)) << item << " is not made in factory " << f;
      const auto& row = catalog.at(size_t(item));
      for (int s : {row.Subitem1idx, row.Subitem2idx, row.Subitem3idx})
        if (s > 0) {
          // Only ingredient numbers above 0 get this far; zero or less marks an unused ingredient
          // place in the catalog row.
          EXPECT_TRUE(items.count(s)) << "ingredient " << s << " of " << item << " has no tile";
        }
    }
  }
  // The loop leaves 4 in this global, so the first factory is put back.
  ClsData::G_CurrFactoryIdx = 0;
}

TEST_F(HelpTest, ATileShowsItsPictureNumberNameAndRedPrice) {
  Help().Btn0202InfoSub2Click(0);
  Frames(1);
  Node* tile = N("ItemBP.ItemBPClick.88");
  ASSERT_NE(tile, nullptr);
  const ItemBP* bp = tile->Get<ItemBP>();
  ASSERT_NE(bp, nullptr);
  EXPECT_EQ(bp->itemImage->Get<Image>()->picture, "item.88");
  EXPECT_EQ(bp->tNo->Get<Text>()->text, "No.88");
  EXPECT_EQ(bp->tName->Get<Text>()->text, "Drill");
  // The price is expected with a dollar sign and a thousands separator.
  EXPECT_EQ(bp->tSale->Get<Text>()->text, "$1,500");
  EXPECT_EQ(bp->tSale->Get<Text>()->color, Color::Rgb(0xD93025));
}

// Each case breaks one condition for choosing a tile and expects its reason in both the popup and
// the message bar, with item and mode left alone. Afterwards come the tap without a selected cell,
// which is ignored silently, and the complex factory, where the same tile 89 is accepted.
TEST_F(HelpTest, ATileThatCannotBeChosenSaysWhyAndChangesNothing) {
  struct Case {
    const char* what;
    int factory;
    int blueprint;
    int item;
    bool lockIt;
    std::string says;
  };
  const Case cases[] = {
      {"another factory's product", 0, 1, 89, false, "Bicycle is not a product by DRILL factory"},
      {"a raw material", 0, 0, 2, false, "Copper is not a product"},
      {"a product still to be researched", 0, 0, 84, true, "To produce Motor, research and develop first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaitForFreeBar();
    ClsData::G_CurrFactoryIdx = c.factory;
    // A selected cell is needed to reach the refusals at all; without one the tap does nothing.
    ClsData::G_CurrCellIdx = 1;
    // Item 57 belongs to none of the cases, so a tile that was wrongly chosen would show as a
    // changed value.
    ClsData::G_CurrItemIdx = 57;
    ClsData::G_LevelMode = 131;
    // IsAlive false means still to be researched. The other cases set it to true, so that research
    // cannot be the reason they are refused.
    PopupManager::instance->LstItemInfo.at(size_t(c.item)).IsAlive = !c.lockIt;
    Help().Btn0202InfoSub2Click(c.blueprint);
    Node* tile = N("ItemBP.ItemBPClick." + std::to_string(c.item));
    ASSERT_NE(tile, nullptr);
    tile->Get<ItemBP>()->ItemBPClick();
    EXPECT_EQ(TextOf("txtPopupCom01"), c.says);
    EXPECT_EQ(ClsData::G_Common01Type, 0);
    EXPECT_EQ(ClsMssage::instance->msg, c.says);
    EXPECT_EQ(ClsData::G_MsgFlag, 2);
    EXPECT_EQ(ClsData::G_CurrItemIdx, 57);
    EXPECT_EQ(ClsData::G_LevelMode, 131);
    // Unlocks the item again and closes the popup, so the next case starts without either.
    PopupManager::instance->LstItemInfo.at(size_t(c.item)).IsAlive = true;
    PopupManager::instance->CommonPopup01Close();
  }
  // Opened from the help menu (no cell selected), a tile is only a picture.
  WaitForFreeBar();
  ClsData::G_CurrCellIdx = -1;
  N("ItemBP.ItemBPClick.89")->Get<ItemBP>()->ItemBPClick();
  // The bar is still free, which shows that no reason was sent.
  EXPECT_EQ(ClsData::G_MsgFlag, 3);
  EXPECT_EQ(ClsData::G_CurrItemIdx, 57);
  // The complex factory makes everything: no factory test.
  ClsData::G_CurrFactoryIdx = 5;
  ClsData::G_CurrCellIdx = 1;
  Help().Btn0202InfoSub2Click(1);
  // The first case refused this tile in factory 0; here it becomes the current item and the mode
  // goes from 131 to 130.
  N("ItemBP.ItemBPClick.89")->Get<ItemBP>()->ItemBPClick();
  EXPECT_EQ(ClsData::G_CurrItemIdx, 89);
  EXPECT_EQ(ClsData::G_LevelMode, 130);
}

// Follows the whole choice: select an assembler (mode 130), open the product list (131), tap a
// tile (back to 130 with the panel closed), then confirm with OK, after which the cell holds the
// product.
TEST_F(HelpTest, ATileTappedForAnAssemblerBecomesItsProduct) {
  const int cell = SelectAssembler();
  ASSERT_GE(cell, 0);
  ASSERT_EQ(ClsData::G_LevelMode, 130);
  ClsBtnClick::main->PopupProductList();
  ASSERT_EQ(ClsData::G_LevelMode, 131);
  EXPECT_EQ(ClsData::G_ZoomFlag, 2);
  EXPECT_EQ(ShownBlueprint(), 0);
  Frames(2);
  // A-Pipe (16) hangs near the top of the drill's tree and needs no research.
  Tap("ItemBP.ItemBPClick.16");
  EXPECT_EQ(ClsData::G_CurrItemIdx, 16);
  EXPECT_EQ(ClsData::G_LevelMode, 130);
  EXPECT_EQ(ClsData::G_ZoomFlag, 1);
  EXPECT_FALSE(ClsData::G_PopUpFlag);
  EXPECT_EQ(N("pan0202Info")->position, ClsInfoHelp::kOffScreen);
  EXPECT_EQ(ShownBlueprint(), -1);
  EXPECT_TRUE(Shown("pan020403"));
  Tap("ClsBtnClick.PopupProductOK");
  // SelectAssembler returned the index of the cell in this list; OutPutitem is read only after
  // PopupProductOK.
  EXPECT_EQ(Factory::instance->LstClsCellInfo.at(size_t(cell)).OutPutitem, 16);
}

// The touch starts right on tile 16, the one a plain tap would choose, so only the movement tells
// a drag from a choice.
TEST_F(HelpTest, DraggingTheBlueprintScrollsItAndDoesNotChooseTheTileUnderTheFinger) {
  ASSERT_GE(SelectAssembler(), 0);
  ClsBtnClick::main->PopupProductList();
  const int before = ClsData::G_CurrItemIdx;
  Frames(2);
  Node* rect = N("Img202InfoSub2Rect");
  const float y0 = rect->position.y;
  Vec2 from = N("ItemBP.ItemBPClick.16")->WorldPosition();
  runtime->Push({InputEvent::Kind::TouchDown, 0, from, 1});
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    // Positions are measured from the starting point, not from the last step: ten steps of 30
    // units end at 300, and each gets a frame of its own.
    runtime->Push({InputEvent::Kind::TouchMove, 0, from + Vec2{0, 30.f * float(i)}, 1});
    Frames(1);
  }
  // Releases where the last move ended, so the blueprint must have moved by exactly 300.
  runtime->Push({InputEvent::Kind::TouchUp, 0, from + Vec2{0, 300}, 1});
  Frames(2);
  EXPECT_FLOAT_EQ(rect->position.y, y0 + 300);
  EXPECT_EQ(ClsData::G_CurrItemIdx, before);
  EXPECT_EQ(ClsData::G_LevelMode, 131);
}

// With the blueprint open a pinch must scale it and leave the floor camera alone. After a change
// to tab 1 the same pinch must leave the blueprint's scale as it was.
TEST_F(HelpTest, APinchScalesTheBlueprintButNotTheOtherPages) {
  ClsBtnClick::main->Btn0202InfoClick();
  ASSERT_EQ(ClsData::G_ZoomFlag, 2);
  Node* rect = N("Img202InfoSub2Rect");
  const float floorSize = runtime->scene().camera.orthographicSize;
  runtime->Push({InputEvent::Kind::Pinch, 0, {}, 1.2f});
  Frames(1);
  const float zoomed = rect->scale.x;
  EXPECT_GT(zoomed, 1.f);
  EXPECT_EQ(runtime->scene().camera.orthographicSize, floorSize);
  Help().Btn0202Info01Click();
  runtime->Push({InputEvent::Kind::Pinch, 0, {}, 1.2f});
  Frames(1);
  EXPECT_EQ(rect->scale.x, zoomed);
}

// The information and help buttons toggle: the second press returns to mode 100 and puts the panel
// at x -2000. The settings button only opens, so its second press stays in mode 700.
TEST_F(HelpTest, TheInformationAndHelpButtonsCloseTheirPanelWhenPressedAgain) {
  ClsBtnClick::main->Btn0202InfoClick();
  EXPECT_EQ(ClsData::G_LevelMode, 600);
  ClsBtnClick::main->Btn0202InfoClick();
  EXPECT_EQ(ClsData::G_LevelMode, 100);
  EXPECT_EQ(ClsData::G_ZoomFlag, 1);
  EXPECT_EQ(N("pan0202Info")->position.x, -2000);

  ClsBtnClick::main->Btn02040006Click();
  EXPECT_EQ(ClsData::G_LevelMode, 601);
  EXPECT_EQ(N("pan02040006")->position, (Vec2{0, 465}));
  EXPECT_TRUE(Shown("Pan0202InfoSub4"));
  ClsBtnClick::main->Btn02040006Click();
  EXPECT_EQ(ClsData::G_LevelMode, 100);
  EXPECT_EQ(N("pan02040006")->position.x, -2000);

  // Floor editing modes keep the information panel shut.
  for (int mode : {1, 2, 3}) {
    // In modes 1 to 3 the press is ignored and the level mode stays 100; the loop needs the panel
    // closed beforehand to show this.
    ClsData::G_GameMode = mode;
    ClsBtnClick::main->Btn0202InfoClick();
    EXPECT_EQ(ClsData::G_LevelMode, 100) << mode;
  }
  ClsData::G_GameMode = 0;

  // The settings button opens its panel but does not close it.
  ClsBtnClick::main->Btn0202SetClick();
  EXPECT_EQ(ClsData::G_LevelMode, 700);
  EXPECT_EQ(N("pan0202Set")->position, (Vec2{0, 465}));
  ClsBtnClick::main->Btn0202SetClick();
  EXPECT_EQ(ClsData::G_LevelMode, 700);
}

TEST_F(HelpTest, TheHelpPagesOpenWithACellSelected) {
  // A belt keeps the bottom menu up when tapped, so its help button can be pressed.
  ClsData::G_CurrCellIdx = 4;
  // Unlike the help tab of the information panel, which refuses while a cell is selected, this
  // button drops the selection (-1) and opens the pages.
  ClsBtnClick::main->Btn02040006Click();
  EXPECT_EQ(ClsData::G_LevelMode, 601);
  EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
  EXPECT_TRUE(Shown("Pan0202InfoSub4"));
}

}  // namespace
}  // namespace mk::test
