#include "game/ui/ResearchPanel.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "game/state/Engine.h"
#include "game/state/StateDump.h"
#include "game/catalog/PopupManager.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/ui/DragScroll.h"
#include "game/ui/Icons.h"
#include "game/ui/NodeHelpers.h"
#include "game/ui/Style.h"
#include "platform/picture.h"
#include "platform/scene.h"

namespace mk {

namespace {

using style::kPanelLine;
using style::kText;
using style::kTextMuted;
using style::kTextOnDark;

// Row geometry, in the list's units.
constexpr float kRowW = 770, kRowH = 200, kRowGap = 14, kListPad = 12;
constexpr float kNameX = -6, kNameW = 370;  // the middle column
constexpr float kTileX = -298;              // the item picture
constexpr float kButtonX = 280;             // start and booster buttons
constexpr Vec2 kButtonSize{170, 124};
constexpr Color kWhite = Color::Rgb(0xFFFFFF);
constexpr Color kTile = Color::Rgb(0xE9EEF3);
constexpr Color kBarBack = Color::Rgb(0xE1E7EE);
constexpr Color kBarFill = Color::Rgb(0x8CC4F2);
constexpr Color kBoost = Color::Rgb(0xD99A1E);
constexpr Color kCoolShade = Color::Rgb(0x1B2A3A, 150);

// ---- Scrolling ----------------------------------------------------------------------------------

// A viewport that stacks the live rows of its content from the top and scrolls them by dragging.
// Rows come and go (a completed research leaves), so the stack is rebuilt every frame: a few
// dozen positions, cheaper than keeping track.
struct ResearchList : DragScroll {
  ResearchList() { barInset = 6; }

  void Layout() {
    if (!content) return;
    int n = 0;
    for (auto& c : content->children()) {
      if (c->destroyed() || !c->active) continue;
      c->position = {0, -(kListPad + kRowH / 2 + float(n) * (kRowH + kRowGap))};
      ++n;
    }
    contentHeight = n > 0 ? 2 * kListPad + float(n) * kRowH + float(n - 1) * kRowGap : 0;
    SetScroll(scroll);
  }

 protected:
  void BeforeScroll() override { Layout(); }
};

ResearchList* ListOf(const Node* n) {
  for (; n; n = n->parent())
    if (auto* l = n->Get<ResearchList>()) return l;
  return nullptr;
}

// ---- Pictures -----------------------------------------------------------------------------------

Picture Play() {
  Picture p = MakePicture(96, 96);
  Raster r(p);
  r.FillCircle(48, 48, 42, Color::Rgb(0xFFFFFF, 60));
  r.FillPolygon(std::vector<Vec2>{{38, 26}, {72, 48}, {38, 70}}, Color::Rgb(0xFFFFFF));
  return p;
}

// ---- The row template ---------------------------------------------------------------------------

void BuildRowTemplate(Node* parent) {
  Node* row = style::Panel(parent, defs::node::kResearchRowTemplate, {0, 0}, {kRowW, kRowH}, kPanelLine);
  NoTouch(style::Panel(row, "m_BaseRND.card", {0, 0}, {kRowW - 4, kRowH - 4}, kWhite, style::kRadius - 2));

  NoTouch(style::Panel(row, "m_BaseRND.tile", {kTileX, 0}, {152, 152}, kTile, 16));
  style::Picture(row, "RndImage", {kTileX, 0}, {128, 128}, "item.0");
  style::Picture(row, "LockObj", {kTileX, 0}, {80, 80}, IconName(Icon::LockSteel))->SetActive(false);

  Node* name = Bold(style::Label(row, "RndNameText", {kNameX, 52}, {kNameW, 62}, "", 34, kText, HAlign::Left));
  name->Get<Text>()->wrap = false;

  // Price and full time, each with its icon on the left of the text.
  // The icons line up with the name's left edge.
  constexpr float kValueW = kNameW - 56, kValueX = kNameX - kNameW / 2 + 48 + kValueW / 2;
  Node* price = Bold(style::Label(row, "RndDescText", {kValueX, -8}, {kValueW, 48}, "", 32, kText, HAlign::Left));
  price->Get<Text>()->wrap = false;
  // The coin of the top bar, small.
  Node* coin = NoTouch(style::Panel(price, "RndDescText.coin", {-kValueW / 2 - 24, 0}, {38, 38}, style::kGold, 19));
  Bold(style::Label(coin, "RndDescText.coinSign", {0, 0}, {38, 38}, "$", 28, Color::Rgb(0x5A3B00)));
  Node* time = style::Label(row, "RndCondText", {kValueX, -58}, {kValueW, 44}, "", 30, kTextMuted, HAlign::Left);
  time->Get<Text>()->wrap = false;
  style::Picture(time, "RndCondText.clock", {-kValueW / 2 - 24, 0}, {34, 34}, IconName(Icon::ClockInk));

  // The progress bar: its fill is the share of the time still to go.
  Node* bar = NoTouch(style::Panel(row, "RndBarImage", {kNameX, -6}, {kNameW, 48}, kBarBack, 24));
  Node* fill = NoTouch(style::Panel(bar, "RndBarImageSub", {0, 0}, {kNameW, 48}, kBarFill, 24));
  fill->Get<Image>()->fillMethod = FillMethod::Horizontal;
  Bold(style::Label(bar, "RndBarText", {0, 0}, {kNameW - 30, 42}, "", 28, kText))->Get<Text>()->wrap = false;

  style::Label(row, "RndMessageText", {kNameX, -62}, {kNameW, 54}, "", 22, kTextMuted, HAlign::Left);
  style::Label(row, "RndMessageText2", {kNameX, -62}, {kNameW, 54}, "", 22, kTextMuted, HAlign::Left)
      ->SetActive(false);

  Node* start = style::Button(row, "RND.btnClickStart", {kButtonX, 0}, kButtonSize, style::kOk, "", {});
  style::Picture(start, "RND.btnClickStart.icon", {0, 0}, {84, 84}, "research.start");

  Node* boost = style::Button(row, "RND.btnClickBooster", {kButtonX, 0}, kButtonSize, kBoost, "", {});
  style::Picture(boost, "RND.btnClickBooster.icon", {0, 20}, {62, 62}, IconName(Icon::Boost));
  Bold(style::Label(boost, "RND.btnClickBooster.caption", {0, -36}, {kButtonSize.x - 16, 40}, "", 28, kTextOnDark))
      ->Get<Text>()
      ->wrap = false;
  // The cool-down darkens the button from the top; its time stands where the caption was.
  Node* cool = NoTouch(style::Panel(boost, "BoosterBarImageSub", {0, 0}, kButtonSize, kCoolShade));
  cool->Get<Image>()->fillMethod = FillMethod::Vertical;
  cool->Get<Image>()->fillAmount = 0;
  Bold(style::Label(boost, "BoosterBarText", {0, -36}, {kButtonSize.x - 16, 40}, "", 28, kTextOnDark))
      ->Get<Text>()
      ->wrap = false;

  // A done row is one big button: the tap asks for the next research.
  Node* next = style::Panel(row, "RND.NextRND", {0, 0}, {kRowW, kRowH}, Color{0, 0, 0, 0});
  next->Add<Button>();
  next->SetActive(false);

  row->SetActive(false);
}

void DumpResearch(JsonWriter& w) {
  PopupManager* pm = PopupManager::instance;
  if (!pm) return;
  w.BeginArray("LstRNDInfo");
  for (const PopupManager::ClsRND& e : pm->LstRNDInfo) {
    w.BeginObject();
    w.Int("rndidx", e.rndidx);
    w.Int("kind", e.kind);
    w.String("rndname", e.rndname);
    w.Int("itemidx", e.itemidx);
    w.Int("state", e.state);
    w.String("rprice", e.rprice.ToString());
    w.Float("rtime", e.rtime);
    w.Float("restRtime", e.restRtime);
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace

void RegisterResearchPictures(PictureRegistry& pictures) {
  pictures.Put("research.start", Play());
}

void BuildResearchPanel(Scene& scene) {
  static std::once_flag dumpRegistered;
  std::call_once(dumpRegistered, [] { StateDump::sections.push_back(DumpResearch); });

  Node* content = scene.canvas().FindChild(std::string(defs::node::kResearchSheet) + defs::node::kContentSuffix);
  if (!content) return;  // a screen without the research panel
  Node* view = content->AddChild("m_BaseRNDList.view");
  view->size = content->size;
  view->clipChildren = true;
  view->Add<Image>().color = {0, 0, 0, 0};  // gaps between rows still start a drag
  Node* list = view->AddChild(defs::node::kResearchList);
  Node* bar = NoTouch(style::Panel(view, "m_BaseRNDList.scrollbar", {0, 0}, {8, 80}, Color::Rgb(0x67788A, 160), 4));
  auto& sl = view->Add<ResearchList>();
  sl.content = list;
  sl.bar = bar;
  sl.Layout();
  BuildRowTemplate(content);
}

void LayoutResearchList(Node* list) {
  if (ResearchList* l = ListOf(list)) l->Layout();
}

bool ResearchListWasDragged(const Node* widget) {
  const ResearchList* l = ListOf(widget);
  return l && l->dragged;
}

}  // namespace mk
