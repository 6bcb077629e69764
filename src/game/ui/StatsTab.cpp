#include "game/ui/StatsTab.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/defs/FactoryDefs.h"
#include "game/defs/NodeNames.h"
#include "game/state/ClsData.h"
#include "game/state/ClsStart.h"
#include "game/state/FeatureTexts.h"
#include "game/state/IncomeHistory.h"
#include "game/ui/ScrollPane.h"
#include "game/ui/Style.h"

namespace mk {

namespace {

constexpr float kWidth = 830;       // the content area
constexpr float kCardW = kWidth - 24;
constexpr float kChartH = 380;      // a line chart's card
constexpr float kRowH = 50;         // one factory's bar
constexpr float kSoldH = 380;       // the sold products' card
constexpr int kMaxSoldBars = 8;
constexpr int kDayBucket = 5;       // the day's line: one point per five minutes
constexpr float kGap = 14;

constexpr Color kWhite = Color::Rgb(0xFFFFFF);
constexpr Color kGrid = Color::Rgb(0xE1E6EC);
constexpr Color kLine = style::kAccent;

std::string Say(lang::Extra e) { return lang::ExtraText(e); }

std::string Money(double v) {
  try {
    return Decimal::FromDouble(std::round(v)).FormatN0();
  } catch (const DecimalError&) {
    return "-";
  }
}

Node* Card(Node* parent, const std::string& name, float top, float h) {
  Node* c = style::Panel(parent, name, {0, top - h / 2}, {kCardW, h}, kWhite, 16);
  c->Get<Image>()->raycastTarget = false;
  return c;
}

// A square-cornered plain box that lets touches through (bars, lines, axes).
Node* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color color) {
  Node* n = style::Panel(parent, name, pos, size, color, 0);
  n->Get<Image>()->raycastTarget = false;
  return n;
}

Node* Caption(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, float font,
              Color color, HAlign align) {
  Node* n = style::Label(parent, name, pos, size, text, font, color, align);
  n->Get<Text>()->wrap = false;
  return n;
}

Node* Title(Node* card, const std::string& name, const std::string& text) {
  Node* t = Caption(card, name, {0, card->size.y / 2 - 30}, {kCardW - 40, 44}, text, 30, style::kText,
                    HAlign::Left);
  t->Get<Text>()->bold = true;
  return t;
}

// A thin bar from one point to another, turned to lie along the segment.
void Segment(Node* parent, const std::string& name, Vec2 a, Vec2 b, float thickness, Color color) {
  const Vec2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  Node* n = Box(parent, name, (a + b) * 0.5f, {len + thickness * 0.5f, thickness}, color);
  n->rotation = float(std::atan2(d.y, d.x) * 180.0 / std::numbers::pi);
}

struct Series {
  std::vector<double> values;  // oldest first
  std::vector<double> ages;    // how long ago, in the axis' unit (0 = now)
};

// The open factory's last `minutes` points, `bucket` minutes averaged into each point.
Series Collect(int factory, int minutes, int bucket, double unit) {
  Series s;
  if (factory < 0 || factory >= IncomeHistory::kFactories) return s;
  const auto& pts = IncomeHistory::points[size_t(factory)];
  const int n = std::min(int(pts.size()), minutes);
  const int first = int(pts.size()) - n;
  // Buckets are counted back from the newest point so the newest sits at "0".
  for (int end = n; end > 0; end -= bucket) {
    const int begin = std::max(0, end - bucket);
    double sum = 0;
    for (int i = begin; i < end; ++i) sum += pts[size_t(first + i)].ToDouble();
    s.values.push_back(sum / double(end - begin));
    s.ages.push_back(double(n - end) / unit);
  }
  std::reverse(s.values.begin(), s.values.end());
  std::reverse(s.ages.begin(), s.ages.end());
  return s;
}

// A line chart in a card: value axis on the left in "#,##0", time along the bottom.
void LineChart(Node* card, const std::string& key, const Series& s, double span, const char* const* xLabels,
               int xCount, lang::Extra axisCaption, bool dots) {
  const float left = -kCardW / 2 + 150, right = kCardW / 2 - 34;
  const float top = kChartH / 2 - 72, bottom = -kChartH / 2 + 84;
  Node* plot = card->AddChild(key + ".plot");
  double hi = 0;
  for (double v : s.values) hi = std::max(hi, v);
  const double max = stats::NiceMax(hi);
  // Value grid: 0, half, top.
  for (int g = 0; g <= 2; ++g) {
    const float y = bottom + (top - bottom) * float(g) / 2;
    Box(plot, key + ".grid", {(left + right) / 2, y}, {right - left, g == 0 ? 3.f : 2.f},
        g == 0 ? style::kTextMuted : kGrid);
    Caption(plot, key + ".yLabel", {left - 72, y}, {132, 34}, Money(max * g / 2), 22, style::kTextMuted,
            HAlign::Right);
  }
  Box(plot, key + ".yAxis", {left, (top + bottom) / 2}, {3, top - bottom}, style::kTextMuted);
  for (int i = 0; i < xCount; ++i) {
    const float x = left + (right - left) * float(i) / float(xCount - 1);
    Caption(plot, key + ".xLabel", {x, bottom - 24}, {96, 30}, xLabels[i], 22, style::kTextMuted, HAlign::Center);
  }
  Caption(plot, key + ".xCaption", {(left + right) / 2, bottom - 58}, {right - left, 30}, Say(axisCaption), 22,
          style::kTextMuted, HAlign::Center);
  if (s.values.empty()) {
    Node* e = style::Label(plot, key + ".empty", {(left + right) / 2, (top + bottom) / 2},
                           {right - left - 40, top - bottom - 40}, Say(lang::Extra::StatsEmpty), 26,
                           style::kTextMuted);
    e->Get<Text>()->wrap = true;
    return;
  }
  Node* line = plot->AddChild(key + ".line");
  std::vector<Vec2> at;
  for (size_t i = 0; i < s.values.size(); ++i) {
    const float x = right - (right - left) * float(std::min(s.ages[i], span) / span);
    const float y = bottom + (top - bottom) * float(std::max(0.0, s.values[i]) / max);
    at.push_back({x, y});
  }
  for (size_t i = 1; i < at.size(); ++i) Segment(line, key + ".segment", at[i - 1], at[i], 4, kLine);
  // Dots mark each minute; a full hour gets small ones so the line still shows between them.
  const float dot = at.size() > 20 ? 6.f : 10.f;
  if (dots || at.size() == 1)
    for (const Vec2& p : at) Box(line, key + ".point", p, {dot, dot}, style::kChrome)->Get<Image>()->cornerRadius = dot / 2;
}

void FactoryBars(Node* card) {
  const int open = ClsData::G_CurrFactoryIdx;
  const int lang = ClsStart::languageShown;
  double now[IncomeHistory::kFactories] = {};
  double hi = 0;
  for (int f = 0; f < IncomeHistory::kFactories; ++f) {
    const auto& pts = IncomeHistory::points[size_t(f)];
    now[f] = pts.empty() ? 0 : std::max(0.0, pts.back().ToDouble());
    hi = std::max(hi, now[f]);
  }
  const float nameW = 190, valueW = 190;
  const float x0 = -kCardW / 2 + 24 + nameW + 12, x1 = kCardW / 2 - 24 - valueW - 12;
  float y = card->size.y / 2 - 70 - kRowH / 2;
  for (int f = 0; f < IncomeHistory::kFactories; ++f, y -= kRowH) {
    const std::string k = "Stats.factory." + std::to_string(f);
    Caption(card, k + ".name", {-kCardW / 2 + 24 + nameW / 2, y}, {nameW, 40}, defs::FactoryName(f, lang), 24,
            f == open ? style::kText : style::kTextMuted, HAlign::Left);
    Box(card, k + ".track", {(x0 + x1) / 2, y}, {x1 - x0, 26}, kGrid)->Get<Image>()->cornerRadius = 6;
    const float w = hi > 0 ? float(now[f] / hi) * (x1 - x0) : 0;
    if (w > 0.5f)
      Box(card, k + ".bar", {x0 + w / 2, y}, {w, 26}, f == open ? style::kGold : kLine)->Get<Image>()->cornerRadius = 6;
    Caption(card, k + ".value", {kCardW / 2 - 24 - valueW / 2, y}, {valueW, 40}, Money(now[f]), 24, style::kText,
            HAlign::Right);
  }
}

void SoldBars(Node* card) {
  auto sold = IncomeHistory::SoldLastHour();
  if (sold.size() > size_t(kMaxSoldBars)) sold.resize(size_t(kMaxSoldBars));
  if (sold.empty()) {
    style::Label(card, "Stats.sold.empty", {0, -20}, {kCardW - 80, 120}, Say(lang::Extra::StatsNoSales), 26,
                 style::kTextMuted);
    return;
  }
  const float left = -kCardW / 2 + 24, right = kCardW / 2 - 24;
  const float base = -kSoldH / 2 + 96, top = kSoldH / 2 - 110;
  Box(card, "Stats.sold.base", {0, base}, {right - left, 3}, style::kTextMuted);
  const float col = (right - left) / float(kMaxSoldBars);
  const long long hi = sold.front().second;
  for (size_t i = 0; i < sold.size(); ++i) {
    const auto& [item, n] = sold[i];
    const float x = left + col * (float(i) + 0.5f);
    const float h = std::max(4.f, (top - base) * float(double(n) / double(std::max(1LL, hi))));
    Box(card, "Stats.sold.bar", {x, base + h / 2}, {col * 0.56f, h}, kLine)->Get<Image>()->cornerRadius = 4;
    Caption(card, "Stats.sold.count", {x, base + h + 20}, {col - 4, 32}, Money(double(n)), 22, style::kText,
            HAlign::Center);
    style::Picture(card, "Stats.sold.picture." + std::to_string(item), {x, base - 44}, {64, 64},
                   "item." + std::to_string(item));
  }
}

constexpr const char* kHourLabels[] = {"-60M", "-45M", "-30M", "-15M", "0"};
constexpr const char* kDayLabels[] = {"-24H", "-18H", "-12H", "-6H", "0"};

}  // namespace

namespace stats {
double NiceMax(double v) {
  if (!(v > 0)) return 1;
  const double p = std::pow(10.0, std::floor(std::log10(v)));
  const double f = v / p;
  const double step = f <= 1.000001 ? 1 : f <= 2.000001 ? 2 : f <= 5.000001 ? 5 : 10;
  return step * p;
}
}  // namespace stats

Node* BuildStatsLayer(Node* layer) {
  Node* view = style::Panel(layer, defs::node::kStatsView, {0, -300}, {kWidth, 600}, style::kPanelLine, 16);
  view->clipChildren = true;
  Node* content = view->AddChild(defs::node::kStatsContent);
  auto& pane = view->Add<ScrollPane>();
  pane.content = content;
  Node* bar = style::Panel(view, "Pan0202InfoSub5Bar", {kWidth / 2 - 8, 0}, {8, 40}, Color::Rgb(0x8795A4, 160), 4);
  bar->Get<Image>()->raycastTarget = false;
  pane.bar = bar;
  auto& refresh = layer->Add<StatsRefresh>();
  refresh.view = view;
  refresh.content = content;
  return view;
}

void RefreshStats(Node& layer) {
  Node* view = layer.FindChild(defs::node::kStatsView);
  Node* content = view ? view->FindChild(defs::node::kStatsContent) : nullptr;
  if (!content) return;
  // The old charts go at the end of the frame; hidden now, so no one finds them meanwhile.
  if (Node* old = content->FindChild(defs::node::kStatsCharts)) {
    old->name = "Stats.charts.old";
    old->SetActive(false);
    if (Scene* s = old->scene()) s->Destroy(old);
  }
  Node* charts = content->AddChild(defs::node::kStatsCharts);
  const int open = ClsData::G_CurrFactoryIdx;
  float y = -12;
  Node* hour = Card(charts, "Stats.hour", y, kChartH);
  Title(hour, "Stats.hour.title", Say(lang::Extra::StatsHour));
  LineChart(hour, "Stats.hour", Collect(open, 60, 1, 1), 60, kHourLabels, 5, lang::Extra::MinutesAgo, true);
  y -= kChartH + kGap;
  Node* day = Card(charts, "Stats.day", y, kChartH);
  Title(day, "Stats.day.title", Say(lang::Extra::StatsDay));
  LineChart(day, "Stats.day", Collect(open, int(IncomeHistory::kMaxPoints), kDayBucket, 60), 24, kDayLabels, 5,
            lang::Extra::HoursAgo, false);
  y -= kChartH + kGap;
  const float fh = 70 + kRowH * IncomeHistory::kFactories + 20;
  Node* fac = Card(charts, "Stats.factories", y, fh);
  Title(fac, "Stats.factories.title", Say(lang::Extra::StatsFactories));
  FactoryBars(fac);
  y -= fh + kGap;
  Node* sold = Card(charts, "Stats.sold", y, kSoldH);
  Title(sold, "Stats.sold.title", Say(lang::Extra::StatsSold));
  SoldBars(sold);
  y -= kSoldH + 12;
  if (ScrollPane* pane = view->Get<ScrollPane>()) {
    pane->SetContent(content, {kWidth, -y});
    pane->Clamp();
  }
  if (StatsRefresh* r = layer.Get<StatsRefresh>()) {
    r->seen = IncomeHistory::minutesRecorded;
    r->Cull();
  }
}

namespace {
// Shows what meets the band [low, high] (canvas y) and hides what lies wholly outside it.
void CullUnder(Node& n, float low, float high) {
  for (auto& c : n.children()) {
    Node& k = *c;
    if (k.size.x > 0 && k.size.y > 0) {
      const float cy = k.WorldPosition().y;
      // A turned segment reaches at most half its length up or down.
      const float half = k.rotation != 0 ? std::max(k.size.x, k.size.y) / 2 : k.size.y / 2;
      k.SetActive(cy + half > low && cy - half < high);
      if (!k.active) continue;
    }
    CullUnder(k, low, high);
  }
}
}  // namespace

void StatsRefresh::Cull() {
  Node* charts = content ? content->FindChild(defs::node::kStatsCharts) : nullptr;
  if (!charts) return;
  culledAt = content->position.y;
  const float cy = view->WorldPosition().y;
  CullUnder(*charts, cy - view->size.y / 2, cy + view->size.y / 2);
}

void StatsRefresh::Update(float) {
  // The panel slid off screen with this tab up: it redraws when it is next opened.
  for (const Node* p = node; p; p = p->parent())
    if (p->position.x < -kCanvasWidth) return;
  if (seen != IncomeHistory::minutesRecorded) {
    RefreshStats(*node);
    return;
  }
  if (content && content->position.y != culledAt) Cull();
}

}  // namespace mk
