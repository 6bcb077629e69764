/*
 * Shows short-lived feedback over the game: rising figures for sales and boosts, and a card that
 * slides in for research and factory news. Sales arrive through the IncomeHistory::onSale hook,
 * while boosts and progress are noticed by comparing ClsData, PopupManager and Factory values with
 * those of the look before. Update drives the display: it takes a look every quarter second, ages
 * the figures and moves the card. Figures live in one capped list; notices wait in a queue and are
 * shown one after another.
 */
#include "game/ui/Feedback.h"

#include <algorithm>
#include <cmath>

#include "game/state/Automation.h"
#include "game/catalog/PopupManager.h"
#include "game/defs/NodeNames.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/progress/ClsGameInfo.h"
#include "game/state/FeatureTexts.h"
#include "game/state/IncomeHistory.h"
#include "game/ui/Style.h"

namespace mk {

namespace {
constexpr float kWatchEvery = 0.25f;
constexpr float kRiseHeight = 110.f;
// Under the band of the message strip (which runs just under the boost row), so a scrolling
// hint stays readable while a card shows.
constexpr float kCardY = 462.f;
constexpr float kCardW = 620.f, kCardH = 112.f;
constexpr float kSlide = 0.25f;  // seconds to slide in or out

bool OnScreen(Vec2 p) { return std::fabs(p.x) < kCanvasWidth / 2 - 40 && p.y > -560 && p.y < 560; }
}  // namespace

void Feedback::OnAwake() {
  // The hook captures nothing and goes through instance, so a sale is ignored while there is no
  // Feedback.
  IncomeHistory::onSale = [](int item, const Decimal& amount, int cell) {
    (void)item;
    if (instance) instance->Sale(cell, amount);
  };
}

Feedback::~Feedback() {
  // Another Feedback may have become the instance by now, and its hook must stay.
  if (instance == this) IncomeHistory::onSale = nullptr;
}

void Feedback::Start() {
  Node& canvas = Engine::scene().canvas();
  saleLayer_ = canvas.AddChild("Feedback.sales");
  saleLayer_->SetSiblingIndex(0);  // drawn first: every panel lies over the figures
  topLayer_ = canvas.AddChild("Feedback.top");
  topLayer_->SetAsLastSibling();
  card_ = style::Panel(topLayer_, "Feedback.notice", {kCanvasWidth, kCardY}, {kCardW, kCardH}, style::kChrome);
  card_->Get<Image>()->raycastTarget = false;
  Node* edge = style::Panel(card_, "Feedback.notice.edge", {-kCardW / 2 + 6, 0}, {12, kCardH}, style::kGold, 6);
  edge->Get<Image>()->raycastTarget = false;
  Node* well = style::Panel(card_, "Feedback.notice.well", {-kCardW / 2 + 70, 0}, {92, 92}, style::kChromeLight, 14);
  well->Get<Image>()->raycastTarget = false;
  style::Picture(card_, defs::node::kNoticePicture, {-kCardW / 2 + 70, 0}, {80, 80}, "");
  Node* title = style::Label(card_, defs::node::kNoticeTitle, {60, 22}, {450, 44}, "", 28, style::kGold, HAlign::Left);
  title->Get<Text>()->bold = true;
  style::Label(card_, defs::node::kNoticeName, {60, -24}, {450, 44}, "", 30, style::kTextOnDark, HAlign::Left);
  card_->SetActive(false);
}

Node* Feedback::Label(Node* layer, const std::string& text, Vec2 at, Color color) {
  Node* n = layer->AddChild("Feedback.figure");
  n->position = at;
  n->size = {300, 50};
  auto& t = n->Add<Text>();
  t.text = text;
  t.fontSize = 36;
  t.bold = true;
  t.wrap = false;
  t.color = color;
  return n;
}

// Sales without a cell, or before Start has made the layer, show nothing. An amount added to a
// rising figure does not restart its age, so the figure still leaves at the time set by its first
// sale.
void Feedback::Sale(int cell, const Decimal& amount) {
  if (!saleLayer_ || cell < 0 || !Factory::instance || Factory::instance->CellCols <= 0) return;
  // The output's figure while it rises takes the sale in; only then comes a new one.
  for (Figure& f : figures_)
    if (f.cell == cell) {
      f.sum = f.sum + amount;
      if (Text* t = f.node->Get<Text>()) t->text = "+" + f.sum.FormatN0();
      return;
    }
  if (int(figures_.size()) >= kMaxFigures || !Automation::cellCenter) return;
  // The cell number counts along the rows: with 5 columns, cell 13 is row 2, column 3.
  const auto w = Automation::cellCenter(cell / Factory::instance->CellCols, cell % Factory::instance->CellCols);
  if (!w) return;
  const Vec2 p = Engine::scene().camera.WorldToCanvas(*w);
  if (!OnScreen(p)) return;  // an output out of view shows nothing
  Figure f;
  f.cell = cell;
  f.world = *w;
  f.sum = amount;
  f.node = Label(saleLayer_, "+" + amount.FormatN0(), p, Color::Rgb(0x17703C));  // readable on floor and gold
  figures_.push_back(f);
}

// The widget's position is copied now, so the figure does not follow it later. A null widget, as
// from a search that found nothing active, shows nothing.
void Feedback::Float(Node* from, const std::string& text) {
  if (!from || !topLayer_ || int(figures_.size()) >= kMaxFigures) return;
  Figure f;
  f.canvas = from->WorldPosition() + Vec2{0, -60};
  f.node = Label(topLayer_, text, f.canvas, Color::Rgb(0x8FE3A8));
  figures_.push_back(f);
}

void Feedback::Notice(const std::string& title, const std::string& name, const std::string& picture) {
  notices_.push_back({title, name, picture});
  // A negative age means that no card is up; otherwise Update calls ShowNextNotice when the
  // present card's time is over.
  if (cardAge_ < 0) ShowNextNotice();
}

void Feedback::ShowNextNotice() {
  if (notices_.empty() || !card_) {
    cardAge_ = -1;
    if (card_) card_->SetActive(false);
    return;
  }
  const Card c = notices_.front();
  notices_.pop_front();
  style::SetText(card_->FindChild(defs::node::kNoticeTitle), c.title);
  style::SetText(card_->FindChild(defs::node::kNoticeName), c.name);
  if (Node* pic = card_->FindChild(defs::node::kNoticePicture)) pic->Get<Image>()->picture = c.picture;
  card_->position.x = kCanvasWidth;
  card_->SetActive(true);
  cardAge_ = 0;
}

// A rest that falls, or grows by at most 1, shows nothing. From 99 to 10899 the figure shows the
// time for 10800. The three rests are stored at the end of every look, so the next look compares
// with this one.
void Feedback::WatchBoosts() {
  using D = ClsData;
  Scene& scene = Engine::scene();
  // A countdown that jumps up was just taken: it shows what it added.
  if (D::G_DoubleAD01TimeRest > doubleRest_ + 1)
    Float(scene.FindActive(defs::node::kBoostOpenDouble),
          "+" + ClsGameInfo::Timedisplay(D::G_DoubleAD01TimeRest - doubleRest_));
  if (D::G_DoubleAD02TimeRest > speedRest_ + 1)
    Float(scene.FindActive(defs::node::kBoostOpenSpeed),
          "+" + ClsGameInfo::Timedisplay(D::G_DoubleAD02TimeRest - speedRest_));
  if (D::G_AD01WaitTimeRest > adWait_ + 1 && PopupManager::instance)
    Float(scene.FindActive(defs::node::kBoostOpenMoney), "+" + PopupManager::instance->GetADMoney().FormatN0());
  doubleRest_ = D::G_DoubleAD01TimeRest;
  speedRest_ = D::G_DoubleAD02TimeRest;
  adWait_ = D::G_AD01WaitTimeRest;
}

void Feedback::WatchProgress() {
  std::vector<int> research, factories;
  if (PopupManager::instance)
    for (const auto& r : PopupManager::instance->LstRNDInfo) research.push_back(r.state);
  if (Factory::instance)
    for (const auto& f : Factory::instance->LstFactoryInfo) factories.push_back(f.state);
  // Only a change seen between two looks is news: what a loaded game already had is not.
  if (snapshot_ && research.size() == research_.size() && PopupManager::instance) {
    for (size_t i = 0; i < research.size(); ++i)
      if (research[i] == 4 && research_[i] != 4) {
        const auto& r = PopupManager::instance->LstRNDInfo[i];
        const int item = r.itemidx;
        const std::string name =
            item >= 0 && size_t(item) < ClsData::G_LangItem_S.size() ? ClsData::G_LangItem_S[size_t(item)] : r.rndname;
        Notice(lang::ExtraText(lang::Extra::ResearchDone), name, PopupManager::instance->SendBaseItemImage(item));
      }
  }
  if (snapshot_ && factories.size() == factories_.size() && Factory::instance) {
    for (size_t i = 0; i < factories.size(); ++i) {
      const auto& f = Factory::instance->LstFactoryInfo[i];
      const std::string picture = "factory." + std::to_string(i);
      // Factories report two steps: 0 to 1 as open and 2 to 3 as built. A jump from 0 to 3 between
      // two looks reports neither.
      if (factories[i] == 1 && factories_[i] == 0) Notice(lang::ExtraText(lang::Extra::FactoryOpen), f.name, picture);
      if (factories[i] == 3 && factories_[i] == 2) Notice(lang::ExtraText(lang::Extra::BuildDone), f.name, picture);
    }
  }
  research_ = std::move(research);
  factories_ = std::move(factories);
  // Until the game has started, the states are stored but not marked as a basis, so the next look
  // announces nothing.
  snapshot_ = ClsData::G_GameStartFlag;
}

void Feedback::Update(float dt) {
  watchTimer_ += dt;
  if (watchTimer_ >= kWatchEvery) {
    watchTimer_ = 0;
    WatchBoosts();
    WatchProgress();
  }
  const Camera& cam = Engine::scene().camera;
  for (size_t i = 0; i < figures_.size();) {
    Figure& f = figures_[i];
    f.age += dt;
    if (f.age >= kRise || !f.node || f.node->destroyed()) {
      if (f.node) Engine::scene().Destroy(f.node);
      // The next figure moves down to index i, so i is not advanced here.
      figures_.erase(figures_.begin() + long(i));
      continue;
    }
    const float k = f.age / kRise;
    // A sale is projected anew each frame and keeps to its cell while the camera moves; other
    // figures rise from a fixed canvas point.
    const Vec2 base = f.cell >= 0 ? cam.WorldToCanvas(f.world) : f.canvas;
    f.node->position = base + Vec2{0, (f.cell >= 0 ? 50.f : 0.f) + kRiseHeight * k};
    // Full strength for the first half of the rise, then a straight fade: at k = 0.75 the alpha is
    // 127.
    if (Text* t = f.node->Get<Text>()) t->color.a = uint8_t(255 * std::min(1.f, 2.f * (1 - k)));
    ++i;
  }
  if (cardAge_ >= 0 && card_) {
    cardAge_ += dt;
    const float in = std::min(1.f, cardAge_ / kSlide);
    const float out = std::clamp((cardAge_ - (kNoticeTime - kSlide)) / kSlide, 0.f, 1.f);
    // The first term shrinks to 0 while the card slides in and the second grows during the last
    // quarter second, so x goes from kCanvasWidth to 0, rests there, and goes back.
    card_->position.x = kCanvasWidth * (1 - in) + kCanvasWidth * out;
    if (cardAge_ >= kNoticeTime) ShowNextNotice();
  }
}

}  // namespace mk
