#include "game/ui/UpgradePanel.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/catalog/ItemPictures.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/progress/ClsLevelUP.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/Style.h"
#include "platform/picture.h"
#include "platform/scene.h"

namespace mk {

namespace {

using style::Label;
using style::Panel;

constexpr const char* kUpPicture = "upgrade.up";
constexpr const char* kMaxPicture = "upgrade.max";
constexpr const char* kIdleIcon = "upgrade.icon.idle";
constexpr const char* kSaleIcon = "upgrade.icon.sale";
constexpr Color kWhite = Color::Rgb(0xFFFFFF);
constexpr Color kCoinInk = Color::Rgb(0x5A3B00);
constexpr Color kRise = Color::Rgb(0x5BD38C);

// ---- Pictures -----------------------------------------------------------------------------

constexpr int kButtonW = 360, kButtonH = 128;

// The buy button: a green key with a rising arrow.
Picture UpButton() {
  Picture p = MakePicture(kButtonW, kButtonH);
  Raster r(p);
  r.Gradient(2, 2, kButtonW - 4, kButtonH - 4, Color::Rgb(0x3DBE72), Color::Rgb(0x23874B), 26);
  r.StrokeRoundRect(2, 2, kButtonW - 4, kButtonH - 4, 26, 4, Color::Rgb(0x1B6B3B));
  const float cx = kButtonW / 2.f, cy = kButtonH / 2.f;
  const std::vector<Vec2> arrow = {{cx, cy - 44}, {cx + 44, cy + 2}, {cx + 18, cy + 2}, {cx + 18, cy + 42},
                                   {cx - 18, cy + 42}, {cx - 18, cy + 2}, {cx - 44, cy + 2}};
  r.FillPolygon(arrow, kWhite);
  return p;
}

// The button from level 99 on: gold, with MAX on it.
Picture MaxButton() {
  Picture p = MakePicture(kButtonW, kButtonH);
  Raster r(p);
  r.Gradient(2, 2, kButtonW - 4, kButtonH - 4, Color::Rgb(0xF7C85A), Color::Rgb(0xD99A1E), 26);
  r.StrokeRoundRect(2, 2, kButtonW - 4, kButtonH - 4, 26, 4, Color::Rgb(0xA8740F));
  DrawLabel(p, "MAX", {kButtonW / 2.f, kButtonH / 2.f}, 9, kCoinInk, Color::Rgb(0xFFF1C9), 3);
  return p;
}

constexpr int kIcon = 96;

void RiseBadge(Raster& r) {
  r.FillCircle(74, 74, 20, Color::Rgb(0x1B2A3A));
  r.FillPolygon(std::vector<Vec2>{{74, 58}, {88, 74}, {80, 74}, {80, 88}, {68, 88}, {68, 74}, {60, 74}}, kRise);
}

// Line 1, the idle income: a clock, money that comes while the game is closed.
Picture IdleIcon() {
  Picture p = MakePicture(kIcon, kIcon);
  Raster r(p);
  r.FillCircle(42, 44, 34, Color::Rgb(0xE8F1F8));
  r.StrokeCircle(42, 44, 34, 6, style::kGold);
  r.Line({42, 44}, {42, 22}, 7, Color::Rgb(0x1B2A3A));
  r.Line({42, 44}, {58, 52}, 7, Color::Rgb(0x1B2A3A));
  r.FillCircle(42, 44, 5, Color::Rgb(0x1B2A3A));
  RiseBadge(r);
  return p;
}

// Line 2, the sale revenue: a price tag.
Picture SaleIcon() {
  Picture p = MakePicture(kIcon, kIcon);
  Raster r(p);
  const std::vector<Vec2> tag = {{10, 40}, {40, 10}, {78, 10}, {78, 48}, {48, 78}};
  r.FillPolygon(tag, style::kGold);
  r.FillCircle(64, 24, 7, Color::Rgb(0x1B2A3A));
  r.Line({30, 46}, {46, 30}, 6, Color::Rgb(0x8A5A00));
  r.Line({38, 54}, {54, 38}, 6, Color::Rgb(0x8A5A00));
  RiseBadge(r);
  return p;
}

// ---- The pages ----------------------------------------------------------------------------

template <class Line>
Line* BuildLine(Scene& scene, int n, void (Line::*click)()) {
  const std::string id = "0" + std::to_string(n);
  Node* page = scene.canvas().FindChild(defs::node::kUpgradeCard + id);
  Node* content = scene.canvas().FindChild(defs::node::kUpgradeCard + id + "Content");
  if (!page || !content) return nullptr;
  Line* line = &page->Add<Line>();
  line->upspr = kUpPicture;
  line->maxspr = kMaxPicture;

  const float top = content->size.y / 2;
  Node* level = Panel(content, "pan0202UP" + id + ".level", {0, top - 50}, {260, 84}, style::kChrome, 42);
  level->Get<Image>()->raycastTarget = false;
  Node* lvl = Label(level, "txtLevel." + id, {0, 0}, {230, 70}, "", 40, kWhite);
  lvl->Get<Text>()->bold = true;
  lvl->Get<Text>()->wrap = false;
  line->txtLevel = lvl;

  Node* cond = Panel(content, "pan0202UP" + id + ".cond", {0, top - 165}, {content->size.x, 104}, style::kPanel, 16);
  cond->Get<Image>()->raycastTarget = false;
  Node* coin = Panel(cond, "pan0202UP" + id + ".coin", {-content->size.x / 2 + 50, 0}, {56, 56}, style::kGold, 28);
  coin->Get<Image>()->raycastTarget = false;
  Label(coin, "pan0202UP" + id + ".coin.sign", {0, 0}, {56, 56}, "$", 40, kCoinInk)->Get<Text>()->bold = true;
  Node* text = Label(cond, "txtCond." + id, {30, 0}, {content->size.x - 120, 84}, "", 38, style::kText);
  text->Get<Text>()->bold = true;
  text->Get<Text>()->wrap = false;
  line->txtCond = text;

  const std::string name = "ClsLevelUP" + id + ".LevelUP" + id + "Click";
  Node* buy = style::Button(content, name, {0, -top + kButtonH / 2.f + 10}, {kButtonW, kButtonH}, kWhite, "",
                            [line, click] { (line->*click)(); });
  buy->Get<Image>()->picture = kUpPicture;
  line->btn = buy;
  return line;
}

// ---- The main-screen bar ------------------------------------------------------------------

// The bar lies on the floor just under the top bar; its left half is kept for other buttons.
constexpr float kSubBarY = 610;
constexpr Vec2 kSubButton{202, 70};
constexpr float kSubGap = 10;
constexpr float kSubMargin = 5;  // from the screen's right edge

constexpr int kOpenLevel[2] = {901, 902};
constexpr Color kIdleColor = Color::Rgb(0x1B2A3A, 225);
constexpr Color kOpenColor = style::kAccent;

struct SubButton {
  Node* button = nullptr;
  Node* caption = nullptr;
};

// Shows the two buttons only while nothing lies over the top of the floor (a tall panel, a list,
// a popup), so they never sit over another panel's header or take its touches, and keeps their
// captions at the current rates. The boost and upgrade panels hang below the bar: the buttons
// stay, so that a line can be switched or closed from them.
struct UpgradeBar : Behaviour {
  std::array<SubButton, 2> buttons;
  std::vector<Node*> sliding;  // on screen when slid in to x = 0
  std::vector<Node*> shown;    // on screen when active
  std::vector<Node*> popups;   // on screen when not parked far to the left
  std::vector<Node*> rows;     // the other buttons under the top bar (the boosts): they go with these
  float wait = 0;

  void Start() override {
    const Scene& s = *node->scene();
    for (const char* n : {defs::node::kFactorySheet, defs::node::kResearchSheet, defs::node::kBlankSheet,
                          defs::node::kHelpSheet, defs::node::kSettingsSheet, defs::node::kInfoSheet})
      if (Node* p = s.canvas().FindChild(n)) sliding.push_back(p);
    for (const char* n :
         {defs::node::kStartPanel, defs::node::kWorkCellList, defs::node::kMaterialList, defs::node::kProductCard,
          defs::node::kSeparatorList, defs::node::kSaleCard, defs::node::kCredits})
      if (Node* p = s.canvas().FindChild(n)) shown.push_back(p);
    for (const char* n : {"imgPopupCom01", "imgPopupCom02", "imgPopupCom03"})
      if (Node* p = s.canvas().FindChild(n)) popups.push_back(p);
    if (Node* p = s.canvas().FindChild(defs::node::kBoostRow)) rows.push_back(p);
  }

  bool Covered() const {
    if (!ClsData::G_GameStartFlag) return true;
    for (const Node* p : sliding)
      if (p->ActiveInHierarchy() && std::fabs(p->position.x) < 1000) return true;
    for (const Node* p : shown)
      if (p->ActiveInHierarchy()) return true;
    for (const Node* p : popups)
      if (p->ActiveInHierarchy() && p->position.x > -1000) return true;
    return false;
  }

  void Update(float dt) override {
    const bool on = !Covered();
    for (Node* r : rows) r->SetActive(on);
    for (size_t i = 0; i < buttons.size(); ++i) {
      Node* b = buttons[i].button;
      if (!b) continue;
      b->SetActive(on);
      // The button of the line on show stands out.
      if (Image* img = b->Get<Image>()) img->color = ClsData::G_LevelMode == kOpenLevel[i] ? kOpenColor : kIdleColor;
    }
    wait -= dt;
    if (wait > 0) return;
    wait = 0.25f;
    const Decimal rates[2] = {ClsData::G_IdleIncomeRate, ClsData::G_ItemSaleRate};
    for (size_t i = 0; i < 2; ++i) style::SetText(buttons[i].caption, (rates[i] * Decimal(100)).FormatN0() + "%");
  }
};

void BuildSubBar(Scene& scene) {
  Node* bar = scene.canvas().AddChild("pan0201Sub");
  bar->position = {0, kSubBarY};  // no picture of its own: touches between the buttons reach the floor
  auto& watch = bar->Add<UpgradeBar>();
  struct Entry {
    const char* name;
    const char* icon;
    void (ClsBtnClick::*op)();
  };
  const Entry entries[2] = {{"ClsBtnClick.BtnUP1Click", kIdleIcon, &ClsBtnClick::BtnUP1Click},
                            {"ClsBtnClick.BtnUP2Click", kSaleIcon, &ClsBtnClick::BtnUP2Click}};
  const float right = kCanvasWidth / 2 - kSubMargin;
  for (size_t i = 0; i < 2; ++i) {
    const float x = right - kSubButton.x / 2 - float(1 - i) * (kSubButton.x + kSubGap);
    auto op = entries[i].op;
    Node* b = style::Button(bar, entries[i].name, {x, 0}, kSubButton, kIdleColor, "", [op] {
      if (ClsBtnClick::main) (ClsBtnClick::main->*op)();
    });
    b->Get<Image>()->cornerRadius = kSubButton.y / 2;
    style::Picture(b, std::string(entries[i].name) + ".icon", {-kSubButton.x / 2 + 36, 0}, {54, 54}, entries[i].icon);
    Node* cap = Label(b, std::string(entries[i].name) + ".caption", {28, 0}, {kSubButton.x - 84, 54}, "0%", 32, kWhite);
    cap->Get<Text>()->bold = true;
    cap->Get<Text>()->wrap = false;
    watch.buttons[i] = {b, cap};
    b->SetActive(false);
  }
}

}  // namespace

void RegisterUpgradePictures(PictureRegistry& pictures) {
  pictures.Put(kUpPicture, UpButton());
  pictures.Put(kMaxPicture, MaxButton());
  pictures.Put(kIdleIcon, IdleIcon());
  pictures.Put(kSaleIcon, SaleIcon());
}

void BuildUpgradePanel(Scene& scene) {
  BuildLine<ClsLevelUP01>(scene, 1, &ClsLevelUP01::LevelUP01Click);
  BuildLine<ClsLevelUP02>(scene, 2, &ClsLevelUP02::LevelUP02Click);
  BuildSubBar(scene);
}

}  // namespace mk
