// What the floor tells the screen, seen through a presenter that writes every call down: the
// running total of the marked cells on the message bar and the sale sound. Built without the
// ui, as every floor test is.

#include <string>
#include <utility>
#include <vector>

#include "floor/FloorFixture.h"
#include "game/state/Presenter.h"

namespace mk::test {
namespace {

// One line per call: "sale", "build 5,000", "delete 1,400".
class RecordingPresenter final : public Presenter {
 public:
  std::vector<std::string> calls;
  void PlaySale() override { calls.push_back("sale"); }
  void PlayConstructionDone() override { calls.push_back("construction done"); }
  void PlayResearchDone() override { calls.push_back("research done"); }
  void ShowHint(const std::string& text) override { calls.push_back("hint " + text); }
  void ShowBuildPrice(const std::string& amount) override { calls.push_back("build " + amount); }
  void ShowDeleteAmount(const std::string& amount) override { calls.push_back("delete " + amount); }
  void Back() override { calls.push_back("back"); }
  void BluePrintStart(int flag) override { calls.push_back("blueprint " + std::to_string(flag)); }
  void LayoutItemGrid(Node*) override { calls.push_back("item grid"); }
  bool ItemListWasDragged(const Node*) override { return false; }
  void LayoutResearchList(Node*) override { calls.push_back("research list"); }
  bool ResearchListWasDragged(const Node*) override { return false; }
  void ShowAchievements(const std::array<bool, GPGSIds::kAchievementCount>&) override {
    calls.push_back("achievements");
  }
  void ShowLeaderboard(const std::string&, std::optional<std::int64_t>) override { calls.push_back("leaderboard"); }
};

class FloorToScreen : public FloorFixture {
 protected:
  void SetUp() override {
    FloorFixture::SetUp();
    ClsData::G_CurrFactoryIdx = 0;
    Grid(8, 10);
    Presenter::Install(&screen);
  }
  void TearDown() override {
    Presenter::Install(nullptr);
    FloorFixture::TearDown();
  }
  RecordingPresenter screen;
};

TEST_F(FloorToScreen, MarkingShowsEachNewTotalOnTheMessageBar) {
  struct Case {
    const char* what;
    int gameMode;  // 2 delete, 3 build
    std::vector<std::pair<int, int>> taps;
    std::vector<std::string> shown;
  };
  // Each case takes back what it marked, so the next starts with none.
  const Case cases[] = {
      {"delete: free floor has nothing to mark", 2, {{0, 0}}, {}},
      {"delete: an input, then a belt, taken back in turn",
       2,
       {{1, 1}, {1, 3}, {1, 3}, {1, 1}},
       {"delete 1,400", "delete 2,100", "delete 1,400", "delete 0"}},
      {"build: a built cell cannot be marked", 3, {{1, 1}}, {}},
      {"build: two separators, taken back in turn",
       3,
       {{0, 0}, {0, 1}, {0, 1}, {0, 0}},
       {"build 5,000", "build 10,000", "build 5,000", "build 0"}},
  };
  Put(1, 1, Factory::kInput, 1, 3);
  Put(1, 3, Factory::kBelt, 1);
  LayOut();
  ClsData::G_CurrCellKind = 5;  // building separators
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClsData::G_GameMode = c.gameMode;
    screen.calls.clear();
    for (auto [row, col] : c.taps) TapCell(row, col);
    EXPECT_EQ(screen.calls, c.shown);
  }
}

TEST_F(FloorToScreen, EverySaleAtAnOutputAsksForTheSaleSound) {
  factory->EnsureGrid();
  Put(1, 1, Factory::kBelt, 1);
  Put(1, 2, Factory::kOutput, 0);
  Spawn(84, Centre(1, 1));
  Spawn(84, Centre(1, 1));
  for (int i = 0; i < 100 && factory->items().size() > 0; ++i) Step();
  ASSERT_EQ(factory->items().size(), 0u);
  // The screen decides how often it is heard; the floor asks once per item.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"sale", "sale"}));
}

}  // namespace
}  // namespace mk::test
