/*
 * Builds the nodes for setting up cells: bars on the bottom edge, list popups and a recipe card
 * above them, and the templates that rows and item tiles are copied from. BuildCellMenus makes
 * them in one go, bars and popups hidden; buttons hand over to ClsBtnClick or to the two closers
 * here, which hide a popup through the catalog and put the level mode back. Other code reaches the
 * parts by node name and by the pointers given to CellChange, ItemChange and ProductChange. After
 * a list is filled, LayoutItemGrid places its tiles and has the surrounding ScrollList fit its
 * frame.
 */
#include "game/defs/LevelMode.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/defs/TextIds.h"
#include "game/ui/CellMenus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/state/Engine.h"
#include "game/ui/Game.h"
#include "game/catalog/PopupManager.h"
#include "game/catalog/SelectionWidgets.h"
#include "game/state/ClsData.h"
#include "game/state/LangText.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/DragScroll.h"
#include "game/ui/Icons.h"
#include "game/ui/Style.h"
#include "platform/picture.h"

namespace mk {

namespace {

using style::Label;
using style::Panel;
using style::SetText;
using style::kAccent;
using style::kCancel;
using style::kChrome;
using style::kChromeLight;
using style::kFontBody;
using style::kFontSmall;
using style::kGold;
using style::kOk;
using style::kPanel;
using style::kPanelLine;
using style::kShade;
using style::kText;
using style::kTextMuted;

constexpr Color kMutedOnDark = Color::Rgb(0x9FB3C8);
constexpr Color kWhite = Color::Rgb(0xFFFFFF);
constexpr Color kFocus = Color::Rgb(0xFFF1CC);
constexpr Color kBadge = Color::Rgb(0x1B2A3A, 230);

// Screen geometry, canvas units. The bars sit on the bottom edge where the bottom menu was;
// the lists and the card fill the space between the bar and the top bar.
constexpr float kScreenBottom = -kCanvasHeight / 2;
constexpr float kTopBarBottom = 650;
constexpr float kBarTop = -595;          // build bar and input bar
constexpr float kProductBarTop = -515;   // the assembler bar has a second row
// Homes of the list popups: where the panel switch puts them back after a factory change.
constexpr Vec2 kMaterialListHome{0, 330};
// A home moves the popup's root but not what is seen: ListPopup and BuildRecipeCard subtract it
// from the positions of their parts. Changing a home here must therefore go together with the
// place the panel switch uses.
constexpr Vec2 kSeparatorListHome{0, 600};
constexpr Vec2 kProductPopupHome{0, 600};
// List frames (both material lists), canvas y.
constexpr float kListTop = 625, kListBottom = -585;
// Item grid.
constexpr int kGridColumns = 4;
// The steps from one tile to the next, gap included. Four columns take 760 of the 790 units of the
// viewport; the pad is added above the first row and below the last.
constexpr float kGridCellW = 190, kGridCellH = 222, kGridPad = 12;

PopupManager* Catalog() { return PopupManager::instance; }

// Does nothing while there is no catalog, so the closers below still reset their flags then.
void ShowPanel(int kind, bool show) {
  if (PopupManager* pm = Catalog()) pm->pan02Setposition(kind, show);
}

// A fixed text of the language table that follows a change of language.
struct LangText : Behaviour {
  int entry = 0;
  // A start value that stands for no language, so the first Update writes the text even if the
  // language has not changed since the label was built.
  int shown = -1000;
  void Update(float) override {
    // Leaves after one comparison in a frame where the language is unchanged.
    if (shown == ClsData::G_LangSelect) return;
    shown = ClsData::G_LangSelect;
    SetText(node, Lang(entry));
  }
};

// The text is set at once as well as by the component, so the label is right before its first
// Update.
Node* LangLabel(Node* parent, const std::string& name, Vec2 pos, Vec2 size, int entry, float font, Color color,
                HAlign align = HAlign::Center) {
  Node* n = Label(parent, name, pos, size, Lang(entry), font, color, align);
  n->Add<LangText>().entry = entry;
  return n;
}

// A badge (a small box with a number) that shows only while its text holds something.
struct TextBadge : Behaviour {
  Node* text = nullptr;
  Color color;
  void Update(float) override {
    // The text is watched, not told: whoever writes or empties the label switches the badge with
    // it, one Update later at most.
    const Text* t = text ? text->Get<Text>() : nullptr;
    const bool on = t && !t->text.empty();
    // The box goes clear instead of inactive, so its node stays active along with this component.
    if (Image* img = node->Get<Image>()) img->color = on ? color : Color{0, 0, 0, 0};
    // The other children, such as the icon, are switched; the label is left alone, as an empty
    // text shows nothing anyway.
    for (auto& c : node->children())
      if (c.get() != text) c->SetActive(on);
  }
};

// Returns the box, not the label, so callers look the label up by textName. With an icon the text
// moves over: a box of 110 by 32 gets a 22-unit icon centred at x -38 and a label 74 wide centred
// at 13, just clear of it.
Node* Badge(Node* parent, const std::string& name, const std::string& textName, Vec2 pos, Vec2 size, Color color,
            float font, const std::string& icon = {}) {
  Node* b = Panel(parent, name, pos, size, color, size.y / 2);
  b->Get<Image>()->raycastTarget = false;
  float textX = 0, textW = size.x - 8;
  if (!icon.empty()) {
    float s = size.y - 10;
    style::Picture(b, name + ".icon", {-size.x / 2 + 6 + s / 2, 0}, {s, s}, icon);
    textX = s / 2 + 2;
    textW = size.x - s - 14;
  }
  Node* t = Label(b, textName, {textX, 0}, {textW, size.y - 4}, "", font, kWhite);
  t->Get<Text>()->bold = true;
  t->Get<Text>()->wrap = false;
  auto& tb = b->Add<TextBadge>();
  tb.text = t;
  tb.color = color;
  return b;
}

// A dark overlay at full canvas width between two heights, that takes the touches off the floor.
Node* Shade(Node* parent, const std::string& name, float bottom, float top) {
  // The heights are canvas units, so the parent's own place is taken off. The parent must already
  // stand at its final position when this is called.
  Vec2 home = parent->WorldPosition();
  Node* n = Panel(parent, name, Vec2{0, (bottom + top) / 2} - home, {kCanvasWidth, top - bottom}, kShade, 0);
  return n;
}

// A bar on the bottom edge: the root is a point (it takes no touches), its face a panel. The
// face reaches below the screen, so a bar nudged up (the back key puts the assembler bar at
// y 30) still meets the bottom edge.
Node* BarRoot(Scene& scene, const std::string& name, float top) {
  constexpr float kBelow = 40;
  // The root stays at the canvas origin, so children of a bar are placed in canvas coordinates,
  // such as y -700 for the buttons.
  Node* root = scene.canvas().AddChild(name);
  const float bottom = kScreenBottom - kBelow;
  Node* face = Panel(root, name + ".bg", {0, (bottom + top) / 2}, {kCanvasWidth, top - bottom}, kChrome, 0);
  // Lies flush inside the upper edge of the face: its centre is 2 units down and it is 4 high.
  Node* line = Panel(face, name + ".line", {0, (top - bottom) / 2 - 2}, {kCanvasWidth, 4}, kGold, 0);
  line->Get<Image>()->raycastTarget = false;
  return root;
}

Node* CloseButton(Node* parent, const std::string& name, Vec2 pos, std::function<void()> onClick,
                  Vec2 size = {110, 120}) {
  return style::Button(parent, name, pos, size, kCancel, "\u00D7", std::move(onClick), 64);
}

Node* OkButton(Node* parent, const std::string& name, Vec2 pos, std::function<void()> onClick,
               Vec2 size = {150, 120}) {
  return style::Button(parent, name, pos, size, kOk, "OK", std::move(onClick), 40);
}

// ---------------------------------------------------------------------------
// Scrolling lists

// A viewport that scrolls its content by dragging; the content's children are laid out from
// its top edge downwards. The list's frame grows up from the bar with its content, up to the
// height of the screen between the bars, and scrolls beyond that.
struct ScrollList : DragScroll {
  // Room in the frame above and below the viewport. ListPopup subtracts both from the full frame
  // height to get the tallest viewport.
  static constexpr float kHeaderH = 120, kFootH = 10;
  Node* frame = nullptr;   // the list's panel; its bottom edge stays put
  Node* header = nullptr;  // title and close button, on the frame's top edge
  float frameBottom = 0;   // in the frame's parent's units
  // The viewport height from which the list scrolls; 1080 for the lists built here (1210 - 120 -
  // 10). Set it before Fit: std::clamp needs it to be no less than the lower bound of 246.
  float maxViewHeight = 0;

  // Sizes the frame to the content and goes back to the top.
  void Fit() {
    // The lower bound keeps room for one row of tiles, so an empty list still has a body. Three
    // rows make 690 and are shown whole; five make 1134, so the viewport stops at 1080 and the
    // remaining 54 are scrolled.
    const float viewH = std::clamp(contentHeight, kGridCellH + 2 * kGridPad, maxViewHeight);
    const float frameH = viewH + kHeaderH + kFootH;
    node->size.y = viewH;
    // Counted from the frame's centre: with a viewport of 690 the frame is 820 high and the
    // viewport's centre is at -55, which leaves the foot of 10 below it and the header's 120
    // above.
    node->position = {0, -frameH / 2 + kFootH + viewH / 2};
    if (frame) {
      frame->size.y = frameH;
      // Half the height above the fixed bottom edge, so a change of height moves the top edge
      // alone.
      frame->position.y = frameBottom + frameH / 2;
    }
    // The header is a child of the frame, so it has to be moved whenever the height changes or it
    // would leave the top edge.
    if (header) header->position = {0, frameH / 2 - kHeaderH / 2};
    SetScroll(0);
  }
};

// A list popup: shade, frame, title, close button and a scrolling viewport whose content is
// the container `contentName`.
Node* ListPopup(Scene& scene, const std::string& name, Vec2 home, int titleEntry, const std::string& contentName,
                std::function<void()> onClose, const std::string& closeName) {
  Node* root = scene.canvas().AddChild(name);
  // Set before Shade, which reads the root's world position.
  root->position = home;
  Shade(root, name + ".shade", kBarTop, kTopBarBottom);
  const float frameH = kListTop - kListBottom;
  // Full height at first; Fit shrinks it at the end. For the material list the centre at canvas y
  // 20 becomes -310 under a root at 330.
  Node* frame = Panel(root, name + ".frame", Vec2{0, (kListTop + kListBottom) / 2} - home, {810, frameH}, kPanel);
  Node* header = frame->AddChild(name + ".header");
  LangLabel(header, name + ".title", {-50, 0}, {640, 84}, titleEntry, kFontBody, kText, HAlign::Left)
      ->Get<Text>()
      ->bold = true;
  CloseButton(header, closeName, {345, 0}, std::move(onClose), {96, 90});
  Node* rule = Panel(header, name + ".rule", {0, -56}, {770, 3}, kPanelLine, 0);
  rule->Get<Image>()->raycastTarget = false;

  Node* view = frame->AddChild(name + ".view");
  // The height is left to Fit.
  view->size = {790, 0};
  // Rows scrolled out of the viewport would otherwise be drawn over the header and below the
  // frame.
  view->clipChildren = true;
  view->Add<Image>().color = {0, 0, 0, 0};  // gaps between buttons still start a drag
  Node* content = view->AddChild(contentName);
  // Added after the content so that it lies over the tiles, and closed to touches so that it does
  // not take a drag or a tap from them.
  Node* bar = Panel(view, name + ".scrollbar", {0, 0}, {8, 80}, Color::Rgb(0x67788A, 160), 4);
  bar->Get<Image>()->raycastTarget = false;
  auto& sl = view->Add<ScrollList>();
  sl.content = content;
  sl.bar = bar;
  sl.frame = frame;
  sl.header = header;
  // The bottom edge in the root's units: -585 - 330 = -915 for the material list and -585 - 600 =
  // -1185 for the separator list.
  sl.frameBottom = kListBottom - home.y;
  sl.maxViewHeight = frameH - ScrollList::kHeaderH - ScrollList::kFootH;
  sl.Fit();
  root->SetActive(false);
  return root;
}

// Serves both lists: it hides the two of them without asking which one is open, then returns to
// the step of choosing a material.
void CloseMaterialLists() {
  ClsData::G_PopUpFlag = false;
  ShowPanel(defs::kPanMaterialList, false);
  ShowPanel(defs::kPanSeparatorList, false);
  ClsData::G_LevelMode = level::kMaterialChoice;
}

// Hides the card alone and goes back to the step of choosing a product; the assembler bar below it
// is not touched.
void CloseRecipeCard() {
  ClsData::G_PopUpFlag = false;
  ShowPanel(defs::kPanProductPopup, false);
  ClsData::G_LevelMode = level::kProductChoice;
}

// ---------------------------------------------------------------------------
// Pictures of the menus

void RegisterPictures(PictureRegistry& reg) {
  // A picture already registered is kept, so building the menus again does not draw it a second
  // time.
  if (!reg.Has("cellmenu.store")) {
    Picture p = MakePicture(64, 64);
    Raster r(p);
    const Color wood = Color::Rgb(0xE0A458), edge = Color::Rgb(0x8A5A2B);
    r.FillRoundRect(6, 14, 52, 42, 6, wood);
    r.StrokeRoundRect(6, 14, 52, 42, 6, 4, edge);
    r.FillRect(6, 30, 52, 4, edge);
    r.Line({12, 18}, {52, 52}, 4, edge);
    // The raster draws into p, so the drawing has to be finished before p is moved away.
    reg.Put("cellmenu.store", std::move(p));
  }
}

// ---------------------------------------------------------------------------
// The build bar and the work-cell list

void BuildBuildBar(Scene& scene) {
  Node* root = BarRoot(scene, defs::node::kBuildBar, kBarTop);
  LangLabel(root, "Text020401Desc", {0, kBarTop - 26}, {820, 44}, text::kSelectEmptyCell, kFontSmall - 2, kMutedOnDark);

  // One line of controls with 8 units between the last two: the cell button spans -410 to -154,
  // the price -135 to 115, OK 143 to 293 and the close button 301 to 411.
  const float y = -700;
  // BuildDirectionChooser finds this button by its name to put the arrow badge on it, so it must
  // run after the bar is built.
  Node* kind = style::Button(root, defs::node::kBuildBarCellButton, {-282, y}, {256, 120}, kChromeLight, "",
                      Handler(&ClsBtnClick::PopupBaseCellList));
  // The picture and the words "No Cell" are what shows until CellChange, given both nodes below,
  // is put to use.
  Node* pic = style::Picture(kind, "imgPopup01Btn1", {-70, 0}, {96, 96}, "cell.1");
  Node* name = Label(kind, "txtPopup01Btn1", {55, 0}, {136, 104}, "No Cell", 28, kWhite);
  name->Get<Text>()->bold = true;
  auto& cc = kind->Add<CellChange>();
  cc.cellImage = pic;
  cc.cellNameText = name;

  LangLabel(root, "Text020401Title", {-10, y + 30}, {250, 40}, text::kPurchaseCost, kFontSmall - 2, kMutedOnDark);
  Node* price = Label(root, "Text020401Price", {-10, y - 18}, {250, 60}, "0", 46, kGold);
  price->Get<Text>()->bold = true;
  price->Get<Text>()->wrap = false;

  OkButton(root, "ClsBtnClick.PopupBaseCellOK", {218, y}, Handler(&ClsBtnClick::PopupBaseCellOK));
  CloseButton(root, "ClsBtnClick.PopupBaseCellCancel", {356, y}, Handler(&ClsBtnClick::PopupBaseCellCancel));
  root->SetActive(false);
}

void BuildWorkCellList(Scene& scene) {
  // Also looked up by name in BuildDirectionChooser, which adds its strip of arrows above the
  // frame.
  Node* root = scene.canvas().AddChild(defs::node::kWorkCellList);
  Shade(root, "panPopup01.shade", kBarTop, kTopBarBottom);
  // The rows sit at fixed heights (130 down to -510); the frame holds them and a header.
  const float top = 300, bottom = -590;
  Node* frame = Panel(root, "panPopup01.frame", {0, (top + bottom) / 2}, {810, top - bottom}, kPanel);
  // Measured from the frame's centre: the frame is 890 high, so this is 395, or 50 below its top
  // edge.
  const float headerY = (top - bottom) / 2 - 50;
  LangLabel(frame, "panPopup01.title", {-50, headerY}, {640, 80}, text::kBuildStepPickCell, kFontBody, kText,
            HAlign::Left)
      ->Get<Text>()
      ->bold = true;
  // The same handler as the close button of the build bar; the ending ".list" keeps the two node
  // names apart.
  CloseButton(frame, "ClsBtnClick.PopupBaseCellCancel.list", {345, headerY},
              Handler(&ClsBtnClick::PopupBaseCellCancel), {96, 84});
  // Empty here; the rows copied from the template belong in it.
  root->AddChild("m_BaseCellList");
  root->SetActive(false);
}

// The row that CreateBaseCell copies once per catalog row.
void BuildBaseCellTemplate(Node* holder) {
  Node* row = Panel(holder, "m_BaseCell", {0, 0}, {780, 140}, kWhite, 16);
  // No action is set on the template; a copy has to be given its own.
  row->Add<mk::Button>();
  Node* well = Panel(row, "BaseCellWell", {-315, 0}, {124, 124}, Color::Rgb(0x2B3A4A), 14);
  // Decoration inside a button is closed to touches, so that a tap on it counts for the row
  // beneath. The wells, coins and badges of the other buttons follow the same rule.
  well->Get<Image>()->raycastTarget = false;
  style::Picture(row, defs::node::kBuildRowPicture, {-315, 0}, {112, 112}, "cell.1");
  Node* name = Label(row, defs::node::kBuildRowName, {-45, 38}, {400, 50}, "", 34, kText, HAlign::Left);
  name->Get<Text>()->bold = true;
  name->Get<Text>()->wrap = false;
  Node* desc = Label(row, defs::node::kBuildRowDesc, {-45, -26}, {400, 76}, "", 22, kTextMuted, HAlign::Left);
  // Keeps a short description up against the name instead of floating in the middle of its box.
  desc->Get<Text>()->valign = VAlign::Top;
  Node* coin = Panel(row, "BaseCellCoin", {218, 0}, {42, 42}, kGold, 21);
  coin->Get<Image>()->raycastTarget = false;
  Node* sign = Label(coin, "BaseCellCoinSign", {0, 0}, {42, 42}, "$", 30, Color::Rgb(0x5A3B00));
  sign->Get<Text>()->bold = true;
  Node* price = Label(row, defs::node::kBuildRowPrice, {312, 0}, {136, 60}, "", 34, kText, HAlign::Right);
  price->Get<Text>()->bold = true;
  price->Get<Text>()->wrap = false;
}

// ---------------------------------------------------------------------------
// The input and separator bar and its lists

Node* ItemButton(Node* parent, const std::string& name, float x, float y, const std::string& picName,
                 const std::string& textName, const char* badge, std::function<void()> onClick) {
  // The caller gets the button back and finds the picture and label under the names it passed in,
  // so those names must differ between the buttons of a bar.
  Node* b = style::Button(parent, name, {x, y}, {256, 120}, kChromeLight, "", std::move(onClick));
  Node* well = Panel(b, name + ".well", {-70, 0}, {100, 100}, Color::Rgb(0x33495F), 12);
  well->Get<Image>()->raycastTarget = false;
  style::Picture(b, picName, {-70, 0}, {92, 92}, "item.0");
  Node* t = Label(b, textName, {55, 0}, {136, 104}, "", 26, kWhite);
  t->Get<Text>()->bold = true;
  // Straddles the top left corner of the button, telling the two otherwise equal buttons apart.
  Node* mark = Panel(b, name + ".badge", {-112, 44}, {34, 34}, kGold, 17);
  mark->Get<Image>()->raycastTarget = false;
  Node* mt = Label(mark, name + ".badge.text", {0, 0}, {34, 34}, badge, 22, Color::Rgb(0x5A3B00));
  mt->Get<Text>()->bold = true;
  return b;
}

void BuildInputBar(Scene& scene) {
  Node* root = BarRoot(scene, defs::node::kInputBar, kBarTop);
  LangLabel(root, "Text020402Desc", {0, kBarTop - 28}, {820, 50}, text::kProduceStepPickMaterial, kFontSmall - 4,
            kMutedOnDark);
  const float y = -700;
  Node* first = ItemButton(root, "ClsBtnClick.PopupItemList", -282, y, defs::node::kInputBarPicture1,
                           defs::node::kInputBarName1, "1", Handler(&ClsBtnClick::PopupItemList));
  auto& ic = first->Add<ItemChange>();
  ic.itemImage = first->FindChild(defs::node::kInputBarPicture1);
  ic.itemNameText = first->FindChild(defs::node::kInputBarName1);
  // The second button on the bar, marked "2", but its names, handler and component are the ones
  // ending in 3. Keep the set together when changing it.
  Node* second = ItemButton(root, "ClsBtnClick.PopupItemList3", -10, y, defs::node::kInputBarPicture3,
                            defs::node::kInputBarName3, "2", Handler(&ClsBtnClick::PopupItemList3));
  auto& ic3 = second->Add<ItemChange3>();
  ic3.itemImage = second->FindChild(defs::node::kInputBarPicture3);
  ic3.itemNameText = second->FindChild(defs::node::kInputBarName3);
  OkButton(root, "ClsBtnClick.PopupItemOK", {218, y}, Handler(&ClsBtnClick::PopupItemOK));
  CloseButton(root, "ClsBtnClick.PopupItemCancel", {356, y}, Handler(&ClsBtnClick::PopupItemCancel));
  root->SetActive(false);
}

// The button that CreateBaseItem and CreateSeperatorItem copy once per item.
void BuildBaseItemTemplate(Node* holder) {
  // 178 by 210, which is 12 less than the grid step both ways; that difference is the gap between
  // neighbouring tiles in LayoutItemGrid.
  Node* b = Panel(holder, "m_BaseItem", {0, 0}, {kGridCellW - 12, kGridCellH - 12}, kWhite, 16);
  b->Add<mk::Button>();
  Node* well = Panel(b, "itemWell", {0, 42}, {120, 120}, Color::Rgb(0x2B3A4A), 14);
  well->Get<Image>()->raycastTarget = false;
  style::Picture(b, defs::node::kItemRowPicture, {0, 42}, {110, 110}, "item.0");
  Node* name = Label(b, defs::node::kItemRowName, {0, -48}, {170, 56}, "", 23, kText);
  name->Get<Text>()->bold = true;
  Label(b, defs::node::kItemRowNumber, {0, -89}, {170, 26}, "", 20, kTextMuted);
  // A dark pane over the whole tile, later than the other children so that it dims them. It is
  // closed to touches, so a tap on a locked tile still arrives at the tile's button.
  Node* lock =
      Panel(b, defs::node::kItemRowLock, {0, 0}, {kGridCellW - 12, kGridCellH - 12}, Color::Rgb(0x101820, 165), 16);
  lock->Get<Image>()->raycastTarget = false;
  style::Picture(lock, "LockIcon", {0, 42}, {72, 72}, IconName(Icon::LockLight));
  lock->SetActive(false);
}

// ---------------------------------------------------------------------------
// The assembler bar and the recipe card

void BuildProductBar(Scene& scene) {
  Node* root = BarRoot(scene, defs::node::kProductBar, kProductBarTop);
  LangLabel(root, "Text020403Desc", {0, kProductBarTop - 26}, {820, 44}, text::kProductStepPickProduct, kFontSmall - 2,
            kMutedOnDark);

  // The upper of two rows. The product button spans -409 to 137, and OK and close follow in the
  // same columns as on the other bars, at 100 high instead of 120.
  const float y1 = -612;
  Node* prod = style::Button(root, "ClsBtnClick.PopupProductList", {-136, y1}, {546, 100}, kChromeLight, "",
                      Handler(&ClsBtnClick::PopupProductList));
  Node* well = Panel(prod, "imgPopup03BtnWell", {-225, 0}, {88, 88}, Color::Rgb(0x33495F), 12);
  well->Get<Image>()->raycastTarget = false;
  Node* pic = style::Picture(prod, "imgPopup03Btn", {-225, 0}, {82, 82}, "item.0");
  Node* name = Label(prod, "txtPopup03Btn", {-20, 16}, {300, 50}, "", 30, kWhite, HAlign::Left);
  name->Get<Text>()->bold = true;
  name->Get<Text>()->wrap = false;
  Node* no = Label(prod, "txtPopup03ItemNo", {-20, -25}, {300, 32}, "", 22, kMutedOnDark, HAlign::Left);
  Node* bp = Panel(prod, "txtPopup03BtnBlueprint", {200, 0}, {124, 52}, kAccent, 26);
  bp->Get<Image>()->raycastTarget = false;
  LangLabel(bp, "txtPopup03BtnBlueprint.text", {0, 0}, {112, 44}, text::kBlueprint, 22, kWhite)->Get<Text>()->bold =
      true;

  OkButton(root, "ClsBtnClick.PopupProductOK", {218, y1}, Handler(&ClsBtnClick::PopupProductOK), {150, 100});
  CloseButton(root, "ClsBtnClick.PopupProductCancel", {356, y1}, Handler(&ClsBtnClick::PopupProductCancel),
              {110, 100});

  // Sits on the product button, while the recipe card has a ProductChange of its own; filling one
  // does not fill the other.
  auto& pc = prod->Add<ProductChange>();
  pc.pImage = pic;
  pc.pNameText = name;
  pc.txtPopup03ItemNo = no;

  // In ingredient order, so entry n - 1 belongs to button n.
  void (ClsBtnClick::*ops[3])() = {&ClsBtnClick::PopupProduct01, &ClsBtnClick::PopupProduct02,
                                   &ClsBtnClick::PopupProduct03};
  const float y2 = -712;
  for (int n = 1; n <= 3; ++n) {
    const std::string k = std::to_string(n);
    // Centres at -276, 0 and 276; with a width of 268 that leaves 8 units between neighbours.
    Node* b = style::Button(root, "ClsBtnClick.PopupProduct0" + k, {276.f * float(n - 2), y2}, {268, 100}, kChromeLight, "",
                     Handler(ops[n - 1]));
    Node* w = Panel(b, "imgPopup03Btn" + k + "Well", {-94, 0}, {84, 84}, Color::Rgb(0x33495F), 12);
    w->Get<Image>()->raycastTarget = false;
    Node* ip = style::Picture(b, "imgPopup03Btn" + k, {-94, 0}, {78, 78}, "item.0");
    Node* need = Badge(b, defs::node::kProductNeedPrefix + k + "Badge", defs::node::kProductNeedPrefix + k, {-64, -30},
                       {40, 34}, kBadge, 22);
    Node* nm = Label(b, "txtPopup03Btn" + k, {42, 26}, {170, 36}, "", 22, kWhite, HAlign::Left);
    nm->Get<Text>()->bold = true;
    nm->Get<Text>()->wrap = false;
    Node* num = Label(b, "txtPopup03No" + k, {42, -4}, {170, 28}, "", 19, kMutedOnDark, HAlign::Left);
    Node* store = Badge(b, defs::node::kProductStorePrefix + k + "Badge", defs::node::kProductStorePrefix + k,
                        {70, -32}, {110, 32}, kOk, 20, "cellmenu.store");
    // Pictures, names and needed amounts have a separate field for each ingredient, so n picks the
    // one to assign; numbers and stocks are arrays counted from 0.
    const size_t i = size_t(n - 1);
    (n == 1 ? pc.item01Image : n == 2 ? pc.item02Image : pc.item03Image) = ip;
    (n == 1 ? pc.item01NameText : n == 2 ? pc.item02NameText : pc.item03NameText) = nm;
    (n == 1   ? pc.item1QtyText
     : n == 2 ? pc.item2QtyText
              : pc.item3QtyText) = need->FindChild(defs::node::kProductNeedPrefix + k);
    pc.itemNoText[i] = num;
    // Badge returned the box, but it is the label inside that ProductChange has to write.
    pc.itemStoreText[i] = store->FindChild(defs::node::kProductStorePrefix + k);
  }
  root->SetActive(false);
}

void BuildRecipeCard(Scene& scene) {
  Node* root = scene.canvas().AddChild(defs::node::kProductCard);
  root->position = kProductPopupHome;
  Shade(root, "panPopup03.shade", kProductBarTop, kTopBarBottom);
  const Vec2 centre{0, -80};
  // In the root's units the centre is at -680; on the canvas the card reaches from 310 down to
  // -470, clear of the assembler bar at -515.
  Node* card = Panel(root, "panPopup03.card", centre - kProductPopupHome, {760, 780}, kPanel);
  CloseButton(card, "CellMenus.CloseList.15", {318, 330}, CloseRecipeCard, {96, 90});

  Node* well = Panel(card, "panPopup03.well", {-250, 262}, {172, 172}, Color::Rgb(0x2B3A4A), 18);
  well->Get<Image>()->raycastTarget = false;
  Node* pic = style::Picture(card, "panPopup03.image", {-250, 262}, {160, 160}, "item.0");
  Node* name = Label(card, "panPopup03.name", {30, 285}, {330, 64}, "", 40, kText, HAlign::Left);
  name->Get<Text>()->bold = true;
  Node* no = Label(card, "panPopup03.no", {30, 228}, {330, 40}, "", 26, kTextMuted, HAlign::Left);
  Node* rule = Panel(card, "panPopup03.rule", {0, 160}, {700, 3}, kPanelLine, 0);
  rule->Get<Image>()->raycastTarget = false;

  // On the root and not on the card panel, because ShowRecipeCard takes the component from the
  // node it finds under the popup's name.
  auto& pc = root->Add<ProductChange>();
  pc.pImage = pic;
  pc.pNameText = name;
  pc.txtPopup03ItemNo = no;
  for (int n = 1; n <= 3; ++n) {
    // The row's own name, by which ShowRecipeCard finds it again to colour it; its parts add an
    // ending to it.
    const std::string k = defs::node::kProductCardIngredientPrefix + std::to_string(n);
    // Centres at 70, -105 and -280: rows 160 high with 15 between them.
    Node* row = Panel(card, k, {0, 70 - 175.f * float(n - 1)}, {700, 160}, kWhite, 16);
    Node* w = Panel(row, k + ".well", {-262, 0}, {128, 128}, Color::Rgb(0x2B3A4A), 14);
    w->Get<Image>()->raycastTarget = false;
    Node* ip = style::Picture(row, k + ".image", {-262, 0}, {118, 118}, "item.0");
    Node* need = Badge(row, k + ".needBadge", k + ".need", {-218, -44}, {56, 44}, kBadge, 28);
    Node* nm = Label(row, k + ".name", {10, 30}, {300, 50}, "", 32, kText, HAlign::Left);
    nm->Get<Text>()->bold = true;
    Node* num = Label(row, k + ".no", {10, -22}, {300, 36}, "", 24, kTextMuted, HAlign::Left);
    Node* store = Badge(row, k + ".storeBadge", k + ".store", {250, 0}, {150, 56}, kOk, 30, "cellmenu.store");
    const size_t i = size_t(n - 1);
    (n == 1 ? pc.item01Image : n == 2 ? pc.item02Image : pc.item03Image) = ip;
    (n == 1 ? pc.item01NameText : n == 2 ? pc.item02NameText : pc.item03NameText) = nm;
    (n == 1 ? pc.item1QtyText : n == 2 ? pc.item2QtyText : pc.item3QtyText) = need->FindChild(k + ".need");
    pc.itemNoText[i] = num;
    pc.itemStoreText[i] = store->FindChild(k + ".store");
  }
  root->SetActive(false);
}

// Starts at the node itself and climbs, so it works from a list's content as well as from a widget
// deep inside a tile. Null when nothing above scrolls, and for a null node.
ScrollList* ScrollOf(const Node* n) {
  for (const Node* p = n; p; p = p->parent())
    if (ScrollList* s = p->Get<ScrollList>()) return s;
  return nullptr;
}

}  // namespace

// Call this after tiles are added or removed: positions, content height and frame are worked out
// anew from the children present. It also sends the list back to its top.
void LayoutItemGrid(Node* content) {
  if (!content) return;
  int i = 0;
  for (auto& c : content->children()) {
    // Tiles marked as destroyed can still be among the children; they are passed over without
    // counting, so they leave no hole in the grid.
    if (c->destroyed()) continue;
    const int row = i / kGridColumns, col = i % kGridColumns;
    // The columns are centred on 0, at x -285, -95, 95 and 285. The first row is centred at y -123
    // and the second at -345, below the content's top edge.
    c->position = {(float(col) - float(kGridColumns - 1) / 2) * kGridCellW,
                   -(kGridPad + kGridCellH / 2 + float(row) * kGridCellH)};
    ++i;
  }
  // Rounded up, so a part-filled row counts: 9 tiles make 3 rows and a content height of 690. No
  // tiles make 0 rows, and Fit then falls back on its least height.
  const int rows = (i + kGridColumns - 1) / kGridColumns;
  // Content outside a scrolling list is laid out all the same, just without a frame to fit.
  if (ScrollList* s = ScrollOf(content)) {
    s->contentHeight = 2 * kGridPad + float(rows) * kGridCellH;
    s->Fit();
  }
}

// For click handlers of tiles, to tell the end of a drag from a tap. False for a widget that is
// not inside such a list.
bool ListWasDragged(const Node* widget) {
  const ScrollList* s = ScrollOf(widget);
  return s && s->dragged;
}

// Fills the card for the current item and lights the row of ingredient `focus`, 1 to 3; another
// number, such as 0, lights none and clears an earlier one. Showing the popup is left to the
// caller.
void ShowRecipeCard(int focus) {
  Node* card = Engine::scene().Find(defs::node::kProductCard);
  ProductChange* pc = card ? card->Get<ProductChange>() : nullptr;
  if (!pc) return;
  pc->Show(ClsData::G_CurrItemIdx);
  for (int n = 1; n <= 3; ++n)
    if (Node* row = card->FindChild(defs::node::kProductCardIngredientPrefix + std::to_string(n)))
      row->Get<Image>()->color = n == focus ? kFocus : kWhite;
}

void BuildCellMenus(Scene& scene) {
  // Registered ahead of the bars and the card, whose stock badges name the store picture.
  RegisterPictures(Game::pictures());
  BuildBuildBar(scene);
  BuildInputBar(scene);
  BuildProductBar(scene);
  BuildWorkCellList(scene);
  // The two lists share title and closer; the name of the container sets them apart for the code
  // that fills them, and the close buttons have names of their own.
  ListPopup(scene, defs::node::kMaterialList, kMaterialListHome, 71, "m_BaseItemList00", CloseMaterialLists,
            "CellMenus.CloseList.13");
  ListPopup(scene, defs::node::kSeparatorList, kSeparatorListHome, 71, "m_SeperatorItemList", CloseMaterialLists,
            "CellMenus.CloseList.17");
  BuildRecipeCard(scene);

  Node* templates = scene.canvas().AddChild("CellMenuTemplates");
  // Hiding the holder keeps the templates off the screen while their own active flags stay on.
  templates->SetActive(false);
  BuildBaseCellTemplate(templates);
  BuildBaseItemTemplate(templates);
}

}  // namespace mk
