// Scripts that look at the scene: `nodes` says what a tap would reach, `reveal` scrolls a list
// row into view, and a mistyped name is answered with the names that exist.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "game/state/StateDump.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

const char* kStart =
    "tap ClsBtnClick.PanStartClick\n"
    "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\n";
const char* kOpenResearch = "tap ClsBtnClick.Popuppan02040004Click\n";

class ScriptNodes : public GameFixture {
 protected:
  void SetUp() override { Launch(); }

  // Plays script lines through the same runner the game's --script uses.
  std::optional<ScriptError> Play(const std::string& text) {
    std::vector<ScriptCommand> commands;
    if (auto err = ParseScript(text, commands)) return err;
    ScriptRunner::Hooks hooks;
    hooks.frame = [this] { Frames(1); };
    hooks.advanceClock = [this](double s) { clock.Advance(s); };
    hooks.screenshot = [](const std::string&, std::string* err) {
      *err = "no pictures here";
      return false;
    };
    hooks.dump = [] { return StateDump::Json(); };
    ScriptRunner runner(*runtime, hooks);
    return runner.Run(commands);
  }
  void PlayOk(const std::string& text) {
    auto err = Play(text);
    ASSERT_FALSE(err) << "line " << err->line << ": " << err->message;
  }
  nlohmann::json Nodes() {
    const std::string path = dir.path() + "/nodes.json";
    PlayOk("nodes " + path + "\n");
    return nlohmann::json::parse(ReadAll(path));
  }
  static const nlohmann::json* Entry(const nlohmann::json& nodes, const std::string& name) {
    for (const auto& n : nodes)
      if (n.at("name") == name) return &n;
    return nullptr;
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    return {std::istreambuf_iterator<char>(f), {}};
  }
};

TEST_F(ScriptNodes, TellWhatATapAtTheirCentreReaches) {
  struct Case {
    const char* what;
    std::string setup;
    const char* node;
    bool tappable;
    const char* coveredBy;  // null: nothing
  };
  const Case cases[] = {
      {"the start panel covers the bottom menu", "", "ClsBtnClick.Popuppan02040004Click", false,
       "ClsBtnClick.PanStartClick"},
      {"after the start the menu button is free", kStart, "ClsBtnClick.Popuppan02040004Click", true, nullptr},
      {"a label reaches its button", kStart, "ClsBtnClick.Popuppan02040004Click.caption", true, nullptr},
      {"a research row in view", std::string(kStart) + kOpenResearch, "RND.btnClickStart.0", true, nullptr},
      {"a research row below the screen", std::string(kStart) + kOpenResearch, "RND.btnClickStart.12", false,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    std::filesystem::remove_all(DataDir());  // every case a first game
    Launch();
    PlayOk(c.setup);
    const nlohmann::json nodes = Nodes();
    const nlohmann::json* n = Entry(nodes, c.node);
    ASSERT_NE(n, nullptr) << c.node;
    EXPECT_EQ(n->at("tappable"), c.tappable);
    if (c.coveredBy) {
      EXPECT_EQ(n->at("coveredBy"), c.coveredBy);
    } else {
      EXPECT_TRUE(n->at("coveredBy").is_null()) << n->dump();
    }
    // What `nodes` says is what `tap` does.
    auto err = Play(std::string("tap ") + c.node + "\n");
    EXPECT_EQ(!err, c.tappable) << (err ? err->message : "tapped");
    if (err && c.coveredBy) {
      EXPECT_NE(err->message.find(c.coveredBy), std::string::npos) << err->message;
    }
  }
}

TEST_F(ScriptNodes, ListFloorCellsThroughTheCamera) {
  PlayOk(kStart);
  // The cell under the middle of the screen, found as the floor finds a touch.
  Node* cell = runtime->HitTestWorld({0, 0});
  ASSERT_NE(cell, nullptr);
  const Vec2 centre = runtime->scene().camera.WorldToCanvas(cell->WorldPosition());
  const float pitch = 2.7f * (kCanvasHeight / 2) / runtime->scene().camera.orthographicSize;

  const nlohmann::json free = Nodes();
  const nlohmann::json* n = Entry(free, cell->name);
  ASSERT_NE(n, nullptr);
  EXPECT_NEAR(n->at("x").get<double>(), centre.x, 0.01);
  EXPECT_NEAR(n->at("y").get<double>(), centre.y, 0.01);
  EXPECT_NEAR(n->at("w").get<double>(), pitch, 0.02);
  EXPECT_NEAR(n->at("h").get<double>(), pitch, 0.02);
  EXPECT_TRUE(n->at("tappable").get<bool>());

  // The research panel lies over the floor: the cell is still listed, covered by the panel.
  PlayOk(kOpenResearch);
  const nlohmann::json covered = Nodes();
  n = Entry(covered, cell->name);
  ASSERT_NE(n, nullptr);
  EXPECT_FALSE(n->at("tappable").get<bool>());
  ASSERT_TRUE(n->at("coveredBy").is_string());
  Node* cover = runtime->scene().FindActive(n->at("coveredBy").get<std::string>());
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->space(), Space::Canvas);
}

// Items are drawn from one array, not as nodes; scripts still see each as one, after the cells.
TEST_F(ScriptNodes, ListFloorItemsAfterTheCellsCoveredByTheirCell) {
  PlayOk(kStart);
  Node* cell = runtime->HitTestWorld({0, 0});
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(Factory::instance, nullptr);
  const Vec2 at = cell->WorldPosition() + Vec2{0.3f, -0.2f};
  Factory::instance->ItemCreate(0, 57, Factory::kInput, at.x, at.y);
  Frames(1);
  const nlohmann::json nodes = Nodes();
  size_t itemAt = nodes.size(), cellAt = nodes.size();
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].at("name") == "57") itemAt = i;
    if (nodes[i].at("name") == cell->name) cellAt = i;
  }
  ASSERT_LT(itemAt, nodes.size());
  ASSERT_LT(cellAt, nodes.size());
  EXPECT_GT(itemAt, cellAt);
  const nlohmann::json& n = nodes[itemAt];
  const ItemSystem& items = Factory::instance->items();
  ASSERT_EQ(items.look(items.size() - 1).name, "57");
  const Vec2 centre = runtime->scene().camera.WorldToCanvas(items.DrawnPosition(items.size() - 1));
  EXPECT_NEAR(n.at("x").get<double>(), centre.x, 0.01);
  EXPECT_NEAR(n.at("y").get<double>(), centre.y, 0.01);
  EXPECT_NEAR(n.at("w").get<double>(), 1.3 * (kCanvasHeight / 2) / runtime->scene().camera.orthographicSize, 0.02);
  EXPECT_FALSE(n.at("tappable").get<bool>());
  EXPECT_EQ(n.at("coveredBy"), cell->name);
  auto err = Play("tap 57\n");
  ASSERT_TRUE(err);
  EXPECT_NE(err->message.find("'57' is covered by '" + cell->name + "'"), std::string::npos) << err->message;
  err = Play("tap 5\n");
  ASSERT_TRUE(err);
  EXPECT_NE(err->message.find("(closest: 57"), std::string::npos) << err->message;
}

TEST_F(ScriptNodes, RevealScrollsARowFullyIntoItsList) {
  struct Case {
    const char* what;
    std::string setup;
    const char* view;
    std::vector<const char*> rows;  // revealed in this order
  };
  const Case cases[] = {
      // The last row first (down), then the first again (up), then one half shown at the bottom.
      {"the research list", std::string(kStart) + kOpenResearch, "m_BaseRNDList.view",
       {"RND.btnClickStart.12", "RND.btnClickStart.0", "RND.btnClickStart.5"}},
      // A separator offers every item of the factory: more than the screen holds.
      {"a selection list",
       std::string(kStart) +
           "tap ClsBtnClick.PopupBaseCellList\ntap BaseCell.btnClick.5\ntap-cell 4 4\ntap ClsBtnClick.PopupBaseCellOK\n"
           "tap-cell 4 4\ntap ClsBtnClick.PopupItemList\n",
       "panPopup04.view", {"BaseItem.btnClick.88", "BaseItem.btnClick.0", "BaseItem.btnClick.57"}},
  };
  auto top = [](const nlohmann::json& e) { return e.at("y").get<double>() + e.at("h").get<double>() / 2; };
  auto bottom = [](const nlohmann::json& e) { return e.at("y").get<double>() - e.at("h").get<double>() / 2; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    std::filesystem::remove_all(DataDir());
    Launch();
    PlayOk(c.setup);
    const nlohmann::json before = Nodes();
    ASSERT_NE(Entry(before, c.rows.front()), nullptr);
    EXPECT_FALSE(Entry(before, c.rows.front())->at("tappable").get<bool>()) << "the first row to reveal starts out of view";
    for (const char* row : c.rows) {
      SCOPED_TRACE(row);
      PlayOk(std::string("reveal ") + row + "\n");
      const nlohmann::json nodes = Nodes();
      const nlohmann::json* n = Entry(nodes, row);
      const nlohmann::json* view = Entry(nodes, c.view);
      ASSERT_NE(n, nullptr);
      ASSERT_NE(view, nullptr);
      EXPECT_TRUE(n->at("tappable").get<bool>());
      EXPECT_LE(top(*n), top(*view) + 0.01);
      EXPECT_GE(bottom(*n), bottom(*view) - 0.01);
    }
  }
}

TEST_F(ScriptNodes, ARevealedRowAnswersItsTap) {
  PlayOk(std::string(kStart) + kOpenResearch);
  ClsData::G_Money = Decimal(10000000);  // every research affordable
  const Decimal before = ClsData::G_Money;
  PlayOk("reveal RND.btnClickStart.12\ntap RND.btnClickStart.12\n");
  EXPECT_LT(ClsData::G_Money, before) << "the research started and was paid for";
}

TEST_F(ScriptNodes, BadNamesAreAnsweredWithTheClosestOnes) {
  PlayOk(std::string(kStart) + kOpenResearch);
  struct Case {
    const char* line;
    const char* says;     // part of the message
    const char* closest;  // the first name offered, or null for none
  };
  const Case cases[] = {
      {"tap RND.btnClickStart.1O", "no active node named 'RND.btnClickStart.1O' (closest: ", "RND.btnClickStart.1"},
      {"tap ClsBtnClick.Popuppan02040004CancelClik", "no active node named", "ClsBtnClick.Popuppan02040004CancelClick"},
      {"reveal m_BaseRNDLst", "no active node named", "m_BaseRNDList"},
      {"tap-option Zq 0", "no active drop-down named 'Zq'", nullptr},
      {"tap Zq", "no active node named 'Zq'", nullptr},
      {"reveal ClsBtnClick.Popuppan02040004CancelClick", "is not in a scrolling list", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto err = Play(std::string(c.line) + "\n");
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find(c.says), std::string::npos) << err->message;
    const size_t at = err->message.find("(closest: ");
    if (!c.closest) {
      EXPECT_EQ(at, std::string::npos) << err->message;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << err->message;
    std::string list = err->message.substr(at + 10);
    list.pop_back();  // the closing parenthesis
    EXPECT_EQ(list.substr(0, list.find(',')), c.closest) << err->message;
    EXPECT_LE(std::count(list.begin(), list.end(), ','), 4) << "at most five names";
    for (size_t from = 0; from <= list.size();) {
      const size_t comma = std::min(list.find(", ", from), list.size());
      EXPECT_NE(runtime->scene().FindActive(list.substr(from, comma - from)), nullptr) << list.substr(from, comma - from);
      from = comma + 2;
    }
  }
}

}  // namespace
}  // namespace mk::test
