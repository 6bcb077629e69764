/*
 * Builds the information panel with its five tabs, the strip for messages and two top buttons, and
 * supplies the icons, blueprint trees and scrolling they use. BuildHelpPanels creates the nodes,
 * many of them without text; WriteHelpPanelTexts fills captions later by looking up the same
 * names, so a renamed node loses its text. Sizes come from PanelFit, which watches the bars at the
 * bottom of the screen and calls RelayoutInfo when their top or the help book's parent changes.
 * BlueprintRows turns a recipe tree into a flat list that BuildBlueprintPage places as tiles, and
 * ScrollPane moves such content inside its clipped view.
 */
#include "game/ui/HelpPanels.h"
#include "game/defs/FactoryDefs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/ClsMssage.h"
#include "game/ui/ItemBP.h"
#include "game/ui/StatsTab.h"
#include "game/state/FeatureTexts.h"
#include "game/ui/Style.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/runtime.h"

namespace mk {

namespace {

// ---------------------------------------------------------------------------
// Geometry (canvas units). The sliding panels sit at y 465 when open, so their children use
// local y = canvas y - 465.

constexpr float kAnchorY = 465;
constexpr float kTopBarBottom = 650;
constexpr float kStripBottom = 604;   // the message bar lives between here and the top bar
constexpr float kContentTop = 500;    // below the tab row
constexpr float kContentWidth = 830;  // one help page, the blueprint view
constexpr float kScreenBottom = -770;

// Local(650) is 185 and Local(-770) is -1235, the span of the panel's background when no bar
// shows.
constexpr float Local(float canvasY) { return canvasY - kAnchorY; }

// The blueprint: a tree of tiles on blueprint paper.
constexpr Color kPaper = Color::Rgb(0x1F4E79);
constexpr Color kPaperLine = Color::Rgb(0x9CC3EA);
constexpr Color kTileProduct = Color::Rgb(0xFFFFFF);
constexpr Color kTileFinal = Color::Rgb(0xFFF1CC);
constexpr Color kTileMaterial = Color::Rgb(0xE3ECF5);
// Leaves 15 free on both sides of the view.
constexpr float kBpWidth = 800;
// A row at depth 3 starts 144 further right and is 656 wide.
constexpr float kBpIndent = 48;
constexpr float kBpTileH = 100;
constexpr float kBpRefH = 60;
constexpr float kBpGap = 12;
constexpr float kBpMargin = 16;

// PanelFit looks these up by name and passes over those that are missing or hidden.
constexpr const char* kBarNames[] = {"pan020400", "Pan0204Line", "pan020401", "pan020402", "pan020403"};

void SetText(Node* n, const std::string& s) { style::SetText(n, s); }

// Gives an empty text for an entry outside the table. The negative check comes first, as the cast
// would turn -1 into a huge index. The result refers into the table itself, so use it before the
// table changes.
const std::string& Lang(int entry) {
  static const std::string kEmpty;
  const auto& t = ClsData::G_Lang_S;
  return entry >= 0 && size_t(entry) < t.size() ? t[size_t(entry)] : kEmpty;
}

// Taps pass through the node's own picture; children with pictures are not touched. Returns the
// node so that calls can be nested.
Node* NoTouch(Node* n) {
  if (Image* img = n->Get<Image>()) img->raycastTarget = false;
  return n;
}

// A label that keeps to its box, left aligned, on one or more lines.
Node* TextBox(Node* parent, const std::string& name, Vec2 pos, Vec2 size, float font, Color color,
              HAlign align = HAlign::Left, bool bold = false) {
  // Starts empty; the text is set afterwards, through the node or its name.
  Node* n = style::Label(parent, name, pos, size, "", font, color, align);
  n->Get<Text>()->bold = bold;
  return n;
}

// Places a node between two local y values (top above bottom), full width.
void Span(Node* n, float top, float bottom, float width) {
  // Top 0 and bottom -600 give a height of 600 centred at -300. A bottom above the top gives
  // height 0 rather than a negative one. x stays as it was.
  n->size = {width, std::max(0.f, top - bottom)};
  n->position.y = (top + bottom) / 2;
}

// ---------------------------------------------------------------------------
// Where the panels end: above whatever bar shows at the bottom of the screen.

// Highest top edge of the visible, bar-sized pictures under n (full-screen shades do not count).
void VisibleTop(const Node& n, float& top) {
  // An inactive node hides its whole subtree, so the search stops there; a node that merely has no
  // visible picture is still searched through.
  if (!n.active || n.destroyed()) return;
  const Image* img = n.Get<Image>();
  // The limit of 700 is tested on the plain height here and again below on the scaled one, so a
  // small picture scaled up to a shade is left out too.
  if (img && img->color.a > 0 && n.size.x > 0 && n.size.y > 0 && n.size.y < 700) {
    Affine m = n.WorldTransform();
    Vec2 c = m.Apply({0, 0});
    float h = n.size.y * m.ScaleY();
    // Pictures centred a canvas width or more to either side have slid away and must not push the
    // panel up.
    if (c.x > -kCanvasWidth && c.x < kCanvasWidth && h < 700) top = std::max(top, c.y + h / 2);
  }
  for (auto& child : n.children()) VisibleTop(*child, top);
}

// Follows the bars at the bottom of the screen while its panel is on screen.
struct PanelFit : Behaviour {
  std::function<void(float bottom)> relayout;
  // Far from a real edge, so the first Update on screen lays the panel out.
  float last = 1e9f;
  const Node* lastBookParent = nullptr;
  Node* book = nullptr;
  Node* bars[std::size(kBarNames)] = {};
  int retry = 0;

  float BarsTop() {
    float top = kScreenBottom;
    // retry starts at 0, so the first call looks; set to 60, it lets the next 60 calls pass and
    // the one after them looks again. It counts calls, not time.
    const bool look = retry-- <= 0;
    if (look) retry = 60;  // a bar that is not on the screen is looked for once a second
    for (size_t i = 0; i < std::size(kBarNames); ++i) {
      if (!bars[i] && look) bars[i] = node->scene()->Find(kBarNames[i]);
      // A bar once found is kept by pointer, so it has to stay in the scene as long as this panel
      // does.
      if (bars[i] && bars[i]->ActiveInHierarchy()) VisibleTop(*bars[i], top);
    }
    return top;
  }
  void Update(float) override {
    if (node->position.x < -kCanvasWidth) return;  // slid out
    float b = BarsTop();
    if (!book) book = node->scene()->Find("Pan0202InfoSub4");
    const Node* bookParent = book ? book->parent() : nullptr;
    // Less than half a unit of movement is ignored to spare needless layouts. The book's parent
    // counts as well: a book that comes back to this panel may still have the sizes of the other
    // one, even if the bars have not moved.
    if (std::fabs(b - last) < 0.5f && bookParent == lastBookParent) return;
    last = b;
    lastBookParent = bookParent;
    if (relayout) relayout(b);
  }
};

// ---------------------------------------------------------------------------
// Pictures

constexpr Color kWhite = Color::Rgb(0xFFFFFF);

Picture Canvas96() { return MakePicture(96, 96); }

// n points give n - 1 segments; fewer than two draw nothing.
void Polyline(Raster& r, const std::vector<Vec2>& pts, float w, Color c) {
  for (size_t i = 1; i < pts.size(); ++i) r.Line(pts[i - 1], pts[i], w, c);
}

// Pictures have y running down, so subtracting the sine makes the angles run counter-clockwise on
// screen. Returns steps + 1 points, both ends included; steps must be at least 1, as it is divided
// by.
std::vector<Vec2> Arc(float cx, float cy, float radius, float a0, float a1, int steps) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= steps; ++i) {
    float a = a0 + (a1 - a0) * float(i) / float(steps);
    pts.push_back({cx + std::cos(a) * radius, cy - std::sin(a) * radius});
  }
  return pts;
}

// Four corners to a tooth, given as fractions of its share of the circle. With 8 teeth a share is
// 45 degrees: the edge reaches the outer radius at 6.75, leaves it at 22.5, is back on the inner
// one at 29.25 and runs on to the next tooth.
void GearShape(Raster& r, float cx, float cy, float outer, float inner, int teeth, Color c) {
  std::vector<Vec2> pts;
  for (int i = 0; i < teeth; ++i) {
    float a0 = 2 * kPi * float(i) / float(teeth), step = 2 * kPi / float(teeth);
    const float shape[4][2] = {{0.0f, inner}, {0.15f, outer}, {0.5f, outer}, {0.65f, inner}};
    for (auto& s : shape) pts.push_back({cx + std::cos(a0 + s[0] * step) * s[1], cy + std::sin(a0 + s[0] * step) * s[1]});
  }
  r.FillPolygon(pts, c);
}

Picture IconInfo() {
  Picture p = Canvas96();
  Raster r(p);
  r.StrokeCircle(48, 48, 40, 8, kWhite);
  r.FillCircle(48, 28, 7, kWhite);
  r.FillRoundRect(42, 42, 12, 32, 4, kWhite);
  return p;
}

Picture IconSettings() {
  Picture p = Canvas96();
  Raster r(p);
  GearShape(r, 48, 48, 44, 33, 8, kWhite);
  // The hole in the middle: clear the pixels, as painting transparency over them would not.
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      // Measured from the pixel's centre, so the hole comes out even around (48, 48).
      float dx = float(x) + 0.5f - 48, dy = float(y) + 0.5f - 48;
      // Compares squares to spare a root. The index takes a 96 wide picture stored row by row, so
      // it depends on the size Canvas96 makes. The gear's inner radius of 33 leaves a ring about
      // 20 wide around the hole.
      if (dx * dx + dy * dy < 13.f * 13.f) p.pixels[size_t(y * 96 + x)] = 0;
    }
  return p;
}

Picture IconClose() {
  Picture p = Canvas96();
  Raster r(p);
  r.Line({22, 22}, {74, 74}, 12, kWhite);
  r.Line({74, 22}, {22, 74}, 12, kWhite);
  return p;
}

Picture IconFactory() {
  Picture p = Canvas96();
  Raster r(p);
  // Three slopes rising to the right, the third running into the chimney at x 74 to 88; the
  // closing edge is the ground.
  const Vec2 roof[] = {{8, 86}, {8, 46}, {30, 32}, {30, 46}, {52, 32}, {52, 46}, {74, 32}, {74, 10}, {88, 10}, {88, 86}};
  r.FillPolygon(roof, kWhite);
  return p;
}

Picture IconBlueprint() {
  Picture p = Canvas96();
  Raster r(p);
  r.FillRoundRect(32, 6, 32, 24, 5, kWhite);
  r.Line({48, 30}, {48, 46}, 5, kWhite);
  r.Line({18, 46}, {78, 46}, 5, kWhite);
  r.Line({18, 46}, {18, 60}, 5, kWhite);
  r.Line({78, 46}, {78, 60}, 5, kWhite);
  r.FillRoundRect(4, 60, 30, 24, 5, kWhite);
  r.FillRoundRect(62, 60, 30, 24, 5, kWhite);
  return p;
}

Picture IconLayout() {
  Picture p = Canvas96();
  Raster r(p);
  // Cells start at 10 and 50; at 34 wide they leave a gap of 6.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) r.FillRoundRect(10.f + float(i) * 40, 10.f + float(j) * 40, 34, 34, 6, kWhite);
  return p;
}

Picture IconLock() {
  Picture p = Canvas96();
  Raster r(p);
  const Color body = Color::Rgb(0xF2B233), dark = Color::Rgb(0x3A2A00);
  // The dark shapes go first and a little wider, so a dark rim is left around the lighter ones.
  // The body comes after the shackle and covers its lower half.
  r.StrokeCircle(48, 40, 22, 10, dark);
  r.StrokeCircle(48, 40, 22, 6, Color::Rgb(0xB7C3CF));
  r.FillRoundRect(18, 42, 60, 46, 8, dark);
  r.FillRoundRect(21, 45, 54, 40, 6, body);
  r.FillCircle(48, 62, 6, dark);
  return p;
}

Picture IconClock() {
  Picture p = Canvas96();
  Raster r(p);
  r.StrokeCircle(48, 48, 38, 8, kWhite);
  r.Line({48, 48}, {48, 24}, 7, kWhite);
  r.Line({48, 48}, {66, 58}, 7, kWhite);
  return p;
}

Picture IconUser() {
  Picture p = Canvas96();
  Raster r(p);
  r.FillCircle(48, 30, 18, kWhite);
  r.FillRoundRect(14, 54, 68, 36, 18, kWhite);
  return p;
}

Picture IconCoin() {
  Picture p = Canvas96();
  Raster r(p);
  r.StrokeCircle(48, 48, 36, 8, kWhite);
  r.StrokeCircle(48, 48, 20, 6, kWhite);
  return p;
}

Picture IconDouble() {
  Picture p = Canvas96();
  Raster r(p);
  r.StrokeCircle(36, 52, 26, 7, kWhite);
  r.StrokeCircle(60, 44, 26, 7, kWhite);
  r.Line({60, 32}, {60, 56}, 6, kWhite);
  r.Line({48, 44}, {72, 44}, 6, kWhite);
  return p;
}

Picture IconAd() {
  Picture p = Canvas96();
  Raster r(p);
  r.StrokeRoundRect(8, 18, 80, 60, 12, 7, kWhite);
  const Vec2 play[] = {{40, 34}, {40, 62}, {64, 48}};
  r.FillPolygon(play, kWhite);
  return p;
}

Picture IconGrid() {
  Picture p = Canvas96();
  Raster r(p);
  // Cells start at 8, 36 and 64, with gaps of 4.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.FillRoundRect(8.f + float(i) * 28, 8.f + float(j) * 28, 24, 24, 4, kWhite);
  return p;
}

Picture IconBuild() {
  Picture p = Canvas96();
  Raster r(p);
  r.FillRoundRect(40, 12, 16, 72, 5, kWhite);
  r.FillRoundRect(12, 40, 72, 16, 5, kWhite);
  return p;
}

Picture IconRotate() {
  Picture p = Canvas96();
  Raster r(p);
  // From 27 to 315 degrees in 24 steps of 12, which leaves an opening in the ring.
  Polyline(r, Arc(48, 50, 32, kPi * 0.15f, kPi * 1.75f, 24), 9, kWhite);
  // Repeats Arc's formula for its first point, about (76.5, 35.5), so that the head sits on the
  // arc's start; centre and radius must change in both places.
  Vec2 tip{48 + std::cos(kPi * 0.15f) * 32, 50 - std::sin(kPi * 0.15f) * 32};
  const Vec2 head[] = {{tip.x - 16, tip.y - 10}, {tip.x + 14, tip.y - 14}, {tip.x + 4, tip.y + 16}};
  r.FillPolygon(head, kWhite);
  return p;
}

Picture IconDelete() {
  Picture p = Canvas96();
  Raster r(p);
  r.FillRoundRect(16, 18, 64, 10, 3, kWhite);
  r.FillRoundRect(38, 10, 20, 10, 3, kWhite);
  const Vec2 can[] = {{22, 32}, {74, 32}, {68, 88}, {28, 88}};
  r.FillPolygon(can, kWhite);
  return p;
}

Picture IconResearch() {
  Picture p = Canvas96();
  Raster r(p);
  const Vec2 flask[] = {{38, 8}, {58, 8}, {58, 38}, {84, 84}, {12, 84}, {38, 38}};
  r.FillPolygon(flask, kWhite);
  return p;
}

Picture IconMove() {
  Picture p = Canvas96();
  Raster r(p);
  r.Line({12, 48}, {64, 48}, 14, kWhite);
  const Vec2 head[] = {{56, 22}, {88, 48}, {56, 74}};
  r.FillPolygon(head, kWhite);
  return p;
}

Picture IconChart() {
  Picture p = Canvas96();
  Raster r(p);
  const float bars[][2] = {{14, 40}, {40, 64}, {66, 28}};  // left edge, height
  for (const auto& b : bars) {
    // The bars stand on y 84 and y runs down, so a height of 64 puts the top at 20.
    const Vec2 box[] = {{b[0], 84}, {b[0] + 18, 84}, {b[0] + 18, 84 - b[1]}, {b[0], 84 - b[1]}};
    r.FillPolygon(box, kWhite);
  }
  r.Line({8, 88}, {90, 88}, 6, kWhite);
  return p;
}

// ---------------------------------------------------------------------------
// The help book: four pages of texts with their page buttons.

struct HelpPageDef {
  const char* title;
  const char* itemPrefix;
  // Items are numbered from 1 up to this; on page 1 it must not exceed the number of icons below.
  int count;
};
constexpr HelpPageDef kHelpPages[ClsInfoHelp::kHelpPages] = {
    {"TxtHtP01Title", "TxtHtP01", 11},
    {"TxtHtP02Title", "TxtHtP02", 6},
    {"TxtHtP03Title", "TxtHtP03", 5},
    {"TxtHtP04Title", "TxtHtP04", 5},
};
// The first page explains the screen's parts: each line gets the picture of what it explains.
constexpr const char* kPage1Icons[11] = {"help.icon.coin",  "help.icon.info",   "help.icon.double",
                                         "help.icon.ad",    "help.icon.grid",   "help.icon.build",
                                         "help.icon.rotate", "help.icon.delete", "help.icon.settings",
                                         "help.icon.research", "help.icon.move"};

// Used to build node names: "TxtHtP01" and 3 give "TxtHtP0103".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

constexpr float kPageButtonsH = 88;
constexpr float kPageTitleH = 104;
// The desktop keys close the first page, under the buttons they stand for.
constexpr const char* kKeysCard = "TxtHtP01KeysCard";
constexpr float kKeysTitleH = 40;

// Lays a page out for a view of w x vh: the title band, then the items sharing the rest.
void LayoutHelpPage(Node& page, float w, float vh, int count) {
  page.size = {w, vh};
  const auto& kids = page.children();
  if (kids.empty()) return;
  // The page's origin is its centre and y runs up. With no bar on the screen the view is 1158
  // high: top is 567, the items begin at 451 and the bottom limit is -571.
  const float top = vh / 2 - 12;
  Node* title = kids[0].get();
  title->size = {w - 32, kPageTitleH};
  title->position = {0, top - kPageTitleH / 2};
  if (!title->children().empty()) title->children()[0]->size = {w - 72, kPageTitleH - 12};
  float y = top - kPageTitleH - 12;
  float bottom = -vh / 2 + 8;
  // Known by name and place: the keys card counts as such only as the page's last child.
  Node* keys = kids.back()->name == kKeysCard ? kids.back().get() : nullptr;
  if (keys) {
    // Four lines of keys and their title; the page's other cards share what is left.
    const float keysH = std::clamp((y - bottom) * 0.22f, 150.f, 210.f);
    // In that view 0.22 of the 1022 units would be 224.8; it is held to 210, so the cards above
    // share 812.
    keys->size = {w - 32, keysH - 8};
    keys->position = {0, bottom + keysH / 2};
    const auto& parts = keys->children();
    if (parts.size() >= 2) {
      parts[0]->size = {keys->size.x - 32, kKeysTitleH};
      parts[0]->position = {0, keys->size.y / 2 - 6 - kKeysTitleH / 2};
      parts[1]->size = {keys->size.x - 32, keys->size.y - kKeysTitleH - 18};
      parts[1]->position = {0, -kKeysTitleH / 2 - 4};
    }
    bottom += keysH;
  }
  // 812 over 11 cards gives 73.8 per card, 65.8 of it drawn and 8 left as the gap. Page 2 has no
  // keys card: 1022 over 6 would be 170 and is held to 120. At the floor of 40 the cards can run
  // past the view, which clips them. The max keeps a count of 0 from being divided by.
  const float itemH = std::clamp((y - bottom) / float(std::max(1, count)), 40.f, 120.f);
  // Child 0 is the title band, placed above.
  for (size_t i = 1; i < kids.size(); ++i) {
    Node* card = kids[i].get();
    if (card == keys) continue;
    card->size = {w - 32, itemH - 8};
    card->position = {0, y - itemH / 2};
    const auto& parts = card->children();
    // Badge first, text second, as BuildBook adds them. The text runs from 96 inside the left edge
    // to 16 inside the right one, clear of the 60 wide badge.
    if (parts.size() >= 2) {
      parts[0]->position.x = -card->size.x / 2 + 44;
      Node* text = parts[1].get();
      text->size = {card->size.x - 112, card->size.y - 6};
      text->position.x = 40;
    }
    y -= itemH;
  }
}

}  // namespace

// Needs the book to hang in a node whose origin is the top edge of the space to fill: y then runs
// from 0 down to -h. Buttons, view and cards get new sizes and places; the pages keep their
// distance along the strip.
void FitHelpBook(Node& book) {
  Node* slot = book.parent();
  Node* view = book.FindChild("Pan0202InfoSub4View");
  if (!slot || !view) return;
  const float w = slot->size.x > 0 ? slot->size.x : kContentWidth;
  const float h = slot->size.y;
  // At 830 wide, 800 over four buttons gives 200, centred at -315, -105, 105 and 315.
  const float bw = (w - 3 * 10) / 4;
  for (int i = 0; i < ClsInfoHelp::kHelpPages; ++i) {
    const std::string name = "ClsInfoHelp.Pan0202InfoSub4Btn" + std::to_string(i + 1) + "Click";
    if (Node* b = book.FindChild(name)) {
      b->position = {-w / 2 + bw / 2 + float(i) * (bw + 10), -8 - kPageButtonsH / 2};
      b->size = {bw, kPageButtonsH};
      if (Node* cap = b->FindChild(name + ".caption")) cap->size = {bw - 16, kPageButtonsH - 8};
    }
  }
  // Starts 8 below the buttons, which end at -96. Must come before the pages, as they are laid out
  // to the view's new height.
  Span(view, -kPageButtonsH - 16, -h, w);
  for (int p = 0; p < ClsInfoHelp::kHelpPages; ++p)
    if (Node* page = view->FindChild("Pan0202InfoSub4Page" + std::to_string(p + 1)))
      LayoutHelpPage(*page, w, view->size.y, kHelpPages[p].count);
}

namespace {

// The places and sizes given here are first values; FitHelpBook sets those that suit the panel.
Node* BuildBook(Node* parent) {
  Node* book = parent->AddChild("Pan0202InfoSub4");
  // Page buttons: numbers read in any language; the chosen one's caption turns red.
  const float w = (kContentWidth - 3 * 10) / 4;
  for (int i = 0; i < ClsInfoHelp::kHelpPages; ++i) {
    const std::string name = "ClsInfoHelp.Pan0202InfoSub4Btn" + std::to_string(i + 1) + "Click";
    const int page = i + 1;
    style::Button(book, name, {-kContentWidth / 2 + w / 2 + float(i) * (w + 10), -8 - kPageButtonsH / 2},
                  {w, kPageButtonsH}, style::kChromeLight, std::to_string(page),
                  [page] {
                    // Asked for at the press, since Game creates the controllers after the panels.
                    if (ClsInfoHelp::instance) ClsInfoHelp::instance->Pan0202InfoSub4Click(page);
                  },
                  44);
  }
  // Page 1 is the one showing until a page button is pressed.
  if (Node* first = book->FindChild("ClsInfoHelp.Pan0202InfoSub4Btn1Click.caption"))
    first->Get<Text>()->color = Color::Rgb(0xFF5A4E);
  if (Node* first = book->FindChild("ClsInfoHelp.Pan0202InfoSub4Btn1Click")) first->Get<Image>()->color = style::kChrome;
  Node* view = style::Panel(book, "Pan0202InfoSub4View", {0, -400}, {kContentWidth, 600}, style::kPanelLine, 16);
  view->clipChildren = true;
  // The pages stand in a row on the strip, the first at 0, and the view clips off those beside it;
  // shifting the strip left by one page width shows the next.
  Node* strip = view->AddChild("Pan0202InfoSub4Content");
  for (int p = 0; p < ClsInfoHelp::kHelpPages; ++p) {
    const HelpPageDef& def = kHelpPages[p];
    Node* page = strip->AddChild("Pan0202InfoSub4Page" + std::to_string(p + 1));
    page->position = {ClsInfoHelp::kPageWidth * float(p), 0};
    Node* band = style::Panel(page, "Pan0202InfoSub4Page" + std::to_string(p + 1) + "Band", {0, 0},
                              {kContentWidth - 32, kPageTitleH}, style::kChrome, 14);
    TextBox(band, def.title, {0, 0}, {kContentWidth - 72, kPageTitleH - 12}, 32, style::kTextOnDark, HAlign::Center,
            true);
    for (int i = 1; i <= def.count; ++i) {
      Node* card = style::Panel(page, std::string(def.itemPrefix) + TwoDigits(i) + "Card", {0, 0},
                                {kContentWidth - 32, 80}, style::kPanel, 12);
      NoTouch(card);
      Node* badge = style::Panel(card, card->name + "Badge", {-(kContentWidth - 32) / 2 + 44, 0}, {60, 60},
                                 p == 0 ? style::kAccent : style::kGold, 30);
      NoTouch(badge);
      if (p == 0) {
        // The icons count from 0, the items from 1.
        style::Picture(badge, badge->name + "Icon", {0, 0}, {40, 40}, kPage1Icons[i - 1]);
      } else {
        Node* num = style::Label(badge, badge->name + "No", {0, 0}, {56, 56}, std::to_string(i), 30, style::kChrome);
        num->Get<Text>()->bold = true;
      }
      TextBox(card, std::string(def.itemPrefix) + TwoDigits(i), {40, 0}, {kContentWidth - 144, 70}, 27,
              style::kText);
    }
    if (p == 0) {
      // Added after the item cards because LayoutHelpPage expects it as the last child; inside it,
      // the title has to come before the key lines.
      Node* keys = NoTouch(style::Panel(page, kKeysCard, {0, 0}, {kContentWidth - 32, 160}, style::kPanel, 12));
      TextBox(keys, "TxtHtP01KeysTitle", {0, 50}, {kContentWidth - 64, kKeysTitleH}, 27, style::kText, HAlign::Left,
              true);
      TextBox(keys, "TxtHtP01Keys", {0, -20}, {kContentWidth - 64, 110}, 24, style::kTextMuted);
    }
  }
  return book;
}

// ---------------------------------------------------------------------------
// The information panel

constexpr float kTabH = 84;
constexpr float kTabY = 552;  // canvas

// The nodes RelayoutInfo resizes, gathered once while building. They belong to the panel's tree;
// these are plain pointers to them.
struct InfoLayout {
  Node* bg = nullptr;
  Node* sub1View = nullptr;
  Node* sub2View = nullptr;
  Node* sub3View = nullptr;
  Node* sub5View = nullptr;
  Node* slot = nullptr;
};

// Takes the top edge of the bars in canvas units and fits the panel above it. With no bar, barsTop
// is -770, so the content area runs from 500 to -762 and h is 1262.
void RelayoutInfo(Node& info, const InfoLayout& l, float barsTop) {
  const float bottomCanvas = barsTop + 8;
  Span(l.bg, Local(kTopBarBottom), Local(barsTop), kCanvasWidth);
  const float h = kContentTop - bottomCanvas;  // height of the content area
  // A view that grows or shrinks at its bottom keeps what was at its top edge there: a list
  // opened at its top stays at its top when a bar comes up beneath the panel.
  Node* views[] = {l.sub1View, l.sub2View, l.sub3View, l.sub5View};
  // How far a list has been moved up from its top position, read before the views change size. A
  // list moved by 50 in a view 600 high stands at 350, and goes to 681 when the view becomes 1262
  // high.
  float fromTop[std::size(views)] = {};
  for (size_t i = 0; i < std::size(views); ++i)
    if (ScrollPane* pane = views[i]->Get<ScrollPane>(); pane && pane->content)
      fromTop[i] = pane->content->position.y - views[i]->size.y / 2;
  // The layer views start at the content area's top (their parents sit there).
  Span(l.sub1View, 0, -h, kContentWidth);
  Span(l.sub3View, 0, -h, kContentWidth);
  // Leaves room for the row of factory buttons, which ends at -104.
  Span(l.sub2View, -112, -h, kContentWidth);
  Span(l.sub5View, 0, -h, kContentWidth);
  for (size_t i = 0; i < std::size(views); ++i)
    if (ScrollPane* pane = views[i]->Get<ScrollPane>()) {
      if (pane->content) pane->content->position.y = views[i]->size.y / 2 + fromTop[i];
      // Pulls in an offset that no longer fits, as when the view has grown past the end of the
      // list.
      pane->Clamp();
    }
  l.slot->size = {kContentWidth, h};
  // The book can also hang on the help-page panel, and is then left alone here.
  if (Node* book = info.scene()->Find("Pan0202InfoSub4"); book && book->parent() == l.slot) FitHelpBook(*book);
}

// i is the number in the handler's name, not the place in the row. With an icon the caption makes
// room: it runs from 54 inside the left edge to 6 inside the right one, past an icon that ends at
// 46.
Node* Tab(Node* parent, int i, float x, float w, const std::string& icon, void (*handler)()) {
  const std::string name = "ClsInfoClick.Btn0202Info0" + std::to_string(i) + "Click";
  Node* tab = style::Button(parent, name, {x, Local(kTabY)}, {w, kTabH}, style::kChromeLight, " ", handler, 26);
  // Used unchecked below, so the button has to come with a caption child.
  Node* caption = tab->FindChild(name + ".caption");
  if (!icon.empty()) {
    style::Picture(tab, name + ".icon", {-w / 2 + 28, 0}, {36, 36}, icon);
    caption->position.x = 24;
    caption->size.x = w - 60;
  } else {
    caption->Get<Text>()->fontSize = 44;
    SetText(caption, "?");
  }
  return tab;
}

// A scrolling layer view: a clip over a content node that the finger drags.
Node* LayerView(Node* layer, const std::string& name, Color bg) {
  // The size is provisional until RelayoutInfo. The content starts empty: the caller adds its
  // cards and then reports their total size through SetContent, as the pane does not work it out.
  Node* view = style::Panel(layer, name + "View", {0, -300}, {kContentWidth, 600}, bg, 16);
  view->clipChildren = true;
  Node* content = view->AddChild(name + "Content");
  auto& pane = view->Add<ScrollPane>();
  pane.content = content;
  Node* bar = style::Panel(view, name + "Bar", {kContentWidth / 2 - 8, 0}, {8, 40}, Color::Rgb(0x8795A4, 160), 4);
  NoTouch(bar);
  pane.bar = bar;
  return view;
}

// top is the card's upper edge, so a stack is built by lowering it by the height plus a gap. The
// card comes out 806 wide.
Node* Card(Node* parent, const std::string& name, float top, float h) {
  Node* c = style::Panel(parent, name, {0, top - h / 2}, {kContentWidth - 24, h}, Color::Rgb(0xFFFFFF), 16);
  NoTouch(c);
  return c;
}

// Caption on the left, value on the right, on one line of a card.
void ValueRow(Node* card, const std::string& captionName, const std::string& valueName, float y, const char* icon) {
  // On a card 806 wide the caption runs from -323 to 17 and the value from 63 to 383, so the two
  // boxes stay apart. A null icon leaves out the badge but not its space.
  const float w = card->size.x;
  if (icon) {
    Node* badge = NoTouch(style::Panel(card, captionName + "Badge", {-w / 2 + 40, y}, {52, 52}, style::kAccent, 26));
    style::Picture(badge, captionName + "Icon", {0, 0}, {34, 34}, icon);
  }
  TextBox(card, captionName, {-w / 2 + 80 + 170, y}, {340, 60}, 28, style::kTextMuted);
  Node* v = TextBox(card, valueName, {w / 2 - 20 - 160, y}, {320, 64}, 36, style::kText, HAlign::Right, true);
  v->Get<Text>()->wrap = false;
}

// Stacks the cards from y -12 downwards, y being the next card's top edge. Heights, gaps and
// margins add up to 806, handed to the pane at the end as the content's height. A card added
// without lowering y would lie over the next one and leave the scroll too short.
void BuildSub1(Node* layer) {
  Node* view = LayerView(layer, "Pan0202InfoSub1", style::kPanelLine);
  Node* c = view->FindChild("Pan0202InfoSub1Content");
  float y = -12;
  Node* f = Card(c, "Pan0202InfoSub1Factory", y, 128);
  style::Picture(f, "Pan0202InfoSub1Icon", {-f->size.x / 2 + 62, 0}, {96, 96}, "item.88");
  TextBox(f, "TxtFactoryName", {60, 22}, {f->size.x - 160, 56}, 38, style::kText, HAlign::Left, true);
  TextBox(f, "TxtFactoryPlayTime", {60, -30}, {f->size.x - 160, 40}, 26, style::kTextMuted);
  y -= 128 + 14;
  Node* inc = Card(c, "Pan0202InfoSub1Income", y, 176);
  ValueRow(inc, "Pan0202InfoSub1IdleCap", "TxtIdleMoney", 42, "help.icon.coin");
  ValueRow(inc, "Pan0202InfoSub1SaleCap", "TxtIdleMoney2", -42, "help.icon.double");
  y -= 176 + 14;
  Node* tm = Card(c, "Pan0202InfoSub1Time", y, 150);
  NoTouch(style::Panel(tm, "Pan0202InfoSub1TimeBadge", {-tm->size.x / 2 + 40, 0}, {52, 52}, style::kAccent, 26));
  style::Picture(tm->FindChild("Pan0202InfoSub1TimeBadge"), "Pan0202InfoSub1TimeIcon", {0, 0}, {34, 34},
                 "help.icon.clock");
  TextBox(tm, "TxtTotPlayTime", {40, 34}, {tm->size.x - 120, 52}, 30, style::kText);
  TextBox(tm, "TxtCurrPlayTime", {40, -32}, {tm->size.x - 120, 48}, 28, style::kTextMuted);
  y -= 150 + 14;
  Node* up = Card(c, "Pan0202InfoSub1Upgrade", y, 176);
  ValueRow(up, "Pan0202InfoSub1UP1Cap", "TxtLevelUP1", 42, "help.icon.build");
  ValueRow(up, "Pan0202InfoSub1UP2Cap", "TxtLevelUP2", -42, "help.icon.research");
  y -= 176 + 14;
  Node* user = Card(c, "Pan0202InfoSub1User", y, 96);
  NoTouch(style::Panel(user, "Pan0202InfoSub1UserBadge", {-user->size.x / 2 + 40, 0}, {52, 52}, style::kAccent, 26));
  style::Picture(user->FindChild("Pan0202InfoSub1UserBadge"), "Pan0202InfoSub1UserIcon", {0, 0}, {34, 34},
                 "help.icon.user");
  TextBox(user, "TxtUserID", {40, 0}, {user->size.x - 120, 60}, 30, style::kText);
  y -= 96 + 12;
  view->Get<ScrollPane>()->SetContent(c, {kContentWidth, -y});
}

void BuildSub3(Node* layer) {
  Node* view = LayerView(layer, "Pan0202InfoSub3", style::kPanelLine);
  Node* c = view->FindChild("Pan0202InfoSub3Content");
  float y = -12;
  // These numbers end the node names, and WriteHelpPanelTexts runs the same range, so the two
  // loops belong together. Five rows of 152 after the first 12 make a content height of 772.
  for (int kind = 2; kind <= 6; ++kind) {
    const std::string k = std::to_string(kind);
    Node* row = Card(c, "Pan0202InfoSub3Row" + k, y, 140);
    const float w = row->size.x;
    // Added before the picture, so it lies behind it.
    NoTouch(style::Panel(row, "Pan0202InfoSub3Frame" + k, {-w / 2 + 72, 0}, {116, 116}, style::kChrome, 14));
    style::Picture(row, "Pan0202InfoSub3Cell" + k, {-w / 2 + 72, 0}, {104, 104}, "cell." + k);
    TextBox(row, "Pan0202InfoSub3Name" + k, {70, 36}, {w - 180, 48}, 32, style::kText, HAlign::Left, true);
    TextBox(row, "Pan0202InfoSub3Desc" + k, {70, -20}, {w - 180, 76}, 26, style::kTextMuted);
    y -= 140 + 12;
  }
  view->Get<ScrollPane>()->SetContent(c, {kContentWidth, -y});
}

void BuildSub2(Node* layer) {
  // The factory buttons: the factory's final product and its name.
  const float w = (kContentWidth - 4 * 9) / 5;
  // Five buttons 158.8 wide with gaps of 9 fill the 830. The width and the handler table are both
  // made for five, so more blueprints need both changed.
  for (int i = 0; i < ClsInfoHelp::kBlueprints; ++i) {
    static void (*const kHandlers[])() = {ClsInfoClick::Btn0202InfoSub201Click, ClsInfoClick::Btn0202InfoSub202Click,
                                          ClsInfoClick::Btn0202InfoSub203Click, ClsInfoClick::Btn0202InfoSub204Click,
                                          ClsInfoClick::Btn0202InfoSub205Click};
    const std::string name = "ClsInfoClick.Btn0202InfoSub20" + std::to_string(i + 1) + "Click";
    Node* b = style::Button(layer, name, {-kContentWidth / 2 + w / 2 + float(i) * (w + 9), -8 - 48}, {w, 96},
                            style::kChromeLight, "", kHandlers[i]);
    style::Picture(b, name + ".icon", {0, 16}, {52, 52}, "item." + std::to_string(BlueprintFinalItem(i)));
    // Named in the same pattern as the tab captions, because WriteHelpPanelTexts writes the
    // factory's name through it.
    Node* cap = style::Label(b, name + ".caption", {0, -30}, {w - 10, 32}, "", 22, style::kTextOnDark);
    cap->Get<Text>()->bold = true;
  }
  Node* view = style::Panel(layer, "Pan0202InfoSub2View", {0, -400}, {kContentWidth, 600}, kPaper, 16);
  view->clipChildren = true;
  Node* rect = view->AddChild("Img202InfoSub2Rect");
  // Empty, hidden pages, one per blueprint. BuildBlueprintPage fills the page it is handed and
  // returns its size, so no content size is set here.
  for (int i = 0; i < ClsInfoHelp::kBlueprints; ++i) rect->AddChild("BluePrint" + std::to_string(i + 1))->SetActive(false);
  auto& pane = view->Add<ScrollPane>();
  pane.content = rect;
  Node* bar = style::Panel(view, "Pan0202InfoSub2Bar", {kContentWidth / 2 - 8, 0}, {8, 40}, Color::Rgb(0xFFFFFF, 150), 4);
  NoTouch(bar);
  pane.bar = bar;
}

void BuildInfoPanel(Scene& scene) {
  Node* info = scene.canvas().AddChild("pan0202Info");
  info->position = ClsInfoHelp::kOffScreen;
  InfoLayout l;
  l.bg = style::Panel(info, "Pan0202InfoBG", {0, 0}, {kCanvasWidth, 100}, style::kPanelLine, 0);
  NoTouch(style::Panel(info, "Pan0202InfoHeader", {0, Local((kTopBarBottom + kContentTop + 4) / 2)},
                       {kCanvasWidth, kTopBarBottom - kContentTop - 4}, style::kChrome, 0));

  // Five tabs and the back button along the top, under the message bar; the statistics tab
  // sits before the help pages' "?", which stays last.
  const float closeW = 96, gap = 8;
  // Five gaps: four between the tabs and one before the back button. The 20 are margins of 10 at
  // both ends.
  const float tabW = (kCanvasWidth - 20 - closeW - 5 * gap) / 5;
  float x = -kCanvasWidth / 2 + 10 + tabW / 2;
  // The tabs from left to right, by their handler's number. icons and handlers are sorted by that
  // number instead: the fourth tab seen is 5, index 4, the chart; the last one is 4, index 3, the
  // help pages.
  const int order[5] = {1, 2, 3, 5, 4};
  const char* icons[5] = {"help.icon.factory", "help.icon.blueprint", "help.icon.layout", "", "help.icon.chart"};
  void (*handlers[5])() = {ClsInfoClick::Btn0202Info01Click, ClsInfoClick::Btn0202Info02Click,
                           ClsInfoClick::Btn0202Info03Click, ClsInfoClick::Btn0202Info04Click,
                           ClsInfoClick::Btn0202Info05Click};
  for (int k = 0; k < 5; ++k, x += tabW + gap) {
    const int i = order[k] - 1;
    Tab(info, i + 1, x, tabW, icons[i], handlers[i]);
  }
  Node* close = style::Button(info, "ClsInfoHelp.EscRun", {kCanvasWidth / 2 - 10 - closeW / 2, Local(kTabY)},
                              {closeW, kTabH}, style::kCancel, "", [] {
                                if (ClsInfoHelp::instance) ClsInfoHelp::instance->EscRun();
                              });
  style::Picture(close, "ClsInfoHelp.EscRun.icon", {0, 0}, {44, 44}, "help.icon.close");

  // The four layers hang from the content area's top edge.
  const Vec2 contentTop{0, Local(kContentTop)};
  Node* sub1 = info->AddChild("Pan0202InfoSub1");
  Node* sub2 = info->AddChild("Pan0202InfoSub2");
  Node* sub3 = info->AddChild("Pan0202InfoSub3");
  Node* sub5 = info->AddChild("Pan0202InfoSub5");
  l.slot = info->AddChild("Pan0202InfoSub4Slot");
  for (Node* n : {sub1, sub2, sub3, sub5, l.slot}) n->position = contentTop;
  BuildSub1(sub1);
  BuildSub2(sub2);
  BuildSub3(sub3);
  l.sub5View = BuildStatsLayer(sub5);
  BuildBook(l.slot);
  // Pan0202InfoSub2, the blueprints, is left active, so it is the layer the panel starts with.
  sub1->SetActive(false);
  sub3->SetActive(false);
  sub5->SetActive(false);
  l.slot->SetActive(false);
  l.sub1View = sub1->FindChild("Pan0202InfoSub1View");
  l.sub2View = sub2->FindChild("Pan0202InfoSub2View");
  l.sub3View = sub3->FindChild("Pan0202InfoSub3View");

  auto& fit = info->Add<PanelFit>();
  // Copies l, which is gone when this function returns. The nodes it points to belong to the same
  // panel as the PanelFit.
  fit.relayout = [info, l](float b) { RelayoutInfo(*info, l, b); };
  // A first layout right away: PanelFit rests while the panel is off to the left, so the
  // provisional sizes would otherwise stay until it slides in.
  RelayoutInfo(*info, l, fit.BarsTop());
}

// ---------------------------------------------------------------------------
// Message bar and the two top-bar buttons

constexpr float kStripHeight = kTopBarBottom - kStripBottom;

// The panels with a title bar ("<panel>.header") that the strip must leave readable.
constexpr const char* kHeaderPanels[] = {"pan02040001", "pan02040004", "pan02040006", "pan0202Set", "pan0202Money",
                                         "pan0202UP"};

// Panels leave the screen by sliding to the left and can still be active there, so the position is
// checked as well. A null node counts as off screen.
bool OnScreen(const Node* n) { return n && n->ActiveInHierarchy() && n->position.x > -kCanvasWidth; }

// Bottom edge of a canvas node, in canvas units.
float BottomOf(const Node& n) {
  // The world scale is included, so the edge is also right for a node that is drawn scaled.
  const Affine m = n.WorldTransform();
  return m.Apply({0, 0}).y - n.size.y * m.ScaleY() / 2;
}

// Keeps the strip in a band that hides nothing one reads. The information panel leaves one
// free at the top of its header; any other panel keeps its title bar, so the strip runs just
// under it; on the floor it runs just under the boost row.
struct StripPlace : Behaviour {
  // A panel and its title bar. Either stays null if it is not found, and Top then passes over the
  // pair.
  struct Held {
    Node* panel = nullptr;
    Node* header = nullptr;
  };
  Node* info = nullptr;
  Node* boosts = nullptr;
  Held panels[std::size(kHeaderPanels)];
  bool found = false;

  // Searches once and keeps the pointers, so the panels have to be in the canvas before the strip
  // is first placed, and stay there.
  void Find() {
    Node& canvas = node->scene()->canvas();
    info = canvas.FindChild("pan0202Info");
    boosts = canvas.FindChild("pan0201Boost");
    for (size_t i = 0; i < std::size(kHeaderPanels); ++i) {
      panels[i].panel = canvas.FindChild(kHeaderPanels[i]);
      panels[i].header = panels[i].panel ? panels[i].panel->FindChild(std::string(kHeaderPanels[i]) + ".header") : nullptr;
    }
    found = true;
  }
  // The first match wins: the information panel, then the panels in the order of kHeaderPanels,
  // then the boost row, and last the top bar. With the information panel open the strip's centre
  // lands at 650 - 23 = 627; a title bar ending at 500 would put it at 477.
  float Top() {
    if (!found) Find();
    if (OnScreen(info)) return kTopBarBottom;
    for (const Held& h : panels)
      if (OnScreen(h.panel) && h.header && h.header->ActiveInHierarchy()) return BottomOf(*h.header);
    if (boosts && boosts->ActiveInHierarchy()) return BottomOf(*boosts);
    return kTopBarBottom;
  }
  void Place() { node->position.y = Top() - kStripHeight / 2; }
  // Repeated while the strip is up, so it follows a panel that opens or closes during a message.
  void Update(float) override { Place(); }
};

void BuildMessageBar(Scene& scene) {
  Node* bar = scene.canvas().AddChild("ComMsgBar");
  bar->position = {0, (kTopBarBottom + kStripBottom) / 2};
  bar->size = {kCanvasWidth, kStripHeight};
  bar->Add<StripPlace>();
  bar->clipChildren = true;
  auto& img = bar->Add<Image>();
  img.color = Color::Rgb(0x0F1A26, 235);
  img.raycastTarget = false;  // taps go through to the panel beneath
  Node* text = bar->AddChild("TxtComMsg");
  text->position = ClsMssage::v0text;
  // A long message runs on in one line: wrapping and shrinking are off below, and the bar clips
  // what passes its edges.
  text->size = {1400, kTopBarBottom - kStripBottom};
  auto& t = text->Add<Text>();
  t.fontSize = 28;
  t.color = style::kGold;
  t.halign = HAlign::Left;
  t.wrap = false;
  t.shrinkToFit = false;
  bar->SetActive(false);
}

void BuildTopButtons(Scene& scene) {
  struct Def {
    const char* name;
    float x;
    const char* icon;
    // A member function, called on whatever ClsBtnClick::main is at the press; with none there,
    // the press does nothing.
    void (ClsBtnClick::*handler)();
  };
  const Def defs[] = {
      {"ClsBtnClick.Btn0202InfoClick", 262, "help.icon.blueprint", &ClsBtnClick::Btn0202InfoClick},
      {"ClsBtnClick.Btn0202SetClick", 368, "help.icon.settings", &ClsBtnClick::Btn0202SetClick},
  };
  for (const Def& d : defs) {
    // Copied out for the lambda: defs is a local table and is gone by the time of a press.
    auto handler = d.handler;
    Node* b = style::Button(&scene.canvas(), d.name, {d.x, kCanvasHeight / 2 - 60}, {92, 92}, style::kChromeLight, "",
                            [handler] {
                              if (ClsBtnClick::main) (ClsBtnClick::main->*handler)();
                            });
    // Half of 92, which makes the button round.
    b->Get<Image>()->cornerRadius = 46;
    style::Picture(b, std::string(d.name) + ".icon", {0, 0}, {58, 58}, d.icon);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

void RegisterHelpPictures(PictureRegistry& pictures) {
  // These names must match the ones handed to style::Picture, in kPage1Icons and in the tab and
  // button tables; a name changed here has to change there.
  pictures.Put("help.icon.info", IconInfo());
  pictures.Put("help.icon.settings", IconSettings());
  pictures.Put("help.icon.close", IconClose());
  pictures.Put("help.icon.factory", IconFactory());
  pictures.Put("help.icon.blueprint", IconBlueprint());
  pictures.Put("help.icon.layout", IconLayout());
  pictures.Put("help.lock", IconLock());
  pictures.Put("help.icon.clock", IconClock());
  pictures.Put("help.icon.user", IconUser());
  pictures.Put("help.icon.coin", IconCoin());
  pictures.Put("help.icon.double", IconDouble());
  pictures.Put("help.icon.ad", IconAd());
  pictures.Put("help.icon.grid", IconGrid());
  pictures.Put("help.icon.build", IconBuild());
  pictures.Put("help.icon.rotate", IconRotate());
  pictures.Put("help.icon.delete", IconDelete());
  pictures.Put("help.icon.research", IconResearch());
  pictures.Put("help.icon.move", IconMove());
  pictures.Put("help.icon.chart", IconChart());
}

void BuildHelpPanels(Scene& scene) {
  BuildTopButtons(scene);
  BuildInfoPanel(scene);
  // Over the panels, so a message shows whatever is open.
  BuildMessageBar(scene);
}

void ShowMessageBar(Scene& scene, bool on) {
  Node* bar = scene.Find("ComMsgBar");
  if (!bar) return;
  // Placed before it shows, so it does not appear for a moment where it stood at the last message.
  if (on)
    if (StripPlace* place = bar->Get<StripPlace>()) place->Place();
  bar->SetActive(on);
}

// -1 stands for a factory without a definition; BuildBlueprintPage then adds nothing.
int BlueprintFinalItem(int factoryIdx) {
  const defs::FactoryDef* f = defs::Factory(factoryIdx);
  return f ? f->finalProduct : -1;
}

// It replaces texts and builds nothing, so it can run again when the language table or the
// catalogs have changed. The fourth tab is left out, as its "?" stays the same in any language.
void WriteHelpPanelTexts(Scene& scene) {
  auto set = [&](const std::string& name, const std::string& text) { SetText(scene.Find(name), text); };
  set("ClsInfoClick.Btn0202Info01Click.caption", Lang(0));
  set("ClsInfoClick.Btn0202Info02Click.caption", Lang(15));
  set("ClsInfoClick.Btn0202Info03Click.caption", Lang(14));
  set("ClsInfoClick.Btn0202Info05Click.caption", lang::ExtraText(lang::Extra::StatsTab));
  set("TxtHtP01KeysTitle", lang::ExtraText(lang::Extra::KeysTitle));
  set("TxtHtP01Keys", lang::ExtraText(lang::Extra::KeysBody));
  set("Pan0202InfoSub1IdleCap", Lang(78));
  set("Pan0202InfoSub1SaleCap", Lang(79));
  set("Pan0202InfoSub1UP1Cap", Lang(82));
  set("Pan0202InfoSub1UP2Cap", Lang(83));
  // Kinds 2 to 6 take their descriptions from entries 16 to 20.
  for (int kind = 2; kind <= 6; ++kind) {
    const std::string k = std::to_string(kind);
    set("Pan0202InfoSub3Desc" + k, Lang(14 + kind));
    // Without a loaded catalog the names stay as they are.
    if (PopupManager::instance && !PopupManager::instance->LstBaseCellInfo.empty()) {
      try {
        set("Pan0202InfoSub3Name" + k, PopupManager::instance->SendBaseCellName(kind));
      } catch (const std::exception&) {
        // A catalog without the row leaves the name empty.
      }
    }
  }
  // A factory missing from the list gets an empty caption, not the one it had before.
  for (int i = 0; i < ClsInfoHelp::kBlueprints; ++i) {
    std::string name;
    if (Factory::instance && size_t(i) < Factory::instance->LstFactoryInfo.size())
      name = Factory::instance->LstFactoryInfo[size_t(i)].name;
    set("ClsInfoClick.Btn0202InfoSub20" + std::to_string(i + 1) + "Click.caption", name);
  }
}

// ---------------------------------------------------------------------------
// Blueprints

std::vector<BlueprintRow> BlueprintRows(const std::vector<PopupManager::ClsItem>& catalog, int finalItem) {
  // Walks the recipes depth first. If item 9 is made of 4 and 5, and 5 is made of 4, the rows are
  // 9 at depth 0, 4 and 5 at depth 1, then 4 again at depth 2, not full, with row 2 as its parent.
  // A parent thus stands before its children and a full row before the short ones of the same
  // item, and BuildBlueprintPage counts on both.
  std::vector<BlueprintRow> rows;
  std::vector<char> seen(catalog.size(), 0);
  std::function<void(int, int, int)> walk = [&](int item, int depth, int parent) {
    if (item < 0 || size_t(item) >= catalog.size()) return;  // a recipe naming no row
    const bool full = !seen[size_t(item)];
    rows.push_back({item, depth, full, parent});
    // A second appearance ends here, as its ingredients are shown further up. This also stops a
    // recipe that leads back to itself, because an item is marked before its ingredients are
    // walked.
    if (!full) return;
    seen[size_t(item)] = 1;
    // An index, not a reference: the calls below add rows and may move the vector's storage.
    const int me = int(rows.size()) - 1;
    const auto& row = catalog[size_t(item)];
    // Zero or less is an unused place in the recipe, so item 0 cannot appear as an ingredient.
    for (int s : {row.Subitem1idx, row.Subitem2idx, row.Subitem3idx})
      if (s > 0) walk(s, depth + 1, me);
  };
  walk(finalItem, 0, -1);
  return rows;
}

namespace {

// Starts with n itself and climbs to the root; null if there is no pane on the way.
ScrollPane* PaneAbove(Node* n) {
  for (; n; n = n->parent())
    if (ScrollPane* p = n->Get<ScrollPane>()) return p;
  return nullptr;
}

// Deeper tiles are narrower but end at the same right edge: at depth 2 a tile starts at -304 and
// is 704 wide, ending at 400 like the 800 wide root.
Node* BlueprintTile(Node* parent, int item, int depth, float cy, bool root, bool material) {
  const float w = kBpWidth - kBpIndent * float(depth);
  const float left = -kBpWidth / 2 + kBpIndent * float(depth);
  Node* tile = style::Panel(parent, "ItemBP.ItemBPClick." + std::to_string(item), {left + w / 2, cy}, {w, kBpTileH},
                            root ? kTileFinal : material ? kTileMaterial : kTileProduct, 14);
  Node* pic = style::Picture(tile, "itemImage", {-w / 2 + 50, 0}, {84, 84}, "");
  Node* lock = style::Picture(tile, "lock", {-w / 2 + 80, 26}, {40, 40}, "help.lock");
  lock->SetActive(false);
  Node* name = TextBox(tile, "tName", {44, 20}, {w - 112, 46}, 30, style::kText, HAlign::Left, true);
  name->Get<Text>()->wrap = false;
  Node* no = TextBox(tile, "tNo", {-w / 2 + 100 + 75, -24}, {150, 36}, 24, style::kTextMuted);
  // What is left beside the picture and the number, less a gap of 8: 530 at depth 0.
  const float saleW = w - 112 - 150 - 8;
  Node* sale = TextBox(tile, "tSale", {w / 2 - 12 - saleW / 2, -24}, {saleW, 38}, 28, style::kPriceRed, HAlign::Right,
                       true);
  sale->Get<Text>()->wrap = false;
  auto& bp = tile->Add<ItemBP>();
  bp.itemImage = pic;
  bp.tNo = no;
  bp.tName = name;
  bp.tSale = sale;
  bp.lockMark = lock;
  bp.itemidx = item;
  // The button and the ItemBP sit on the same tile, so the pointer serves as long as the button
  // does.
  ItemBP* self = &bp;
  tile->Add<mk::Button>().onClick = [self] {
    // Lifting the finger after a scroll can also arrive here as a press and must not choose the
    // item.
    if (Engine::runtime && ScrollPane::WasDrag(Engine::runtime->input())) return;
    self->ItemBPClick();
  };
  return tile;
}

// A later appearance of an item: a slim row that points at its tile above.
void BlueprintRef(Node* parent, int item, int depth, float cy, ItemBP* tile) {
  // Needs PopupManager::instance, which BuildBlueprintPage has checked. Indented like a full tile
  // of the same depth, but 60 high instead of 100.
  const float w = kBpWidth - kBpIndent * float(depth);
  const float left = -kBpWidth / 2 + kBpIndent * float(depth);
  Node* ref = style::Panel(parent, "ItemBP.RefClick." + std::to_string(item), {left + w / 2, cy}, {w, kBpRefH},
                           Color::Rgb(0xFFFFFF, 150), 12);
  PopupManager& pm = *PopupManager::instance;
  style::Picture(ref, "itemImage", {-w / 2 + 34, 0}, {48, 48}, pm.SendBaseItemImage(item));
  Node* name = TextBox(ref, "tName", {-w / 2 + 70 + (w - 200) / 2, 0}, {w - 200, 44}, 26, style::kChrome,
                       HAlign::Left, true);
  name->Get<Text>()->wrap = false;
  SetText(name, pm.SendBaseItemName(item));
  Node* tail = TextBox(ref, "tNo", {w / 2 - 70, 0}, {120, 40}, 24, style::kChrome, HAlign::Right);
  SetText(tail, "No." + std::to_string(item) + " \u2191");
  Node* target = tile ? tile->node : nullptr;
  ref->Add<mk::Button>().onClick = [ref, tile, target] {
    if (Engine::runtime && ScrollPane::WasDrag(Engine::runtime->input())) return;
    if (!tile || !target) return;
    // Choosing a product: the same as its tile. Reading the blueprint: go to the tile.
    if (ClsData::G_CurrCellIdx >= 0) {
      tile->ItemBPClick();
    } else if (ScrollPane* pane = PaneAbove(ref)) {
      // Moves the pane that holds this row; without a pane the press does nothing.
      pane->ScrollTo(*target);
    }
  };
}

// For upright or level lines: the node is the box around the two points, so a slanting pair would
// give a filled block. The added width lengthens the line by 2 at both ends and closes the
// corners: (0, 0) to (0, -100) is 4 wide and 104 high.
Node* Line(Node* parent, float x0, float y0, float x1, float y1) {
  Node* n = parent->AddChild("line");
  const float w = 4;
  n->position = {(x0 + x1) / 2, (y0 + y1) / 2};
  n->size = {std::fabs(x1 - x0) + w, std::fabs(y1 - y0) + w};
  auto& img = n->Add<Image>();
  img.color = kPaperLine;
  img.raycastTarget = false;
  return n;
}

}  // namespace

// Fills the page and returns its size, the value ScrollPane::SetContent needs; {0, 0}, with
// nothing added, means no catalog or no valid final item. The places of the rows are worked out
// before any node is made, since a line has to know where the last ingredient ends up. Nodes are
// added to what is there, so the page should be empty.
Vec2 BuildBlueprintPage(Node& page, int factoryIdx) {
  PopupManager* pm = PopupManager::instance;
  const int final = BlueprintFinalItem(factoryIdx);
  if (!pm || pm->LstItemInfo.empty() || final < 0 || size_t(final) >= pm->LstItemInfo.size()) return {0, 0};
  const std::vector<BlueprintRow> rows = BlueprintRows(pm->LstItemInfo, final);

  // cy is the row's centre and left its left edge; lastChildY is where the line down from this row
  // has to end.
  struct Placed {
    float cy, h, left;
    float lastChildY = 0;
    bool hasChild = false;
  };
  std::vector<Placed> placed(rows.size());
  float y = -kBpMargin;
  for (size_t i = 0; i < rows.size(); ++i) {
    const float h = rows[i].full ? kBpTileH : kBpRefH;
    placed[i] = {y - h / 2, h, -kBpWidth / 2 + kBpIndent * float(rows[i].depth)};
    if (rows[i].parent >= 0) {
      // The parent came earlier in rows, so its entry is filled in. A later child overwrites the
      // value, and the last one's stays.
      Placed& p = placed[size_t(rows[i].parent)];
      p.lastChildY = placed[i].cy;
      p.hasChild = true;
    }
    y -= h + kBpGap;
  }
  // y is negative by now and includes the gap after the last row. Three full rows and a short one
  // give 16 + 3 * 112 + 72 = 424, and the lower margin makes it 440.
  const float height = -y + kBpMargin;

  // Lines first, so the tiles lie over them.
  Node* lines = page.AddChild("lines");
  for (size_t i = 0; i < rows.size(); ++i) {
    const Placed& me = placed[i];
    // Down from the tile's lower edge, 24 inside its left one, to the centre of the last
    // ingredient.
    if (me.hasChild) Line(lines, me.left + kBpIndent / 2, me.cy - me.h / 2, me.left + kBpIndent / 2, me.lastChildY);
    if (rows[i].parent >= 0) {
      const Placed& p = placed[size_t(rows[i].parent)];
      // Across from that line to the row: the root's line runs at -376, and a row at depth 1
      // starts at -352.
      Line(lines, p.left + kBpIndent / 2, me.cy, me.left, me.cy);
    }
  }
  Node* tiles = page.AddChild("tiles");
  // Indexed by catalog row. Full tiles fill it as they are made, so the entry is there when a
  // short row of the same item asks for it.
  std::vector<ItemBP*> tileOf(pm->LstItemInfo.size(), nullptr);
  for (size_t i = 0; i < rows.size(); ++i) {
    const BlueprintRow& r = rows[i];
    if (r.full) {
      // Kind 0 gets the material colour, except at the root, which keeps its own.
      const bool material = pm->LstItemInfo[size_t(r.item)].kind == 0;
      Node* tile = BlueprintTile(tiles, r.item, r.depth, placed[i].cy, r.depth == 0, material);
      tileOf[size_t(r.item)] = tile->Get<ItemBP>();
    } else {
      BlueprintRef(tiles, r.item, r.depth, placed[i].cy, tileOf[size_t(r.item)]);
    }
  }
  return {kBpWidth, height};
}

// ---------------------------------------------------------------------------
// The help-page panel's frame

Node* EnsureHelpPageSlot(Scene& scene) {
  Node* host = scene.Find("pan02040006Content");
  if (!host) return nullptr;
  // A slot made earlier is not resized, so the host needs its final size before the first call.
  if (Node* slot = host->FindChild("Pan02040006HelpSlot")) return slot;
  // The book hangs from the top of the panel's content area and fills it.
  Node* slot = host->AddChild("Pan02040006HelpSlot");
  slot->position = {0, host->size.y / 2};
  slot->size = host->size;
  return slot;
}

// ---------------------------------------------------------------------------
// ScrollPane

void ScrollPane::SetContent(Node* c, Vec2 size) {
  content = c;
  contentSize = size;
  // Takes the present scale as the starting point, or the next Update could read the difference as
  // a pinch and shift the content.
  if (content) lastScale_ = content->scale.x;
  Clamp();
}

void ScrollPane::ScrollToTop() {
  // The content hangs down from its own origin while the view's origin is its centre, hence half
  // the view's height.
  if (!content) return;
  content->position = {0, node->size.y / 2};
  Clamp();
}

void ScrollPane::ScrollTo(const Node& target) {
  if (!content) return;
  // Adds up the positions from the target to the content, so the target must lie under the content
  // and the nodes between them must not be scaled.
  float y = 0;
  for (const Node* n = &target; n && n != content; n = n->parent()) y += n->position.y;
  const float s = content->scale.y;
  // Puts the target's top edge 12 under the view's. In a view 1158 high at scale 1, a target 100
  // high at -700 gives 579 - 12 + 650 = 1217, and its edge is then at 1217 - 650 = 567. Near the
  // end of the list Clamp stops the content earlier.
  content->position.y = node->size.y / 2 - 12 - s * (y + target.size.y / 2);
  Clamp();
}

void ScrollPane::Clamp() {
  if (!content) return;
  // A scale of 0 or less is read as 1.
  const float s = content->scale.x > 0 ? content->scale.x : 1;
  const float w = contentSize.x * s, h = contentSize.y * s;
  const float vw = node->size.x, vh = node->size.y;
  Vec2& p = content->position;
  // Content that fits is held at the top. When it is 2000 high in a view of 1158, y runs from 579,
  // the top, to 1421, where the lower edges meet.
  if (h <= vh) p.y = vh / 2;
  else p.y = std::clamp(p.y, vh / 2, h - vh / 2);
  // Sideways the content is centred on its origin, so the range is the same both ways: 1600 wide
  // in a view of 830, it can move 385 left or right.
  if (w <= vw) p.x = 0;
  else p.x = std::clamp(p.x, vw / 2 - w / 2, w / 2 - vw / 2);
  UpdateBar();
}

void ScrollPane::UpdateBar() {
  if (!bar || !content) return;
  const float s = content->scale.y > 0 ? content->scale.y : 1;
  const float h = contentSize.y * s, vh = node->size.y;
  // One unit of tolerance spares a bar for a rounding difference and keeps h - vh below from being
  // 0.
  if (h <= vh + 1) {
    bar->SetActive(false);
    return;
  }
  bar->SetActive(true);
  // The bar fills the share of the view that the view has of the content: 1158 of 2000 gives about
  // 670. The floor of 48 keeps it visible for a very long list.
  const float barH = std::max(48.f, vh * vh / h);
  // 0 with the list at its top, 1 at its end; the bar travels over the part of the view it does
  // not fill.
  const float f = std::clamp((content->position.y - vh / 2) / (h - vh), 0.f, 1.f);
  bar->size = {8, barH};
  bar->position = {node->size.x / 2 - 10, vh / 2 - barH / 2 - f * (vh - barH)};
}

// Being inside the view is not enough, as something may lie over it: the node hit under the finger
// has to be the view or one of its descendants.
bool ScrollPane::StartsHere(Vec2 p) const {
  if (!node->Contains(p) || !Engine::runtime) return false;
  for (Node* n = Engine::runtime->HitTestCanvas(p); n; n = n->parent())
    if (n == node) return true;
  return false;
}

// Compares where an ending touch started with where it ends, so a finger that wanders off and
// comes back to within 24 still counts as a tap.
bool ScrollPane::WasDrag(const InputState& in) {
  for (const Touch& t : in.touches)
    if (t.phase == TouchPhase::Ended && (t.pos - t.startPos).Length() > 24.f) return true;
  return false;
}

void ScrollPane::Update(float) {
  if (!content || !Engine::runtime) return;
  // A pinch scaled the content: keep what was under the view's centre there.
  const float s = content->scale.x;
  // The view's centre is its origin, and the content point lying there is -position / scale, so
  // the position has to grow with the scale: from 1 to 1.5, 800 becomes 1200.
  if (s > 0 && lastScale_ > 0 && s != lastScale_) content->position = content->position * (s / lastScale_);
  lastScale_ = s;
  const InputState& in = Engine::runtime->input();
  // One finger scrolls; a second one ends the drag, and it takes a new touch to start another.
  if (in.touches.size() == 1) {
    const Touch& t = in.touches[0];
    if (t.phase == TouchPhase::Began) {
      // Decided once, at the start: a drag that leaves the view goes on, and one that enters from
      // outside does nothing.
      dragging_ = StartsHere(t.startPos);
      touchId_ = t.id;
    }
    if (dragging_ && t.id == touchId_) {
      // Content that fits the view's width moves up and down only.
      const bool wide = contentSize.x * s > node->size.x;
      content->position += Vec2{wide ? t.delta.x : 0.f, t.delta.y};
    }
    if (t.phase == TouchPhase::Ended) dragging_ = false;
  } else {
    dragging_ = false;
  }
  // Runs without a touch as well, since the content's scale and the view's size can change between
  // frames; it also refreshes the bar.
  Clamp();
}

}  // namespace mk
