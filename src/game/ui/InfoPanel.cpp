/*
 * Builds the help interface as nodes on the canvas: two round top-bar buttons, a sliding
 * information panel with five tabs, and a message bar above them. BuildHelpPanels comes first,
 * since ShowMessageBar and WriteHelpPanelTexts find its nodes by name. The build functions mostly
 * set geometry and icons, and WriteHelpPanelTexts fills in the captions, so texts can be written
 * again without a rebuild. Heights that depend on the bars at the bottom are provisional until
 * RelayoutInfo sets them, first at the end of the build and later through the callback given to
 * PanelFit. StripPlace keeps the message bar clear of the open panel's title.
 */
#include "game/ui/InfoPanel.h"

#include <cmath>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/CellKindDefs.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/defs/TextIds.h"
#include "game/floor/Factory.h"
#include "game/state/FeatureTexts.h"
#include "game/state/LangText.h"
#include "game/ui/BlueprintTree.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/ClsMssage.h"
#include "game/ui/HelpBook.h"
#include "game/ui/Icons.h"
#include "game/ui/NodeHelpers.h"
#include "game/ui/PanelFit.h"
#include "game/ui/ScrollPane.h"
#include "game/ui/StatsTab.h"
#include "game/ui/Style.h"

namespace mk {

namespace {

// ---------------------------------------------------------------------------
// Geometry (canvas units). The sliding panels sit at y 465 when open, so their children use
// local y = canvas y - 465.

constexpr float kAnchorY = 465;
// Canvas y grows upwards, so these edges fall from the top bar at 650 over the strip's lower edge
// at 604 to the content at 500.
constexpr float kTopBarBottom = 650;
constexpr float kStripBottom = 604;   // the message bar lives between here and the top bar
constexpr float kContentTop = 500;    // below the tab row
constexpr float kContentWidth = 830;  // one help page, the blueprint view

// Turns a canvas y into a child's y on a sliding panel: 500 becomes 35 and 650 becomes 185.
constexpr float Local(float canvasY) { return canvasY - kAnchorY; }

// ---------------------------------------------------------------------------
// The information panel

constexpr float kTabH = 84;
// The centre of the row. With a height of 84 it covers 594 to 510, which leaves 10 units to the
// strip above and 10 to the content below.
constexpr float kTabY = 552;  // canvas

// The nodes that RelayoutInfo resizes. The pointers do not own them, and the relayout callback
// keeps a copy of this struct, so the nodes must live as long as the panel.
struct InfoLayout {
  Node* bg = nullptr;
  Node* sub1View = nullptr;
  Node* sub2View = nullptr;
  Node* sub3View = nullptr;
  Node* sub5View = nullptr;
  Node* slot = nullptr;
};

// Fits the panel between the top bar and `barsTop`, the canvas y of the upper edge of the bars
// below. The content ends 8 units above them: with barsTop at -400 it runs from 500 down to -392,
// so h is 892. The work has a fixed order: note the scroll offsets, resize the views, put the
// offsets back.
void RelayoutInfo(Node& info, const InfoLayout& l, float barsTop) {
  const float bottomCanvas = barsTop + 8;
  Span(l.bg, Local(kTopBarBottom), Local(barsTop), kCanvasWidth);
  const float h = kContentTop - bottomCanvas;  // height of the content area
  // A view that grows or shrinks at its bottom keeps what was at its top edge there: a list
  // opened at its top stays at its top when a bar comes up beneath the panel.
  Node* views[] = {l.sub1View, l.sub2View, l.sub3View, l.sub5View};
  // A view's origin is its centre, so the top edge is at size.y / 2 and the difference is the
  // content's distance from it. With a height of 600 and the content at 300 it is 0; when the view
  // grows to 700 the content goes to 350 and is still at the top.
  float fromTop[std::size(views)] = {};
  for (size_t i = 0; i < std::size(views); ++i)
    if (ScrollPane* pane = views[i]->Get<ScrollPane>(); pane && pane->content)
      fromTop[i] = pane->content->position.y - views[i]->size.y / 2;
  // The layer views start at the content area's top (their parents sit there).
  Span(l.sub1View, 0, -h, kContentWidth);
  Span(l.sub3View, 0, -h, kContentWidth);
  // Starts 112 lower to clear the row of blueprint buttons: 8 above them, their height of 96, and
  // 8 below.
  Span(l.sub2View, -112, -h, kContentWidth);
  Span(l.sub5View, 0, -h, kContentWidth);
  for (size_t i = 0; i < std::size(views); ++i)
    if (ScrollPane* pane = views[i]->Get<ScrollPane>()) {
      // Reads the new height, so this must come after the Span calls. Clamp follows once the
      // position is restored, because an offset that suited the old height can be out of range for
      // the new one.
      if (pane->content) pane->content->position.y = views[i]->size.y / 2 + fromTop[i];
      pane->Clamp();
    }
  l.slot->size = {kContentWidth, h};
  // The book is looked up in the whole scene and is fitted only while it hangs in this panel's
  // slot. Under another parent it is left alone.
  if (Node* book = info.scene()->Find(defs::node::kHelpBook); book && book->parent() == l.slot) FitHelpBook(*book);
}

// `i` counts from 1, while the name table counts from 0. The code relies on style::Button making a
// child called "<name>.caption" for the blank label, and changes that child to suit the tab.
Node* Tab(Node* parent, int i, float x, float w, const std::string& icon, void (*handler)()) {
  const std::string name = defs::node::kInfoTabs[size_t(i - 1)];
  Node* tab = style::Button(parent, name, {x, Local(kTabY)}, {w, kTabH}, style::kChromeLight, " ", handler, 26);
  Node* caption = tab->FindChild(name + ".caption");
  if (!icon.empty()) {
    style::Picture(tab, name + ".icon", {-w / 2 + 28, 0}, {36, 36}, icon);
    // The icon ends 46 units from the tab's left edge. Moved by 24 and cut to w - 60, the caption
    // runs from 54 units after that edge to 6 before the right one, so the two do not touch.
    caption->position.x = 24;
    caption->size.x = w - 60;
  } else {
    // A tab without an icon shows a large "?" instead. WriteHelpPanelTexts gives this tab no text,
    // so the mark stays.
    caption->Get<Text>()->fontSize = 44;
    style::SetText(caption, "?");
  }
  return tab;
}

// A scrolling layer view: a clip over a content node that the finger drags.
Node* LayerView(Node* layer, const std::string& name, Color bg) {
  // The height of 600 is provisional, with the top edge at 0; RelayoutInfo sets the real one. The
  // view and the content take their names from `name`, and the callers find them again through the
  // suffix constants, so the two must agree.
  Node* view = style::Panel(layer, name + "View", {0, -300}, {kContentWidth, 600}, bg, 16);
  view->clipChildren = true;
  Node* content = view->AddChild(name + "Content");
  auto& pane = view->Add<ScrollPane>();
  pane.content = content;
  // A child of the view and not of the content, so the bar does not scroll away with the list.
  Node* bar = style::Panel(view, name + "Bar", {kContentWidth / 2 - 8, 0}, {8, 40}, Color::Rgb(0x8795A4, 160), 4);
  NoTouch(bar);
  pane.bar = bar;
  return view;
}

// `top` is the y of the card's upper edge, negative going down the list. Nodes are placed by their
// centre, hence the half height: top -12 with a height of 128 puts the centre at -76.
Node* Card(Node* parent, const std::string& name, float top, float h) {
  Node* c = style::Panel(parent, name, {0, top - h / 2}, {kContentWidth - 24, h}, Color::Rgb(0xFFFFFF), 16);
  NoTouch(c);
  return c;
}

// A round accent badge with an icon at the left edge of a card: `prefix`Badge and `prefix`Icon.
void IconBadge(Node* card, const std::string& prefix, float y, const char* icon) {
  // A corner radius of 26, half the side of 52, makes the panel a circle.
  Node* badge =
      NoTouch(style::Panel(card, prefix + "Badge", {-card->size.x / 2 + 40, y}, {52, 52}, style::kAccent, 26));
  style::Picture(badge, prefix + "Icon", {0, 0}, {34, 34}, icon);
}

// Caption on the left, value on the right, on one line of a card.
void ValueRow(Node* card, const std::string& captionName, const std::string& valueName, float y, const char* icon) {
  const float w = card->size.x;
  if (icon) IconBadge(card, captionName, y, icon);
  // The box begins 80 units in from the card's left edge, past the badge, which ends at 66. The
  // value box below ends 20 units before the right edge. On a card 806 wide they cover -323 to 17
  // and 63 to 383, so they do not overlap.
  TextBox(card, captionName, {-w / 2 + 80 + 170, y}, {340, 60}, 28, style::kTextMuted);
  Node* v = TextBox(card, valueName, {w / 2 - 20 - 160, y}, {320, 64}, 36, style::kText, HAlign::Right, true);
  v->Get<Text>()->wrap = false;
}

// Stacks the cards from the top. `y` is the upper edge of the next card and drops by the card's
// height plus a gap, so a card can be added or resized without touching the others. At the end -y
// is the height of the whole list, here 806, which the scroll pane needs for its range.
void BuildSub1(Node* layer) {
  Node* view = LayerView(layer, defs::node::kInfoFactoryLayer, style::kPanelLine);
  Node* c = view->FindChild(std::string(defs::node::kInfoFactoryLayer) + defs::node::kContentSuffix);
  float y = -12;
  Node* f = Card(c, "Pan0202InfoSub1Factory", y, 128);
  style::Picture(f, defs::node::kInfoFactoryIcon, {-f->size.x / 2 + 62, 0}, {96, 96}, "item.88");
  TextBox(f, "TxtFactoryName", {60, 22}, {f->size.x - 160, 56}, 38, style::kText, HAlign::Left, true);
  TextBox(f, "TxtFactoryPlayTime", {60, -30}, {f->size.x - 160, 40}, 26, style::kTextMuted);
  y -= 128 + 14;
  Node* inc = Card(c, "Pan0202InfoSub1Income", y, 176);
  ValueRow(inc, "Pan0202InfoSub1IdleCap", "TxtIdleMoney", 42, IconName(Icon::CoinGlyph));
  ValueRow(inc, "Pan0202InfoSub1SaleCap", "TxtIdleMoney2", -42, IconName(Icon::DoubleGlyph));
  y -= 176 + 14;
  Node* tm = Card(c, "Pan0202InfoSub1Time", y, 150);
  IconBadge(tm, "Pan0202InfoSub1Time", 0, IconName(Icon::ClockGlyph));
  TextBox(tm, "TxtTotPlayTime", {40, 34}, {tm->size.x - 120, 52}, 30, style::kText);
  TextBox(tm, "TxtCurrPlayTime", {40, -32}, {tm->size.x - 120, 48}, 28, style::kTextMuted);
  y -= 150 + 14;
  Node* up = Card(c, "Pan0202InfoSub1Upgrade", y, 176);
  ValueRow(up, "Pan0202InfoSub1UP1Cap", "TxtLevelUP1", 42, IconName(Icon::BuildGlyph));
  ValueRow(up, "Pan0202InfoSub1UP2Cap", "TxtLevelUP2", -42, IconName(Icon::ResearchGlyph));
  y -= 176 + 14;
  Node* user = Card(c, "Pan0202InfoSub1User", y, 96);
  IconBadge(user, "Pan0202InfoSub1User", 0, IconName(Icon::UserGlyph));
  TextBox(user, "TxtUserID", {40, 0}, {user->size.x - 120, 60}, 30, style::kText);
  y -= 96 + 12;
  view->Get<ScrollPane>()->SetContent(c, {kContentWidth, -y});
}

// One row per kind, the last one included. The node names end in the kind's number, and
// WriteHelpPanelTexts builds the same names to fill in the texts, so change them in both places.
void BuildSub3(Node* layer) {
  Node* view = LayerView(layer, defs::node::kInfoLayoutLayer, style::kPanelLine);
  Node* c = view->FindChild(std::string(defs::node::kInfoLayoutLayer) + defs::node::kContentSuffix);
  float y = -12;
  for (int kind = defs::kFirstSoldCell; kind <= defs::kLastSoldCell; ++kind) {
    const std::string k = std::to_string(kind);
    Node* row = Card(c, "Pan0202InfoSub3Row" + k, y, 140);
    const float w = row->size.x;
    // The frame is 116 wide and the picture over it 104, which leaves a border of 6 on each side.
    NoTouch(style::Panel(row, "Pan0202InfoSub3Frame" + k, {-w / 2 + 72, 0}, {116, 116}, style::kChrome, 14));
    style::Picture(row, "Pan0202InfoSub3Cell" + k, {-w / 2 + 72, 0}, {104, 104}, "cell." + k);
    // Begins 160 units from the row's left edge, clear of the frame, which ends at 130, and stops
    // 20 before the right edge.
    TextBox(row, "Pan0202InfoSub3Name" + k, {70, 36}, {w - 180, 48}, 32, style::kText, HAlign::Left, true);
    TextBox(row, "Pan0202InfoSub3Desc" + k, {70, -20}, {w - 180, 76}, 26, style::kTextMuted);
    y -= 140 + 12;
  }
  view->Get<ScrollPane>()->SetContent(c, {kContentWidth, -y});
}

void BuildSub2(Node* layer) {
  // The factory buttons: the factory's final product and its name.
  const float w = (kContentWidth - 4 * 9) / 5;
  // Five buttons and four gaps of 9 fill the content width: (830 - 36) / 5 = 158.8 each.
  for (int i = 0; i < ClsInfoHelp::kBlueprints; ++i) {
    // Each button has its own plain function, as a handler cannot carry the index. The array has
    // five entries and is read with i, so kBlueprints must not exceed five.
    static void (*const kHandlers[])() = {ClsInfoClick::Btn0202InfoSub201Click, ClsInfoClick::Btn0202InfoSub202Click,
                                          ClsInfoClick::Btn0202InfoSub203Click, ClsInfoClick::Btn0202InfoSub204Click,
                                          ClsInfoClick::Btn0202InfoSub205Click};
    const std::string name = defs::node::kBlueprintButtons[size_t(i)];
    Node* b = style::Button(layer, name, {-kContentWidth / 2 + w / 2 + float(i) * (w + 9), -8 - 48}, {w, 96},
                            style::kChromeLight, "", kHandlers[i]);
    style::Picture(b, name + ".icon", {0, 16}, {52, 52}, "item." + std::to_string(BlueprintFinalItem(i)));
    // The caption is made here with empty text, below the picture. WriteHelpPanelTexts puts the
    // factory's name in it.
    Node* cap = style::Label(b, name + ".caption", {0, -30}, {w - 10, 32}, "", 22, style::kTextOnDark);
    cap->Get<Text>()->bold = true;
  }
  // Position and height are provisional, as in LayerView; RelayoutInfo sets the span below the
  // buttons.
  Node* view = style::Panel(layer, defs::node::kInfoBlueprintView, {0, -400}, {kContentWidth, 600}, kBlueprintPaper, 16);
  view->clipChildren = true;
  Node* rect = view->AddChild(defs::node::kBlueprintRect);
  // The pages start empty and hidden. That is why this function, unlike the two list layers, gives
  // the pane no content size.
  for (int i = 0; i < ClsInfoHelp::kBlueprints; ++i)
    rect->AddChild(defs::node::kBlueprintPages[size_t(i)])->SetActive(false);
  auto& pane = view->Add<ScrollPane>();
  pane.content = rect;
  Node* bar = style::Panel(view, "Pan0202InfoSub2Bar", {kContentWidth / 2 - 8, 0}, {8, 40}, Color::Rgb(0xFFFFFF, 150), 4);
  NoTouch(bar);
  pane.bar = bar;
}

// Works in three stages: the frame with tabs and back button, the five content layers, then the
// relayout. The last one needs all the pointers in `l`, so it must stay at the end.
void BuildInfoPanel(Scene& scene) {
  Node* info = scene.canvas().AddChild(defs::node::kInfoSheet);
  info->position = ClsInfoHelp::kOffScreen;
  InfoLayout l;
  // The height of 100 is a placeholder that RelayoutInfo replaces before this function returns.
  l.bg = style::Panel(info, "Pan0202InfoBG", {0, 0}, {kCanvasWidth, 100}, style::kPanelLine, 0);
  NoTouch(style::Panel(info, "Pan0202InfoHeader", {0, Local((kTopBarBottom + kContentTop + 4) / 2)},
                       {kCanvasWidth, kTopBarBottom - kContentTop - 4}, style::kChrome, 0));

  // Five tabs and the back button along the top, under the message bar; the statistics tab
  // sits before the help pages' "?", which stays last.
  const float closeW = 96, gap = 8;
  // Takes off 10 units of margin at each side, the back button and five gaps, four between the
  // tabs and one before the button. A canvas 1000 wide would give tabs of 168.8.
  const float tabW = (kCanvasWidth - 20 - closeW - 5 * gap) / 5;
  float x = -kCanvasWidth / 2 + 10 + tabW / 2;
  // Maps a place on screen to a tab number. `icons` and `handlers` go by tab number and not by
  // place: the fourth place holds tab 5 with the chart, and the last one tab 4, whose empty icon
  // name gives it the "?".
  const int order[5] = {1, 2, 3, 5, 4};
  const char* icons[5] = {IconName(Icon::FactoryGlyph), IconName(Icon::BlueprintGlyph), IconName(Icon::LayoutGlyph),
                          "", IconName(Icon::ChartGlyph)};
  void (*handlers[5])() = {ClsInfoClick::Btn0202Info01Click, ClsInfoClick::Btn0202Info02Click,
                           ClsInfoClick::Btn0202Info03Click, ClsInfoClick::Btn0202Info04Click,
                           ClsInfoClick::Btn0202Info05Click};
  for (int k = 0; k < 5; ++k, x += tabW + gap) {
    const int i = order[k] - 1;
    Tab(info, i + 1, x, tabW, icons[i], handlers[i]);
  }
  Node* close = style::Button(info, "ClsInfoHelp.EscRun", {kCanvasWidth / 2 - 10 - closeW / 2, Local(kTabY)},
                              {closeW, kTabH}, style::kCancel, "", [] {
                                // The instance is looked up at the tap and not at build time, so
                                // the button does nothing while there is none.
                                if (ClsInfoHelp::instance) ClsInfoHelp::instance->EscRun();
                              });
  style::Picture(close, "ClsInfoHelp.EscRun.icon", {0, 0}, {44, 44}, IconName(Icon::CloseGlyph));

  // The four layers hang from the content area's top edge.
  const Vec2 contentTop{0, Local(kContentTop)};
  Node* sub1 = info->AddChild(defs::node::kInfoFactoryLayer);
  Node* sub2 = info->AddChild(defs::node::kInfoBlueprintLayer);
  Node* sub3 = info->AddChild(defs::node::kInfoLayoutLayer);
  Node* sub5 = info->AddChild(defs::node::kInfoStatsLayer);
  l.slot = info->AddChild(defs::node::kInfoBookSlot);
  for (Node* n : {sub1, sub2, sub3, sub5, l.slot}) n->position = contentTop;
  BuildSub1(sub1);
  BuildSub2(sub2);
  BuildSub3(sub3);
  l.sub5View = BuildStatsLayer(sub5);
  BuildHelpBook(l.slot);
  // Switches off all but the blueprint layer, which is therefore the one to start with.
  sub1->SetActive(false);
  sub3->SetActive(false);
  sub5->SetActive(false);
  l.slot->SetActive(false);
  // Found by name because the build functions return nothing, so these lines must come after them.
  // RelayoutInfo uses each of these pointers without a check.
  l.sub1View = sub1->FindChild(std::string(defs::node::kInfoFactoryLayer) + defs::node::kViewSuffix);
  l.sub2View = sub2->FindChild(defs::node::kInfoBlueprintView);
  l.sub3View = sub3->FindChild(std::string(defs::node::kInfoLayoutLayer) + defs::node::kViewSuffix);

  auto& fit = info->Add<PanelFit>();
  // `l` is captured by value, since it is a local that is gone when the callback runs later.
  fit.relayout = [info, l](float b) { RelayoutInfo(*info, l, b); };
  // Gives the views their first real sizes without waiting for the callback.
  RelayoutInfo(*info, l, fit.BarsTop());
}

// ---------------------------------------------------------------------------
// Message bar and the two top-bar buttons

constexpr float kStripHeight = kTopBarBottom - kStripBottom;

// The panels with a title bar ("<panel>" + kHeaderSuffix) that the strip must leave readable.
constexpr const char* kHeaderPanels[] = {defs::node::kFactorySheet,   defs::node::kResearchSheet,
                                         defs::node::kHelpSheet,      defs::node::kSettingsSheet,
                                         defs::node::kMoneyCard,      defs::node::kUpgradeCard};

// Being active is not enough, because a sliding panel can be parked beside the canvas and remain
// active. One that lies a full canvas width or more to the left counts as closed, and so does a
// null node.
bool OnScreen(const Node* n) { return n && n->ActiveInHierarchy() && n->position.x > -kCanvasWidth; }

// Bottom edge of a canvas node, in canvas units.
float BottomOf(const Node& n) {
  // The origin is the node's centre, so half of the scaled height comes off: a centre at 600 with
  // a height of 60 gives 570, or 585 at half scale.
  const Affine m = n.WorldTransform();
  return m.Apply({0, 0}).y - n.size.y * m.ScaleY() / 2;
}

// Keeps the strip in a band that hides nothing one reads. The information panel leaves one
// free at the top of its header; any other panel keeps its title bar, so the strip runs just
// under it; on the floor it runs just under the boost row.
struct StripPlace : Behaviour {
  struct Held {
    Node* panel = nullptr;
    Node* header = nullptr;
  };
  Node* info = nullptr;
  Node* boosts = nullptr;
  Held panels[std::size(kHeaderPanels)];
  bool found = false;

  // Looks the nodes up once and keeps the pointers. It runs at the first call of Top and not when
  // the bar is built, so panels built later in the setup are still found. A panel made after that
  // first call stays null here and is passed over.
  void Find() {
    Node& canvas = node->scene()->canvas();
    info = canvas.FindChild(defs::node::kInfoSheet);
    boosts = canvas.FindChild(defs::node::kBoostRow);
    for (size_t i = 0; i < std::size(kHeaderPanels); ++i) {
      panels[i].panel = canvas.FindChild(kHeaderPanels[i]);
      const std::string header = std::string(kHeaderPanels[i]) + defs::node::kHeaderSuffix;
      panels[i].header = panels[i].panel ? panels[i].panel->FindChild(header) : nullptr;
    }
    found = true;
  }
  // Returns the upper edge for the strip. The first match wins: the information panel, then the
  // title panels in the order of their table, then the boost row, and the top bar's lower edge
  // when none of them shows. A panel whose header is missing or hidden is skipped.
  float Top() {
    if (!found) Find();
    if (OnScreen(info)) return kTopBarBottom;
    for (const Held& h : panels)
      if (OnScreen(h.panel) && h.header && h.header->ActiveInHierarchy()) return BottomOf(*h.header);
    if (boosts && boosts->ActiveInHierarchy()) return BottomOf(*boosts);
    return kTopBarBottom;
  }
  // Converts the upper edge to the centre the node is placed by: 650 - 46 / 2 = 627, the same
  // place BuildMessageBar gives the bar at first.
  void Place() { node->position.y = Top() - kStripHeight / 2; }
  // Placing it on each update lets the strip follow a header that moves or changes scale while it
  // shows.
  void Update(float) override { Place(); }
};

void BuildMessageBar(Scene& scene) {
  Node* bar = scene.canvas().AddChild(defs::node::kMessageBar);
  bar->position = {0, (kTopBarBottom + kStripBottom) / 2};
  bar->size = {kCanvasWidth, kStripHeight};
  bar->Add<StripPlace>();
  // The text box is 1400 wide and its text neither wraps nor shrinks, so a long message can reach
  // past the strip. The clip cuts off what does.
  bar->clipChildren = true;
  auto& img = bar->Add<Image>();
  img.color = Color::Rgb(0x0F1A26, 235);
  img.raycastTarget = false;  // taps go through to the panel beneath
  Node* text = bar->AddChild(defs::node::kMessageText);
  // The start position comes from ClsMssage, so text and class agree on it.
  text->position = ClsMssage::v0text;
  text->size = {1400, kTopBarBottom - kStripBottom};
  auto& t = text->Add<Text>();
  t.fontSize = 28;
  t.color = style::kGold;
  t.halign = HAlign::Left;
  t.wrap = false;
  t.shrinkToFit = false;
  // Stays hidden until ShowMessageBar turns it on.
  bar->SetActive(false);
}

void BuildTopButtons(Scene& scene) {
  struct Def {
    const char* name;
    float x;
    const char* icon;
    void (ClsBtnClick::*handler)();
  };
  const Def defs[] = {
      {"ClsBtnClick.Btn0202InfoClick", 262, IconName(Icon::BlueprintGlyph), &ClsBtnClick::Btn0202InfoClick},
      {"ClsBtnClick.Btn0202SetClick", 368, IconName(Icon::SettingsGlyph), &ClsBtnClick::Btn0202SetClick},
  };
  // Each handler is a member function of ClsBtnClick, which Handler turns into something a button
  // can call.
  for (const Def& d : defs) {
    Node* b = style::Button(&scene.canvas(), d.name, {d.x, kCanvasHeight / 2 - 60}, {92, 92}, style::kChromeLight, "",
                            Handler(d.handler));
    // Half the side of 92, so the button is a circle.
    b->Get<Image>()->cornerRadius = 46;
    style::Picture(b, std::string(d.name) + ".icon", {0, 0}, {58, 58}, d.icon);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

void BuildHelpPanels(Scene& scene) {
  BuildTopButtons(scene);
  BuildInfoPanel(scene);
  // Over the panels, so a message shows whatever is open.
  BuildMessageBar(scene);
}

// Does nothing when the bar has not been built. The strip is placed before it is switched on, or
// its first frame could still show it where it was last time, perhaps over the title of a panel
// opened since.
void ShowMessageBar(Scene& scene, bool on) {
  Node* bar = scene.Find(defs::node::kMessageBar);
  if (!bar) return;
  if (on)
    if (StripPlace* place = bar->Get<StripPlace>()) place->Place();
  bar->SetActive(on);
}

// Looks each node up by name on every call and keeps no pointers, so it can run again when the
// texts change. The names must match those used in the build functions above.
void WriteHelpPanelTexts(Scene& scene) {
  auto set = [&](const std::string& name, const std::string& text) { style::SetText(scene.Find(name), text); };
  auto caption = [](const char* button) { return std::string(button) + defs::node::kCaptionSuffix; };
  set(caption(defs::node::kInfoTabs[0]), Lang(text::kFactory));
  set(caption(defs::node::kInfoTabs[1]), Lang(text::kBlueprint));
  set(caption(defs::node::kInfoTabs[2]), Lang(text::kLayout));
  set(caption(defs::node::kInfoTabs[4]), lang::ExtraText(lang::Extra::StatsTab));
  set(defs::node::kHelpKeysTitle, lang::ExtraText(lang::Extra::KeysTitle));
  set(defs::node::kHelpKeysText, lang::ExtraText(lang::Extra::KeysBody));
  set("Pan0202InfoSub1IdleCap", Lang(text::kIdleGold));
  set("Pan0202InfoSub1SaleCap", Lang(text::kPerMinuteGold));
  set("Pan0202InfoSub1UP1Cap", Lang(text::kUpgradeIdleTitle));
  set("Pan0202InfoSub1UP2Cap", Lang(text::kUpgradeSalesTitle));
  for (int kind = defs::kFirstSoldCell; kind <= defs::kLastSoldCell; ++kind) {
    const std::string k = std::to_string(kind);
    set("Pan0202InfoSub3Desc" + k, Lang(defs::CellKindOf(kind)->description));
    // Without a loaded catalog the name is left as it is, while the description above is written
    // all the same.
    if (PopupManager::instance && !PopupManager::instance->LstBaseCellInfo.empty()) {
      // The try covers a single kind, so a row that is missing does not stop the texts after it.
      try {
        set("Pan0202InfoSub3Name" + k, PopupManager::instance->SendBaseCellName(kind));
      } catch (const std::exception&) {
        // A catalog without the row leaves the name empty.
      }
    }
  }
  // The caption is written in either case: with no factory, or a list shorter than i + 1, it is
  // set to empty, so no old name stays on the button.
  for (int i = 0; i < ClsInfoHelp::kBlueprints; ++i) {
    std::string name;
    if (Factory::instance && size_t(i) < Factory::instance->LstFactoryInfo.size())
      name = Factory::instance->LstFactoryInfo[size_t(i)].name;
    set(caption(defs::node::kBlueprintButtons[size_t(i)]), name);
  }
}

}  // namespace mk
