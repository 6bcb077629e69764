#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/Game.h"
#include "game/state/IncomeHistory.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/ScrollPane.h"
#include "game/ui/StatsTab.h"
#include "platform/sdl/offscreen.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class StatsTabTest : public GameFixture {
 protected:
  void SetUp() override { IncomeHistory::Clear(); }
  void TearDown() override {
    IncomeHistory::Clear();
    GameFixture::TearDown();
  }
  void OpenStats() {
    Tap("ClsBtnClick.Btn0202InfoClick");
    Tap("ClsInfoClick.Btn0202Info05Click");
  }
  // Active nodes of that name under the active node `parent`, in scene order.
  std::vector<Node*> Named(const std::string& parent, const std::string& name) {
    std::vector<Node*> out;
    Node* p = runtime->scene().FindActive(parent);
    if (!p) return out;
    std::function<void(Node*)> walk = [&](Node* n) {
      if (!n->active) return;
      if (n->name == name) out.push_back(n);
      for (auto& c : n->children()) walk(c.get());
    };
    walk(p);
    return out;
  }
  // Scrolls the tab's view to a chart; what lies outside the view is hidden at the next frame.
  void ScrollTo(const std::string& card) {
    Node* view = runtime->scene().FindActive("Pan0202InfoSub5View");
    Node* target = runtime->scene().Find(card);
    ASSERT_TRUE(view && target) << card;
    view->Get<ScrollPane>()->ScrollTo(*target);
    Frames(1);
  }
  static std::vector<Decimal> Minute(int drill) { return {Decimal(drill), 0, 0, 0, 0, 0}; }
};

TEST_F(StatsTabTest, HourLineFollowsTheRecordedIncomesAndRedrawsAtTheMinuteTick) {
  Launch();
  StartPlaying();
  IncomeHistory::Clear();
  const int incomes[10] = {100, 300, 200, 200, 500, 50, 0, 400, 450, 120};
  for (int v : incomes) IncomeHistory::RecordMinute(Minute(v));
  OpenStats();
  ASSERT_EQ(ClsInfoHelp::instance->currentTab(), 5);

  auto points = Named("Stats.hour.line", "Stats.hour.point");
  ASSERT_EQ(points.size(), 10u);
  for (size_t i = 1; i < points.size(); ++i) {
    const float a = points[i - 1]->WorldPosition().y, b = points[i]->WorldPosition().y;
    EXPECT_LT(points[i - 1]->WorldPosition().x, points[i]->WorldPosition().x) << i;  // oldest on the left
    if (incomes[i - 1] < incomes[i]) {
      EXPECT_LT(a, b) << i;
    } else if (incomes[i - 1] > incomes[i]) {
      EXPECT_GT(a, b) << i;
    } else {
      EXPECT_NEAR(a, b, 0.01f) << i;
    }
  }
  // Heights are proportional to the incomes above the zero line (500 is the axis' top).
  const float zero = points[6]->WorldPosition().y;
  const float h500 = points[4]->WorldPosition().y - zero;
  EXPECT_GT(h500, 100);
  EXPECT_NEAR(points[1]->WorldPosition().y - zero, h500 * 300 / 500, 1.0f);

  // A minute recorded while the tab is open appears without reopening it.
  IncomeHistory::RecordMinute(Minute(700));
  Frames(1);
  points = Named("Stats.hour.line", "Stats.hour.point");
  ASSERT_EQ(points.size(), 11u);
  EXPECT_GT(points.back()->WorldPosition().y, points[4]->WorldPosition().y);
}

TEST_F(StatsTabTest, OneBarPerProductSoldAndNothingActiveOnceTheTabIsLeft) {
  Launch();
  StartPlaying();
  IncomeHistory::Clear();
  IncomeHistory::RecordMinute(Minute(10));
  for (int i = 0; i < 5; ++i) IncomeHistory::NoteSale(12, Decimal(3), -1);
  for (int i = 0; i < 2; ++i) IncomeHistory::NoteSale(40, Decimal(3), -1);
  IncomeHistory::NoteSale(7, Decimal(3), -1);
  OpenStats();
  // Out of the view it is hidden, so it is never found under the bottom menu.
  EXPECT_EQ(runtime->scene().FindActive("Stats.sold"), nullptr);
  ScrollTo("Stats.sold");
  EXPECT_EQ(runtime->scene().FindActive("Stats.hour.title"), nullptr);
  auto bars = Named("Stats.sold", "Stats.sold.bar");
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_GT(bars[0]->size.y, bars[1]->size.y);  // 5 sold before 2
  EXPECT_GT(bars[1]->size.y, bars[2]->size.y);  // 2 before 1
  EXPECT_NE(runtime->scene().FindActive("Stats.sold.picture.12"), nullptr);
  EXPECT_NE(runtime->scene().FindActive("Stats.sold.picture.40"), nullptr);
  EXPECT_NE(runtime->scene().FindActive("Stats.sold.picture.7"), nullptr);

  Node* layer = runtime->scene().Find("Pan0202InfoSub5");
  ASSERT_NE(layer, nullptr);
  Tap("ClsInfoClick.Btn0202Info02Click");
  EXPECT_FALSE(layer->ActiveInHierarchy());
  for (const char* n : {"Stats.charts", "Stats.hour.point", "Stats.sold.bar", "Stats.factory.0.bar"})
    EXPECT_EQ(runtime->scene().FindActive(n), nullptr) << n;
  // Closed, it does not follow the history: no rebuild happens behind the player's back.
  Node* charts = runtime->scene().Find("Stats.charts");
  ASSERT_NE(charts, nullptr);
  IncomeHistory::RecordMinute(Minute(20));
  Frames(2);
  EXPECT_EQ(runtime->scene().Find("Stats.charts"), charts);
}

// A day of history in each language: the charts stay inside the panel between the tab row
// and the bottom menu. With MK_STATS_SHOTS set to a folder, each language's picture goes there.
class StatsDayTest : public StatsTabTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StatsDayTest, ADayOfHistoryKeepsBetweenTheTabsAndTheBottomMenu) {
  Launch(GetParam());
  StartPlaying();
  IncomeHistory::Clear();
  for (size_t m = 0; m < IncomeHistory::kMaxPoints; ++m) {
    // A day's swing with a dip at night, in every factory a little apart.
    for (int f = 0; f < IncomeHistory::kFactories; ++f)
      IncomeHistory::points[size_t(f)].push_back(Decimal(int(1000 + 900 * ((m + size_t(f) * 97) % 720 < 360 ? m % 360 : 360 - m % 360) / 360) * (f + 1)));
  }
  for (int i = 0; i < 9; ++i)
    for (int k = 0; k <= i; ++k) IncomeHistory::NoteSale(20 + i * 7, Decimal(5), -1);
  OpenStats();
  EXPECT_EQ(Named("Stats.day.line", "Stats.day.segment").size(), IncomeHistory::kMaxPoints / 5 - 1);
  EXPECT_EQ(Named("Stats.hour.line", "Stats.hour.point").size(), 60u);

  Node* view = runtime->scene().FindActive("Pan0202InfoSub5View");
  Node* tabs = runtime->scene().FindActive("ClsInfoClick.Btn0202Info05Click");
  Node* menu = runtime->scene().FindActive("pan020400");
  ASSERT_TRUE(view && tabs && menu);
  auto top = [](Node* n) { return n->WorldPosition().y + n->size.y / 2; };
  auto bottom = [](Node* n) { return n->WorldPosition().y - n->size.y / 2; };
  EXPECT_LE(top(view), bottom(tabs));
  // The bottom menu's highest visible part.
  float menuTop = -1e9f;
  std::function<void(Node*)> walk = [&](Node* n) {
    if (!n->active) return;
    if (n->Get<Image>() && n->size.y > 0) menuTop = std::max(menuTop, top(n));
    for (auto& c : n->children()) walk(c.get());
  };
  walk(menu);
  EXPECT_GE(bottom(view), menuTop);
  // Nothing of the charts is left active wholly outside the view, at the top or scrolled.
  auto noneOutside = [&](const char* when) {
    std::function<void(Node*)> check = [&](Node* n) {
      if (!n->active) return;
      if (n->size.x > 0 && n->size.y > 0 && n->rotation == 0) {
        EXPECT_GT(top(n), bottom(view)) << n->name << " " << when;
        EXPECT_LT(bottom(n), top(view)) << n->name << " " << when;
      }
      for (auto& c : n->children()) check(c.get());
    };
    check(runtime->scene().Find("Stats.charts"));
  };
  noneOutside("at the top");

  ScrollTo("Stats.sold");
  noneOutside("scrolled");
  EXPECT_EQ(Named("Stats.sold", "Stats.sold.bar").size(), 8u);  // the eight most sold
  ScrollTo("Stats.hour");

  if (const char* dir = std::getenv("MK_STATS_SHOTS")) {
    sdl::Offscreen off(Game::pictures());
    ASSERT_TRUE(off.ok()) << off.error();
    std::string err;
    for (int scroll = 0; scroll < 2; ++scroll) {
      if (scroll) ScrollTo("Stats.sold");
      const std::string path = std::string(dir) + "/stats_day_" + GetParam() + "_" + std::to_string(scroll) + ".png";
      EXPECT_TRUE(off.SavePng(runtime->scene(), *runtime, path, &err)) << err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, StatsDayTest, ::testing::Values("en", "ko", "ja", "zh"));

TEST(StatsNiceMax, RoundsUpToOneTwoOrFiveTimesAPowerOfTen) {
  EXPECT_EQ(stats::NiceMax(0), 1);
  EXPECT_EQ(stats::NiceMax(360), 500);
  EXPECT_EQ(stats::NiceMax(500), 500);
  EXPECT_EQ(stats::NiceMax(501), 1000);
  EXPECT_EQ(stats::NiceMax(1.5), 2);
  EXPECT_EQ(stats::NiceMax(12000), 20000);
}

}  // namespace
}  // namespace mk::test
