// The panel switch by kind, the returns to the normal screen and the three common popups.

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/Game.h"
#include "game/catalog/PopupManager.h"
#include "game/defs/PanelDefs.h"
#include "game/state/Com01.h"
#include "game/ui/Screen.h"
#include "platform/picture.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

// Brings the game to the normal screen (mode 100) and gives the tests the popup manager. They call
// its switches directly and then read the position and active flag of the panels by name.
class Panels : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    Tap("ClsBtnClick.PanStartClick");
    // A first start opens the help pages; close them as the player would.
    if (ClsData::G_LevelMode == 601) Tap("PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006");
    // A failed ASSERT in SetUp keeps the test body from running, so no test works from a wrong
    // starting screen.
    ASSERT_EQ(ClsData::G_LevelMode, 100);
    pm = PopupManager::instance;
    ASSERT_NE(pm, nullptr);
  }
  // A screen object by name; a missing one fails the test.
  Node& N(const std::string& name) {
    Node* n = runtime->scene().canvas().FindChild(name);
    // The function returns a reference and has no null to give, so it throws; GoogleTest reports
    // the exception as a failure.
    if (!n) throw std::runtime_error("no screen object " + name);
    return *n;
  }
  // A panel of another part of the screen, stood in for when that part is not built here.
  Node& Ensure(const std::string& name) {
    if (Node* n = runtime->scene().canvas().FindChild(name)) return *n;
    return *runtime->scene().canvas().AddChild(name);
  }
  std::string ErrorLog() const { return ReadAll(Com01::ErrorLogPath()); }

  // Set in SetUp after the launch; the fixture only borrows the manager and does not delete it.
  PopupManager* pm = nullptr;
};

// What one call of the switch must leave on a node: active or not, and where.
struct Expect {
  // An empty active or at means that the switch must leave that property of the node as it was.
  const char* name;
  std::optional<bool> active;
  std::optional<Vec2> at;
};
struct SwitchCase {
  int kind;
  bool flag;
  std::vector<Expect> changes;
};

// Closed sheets and cards keep their height and only move to x -2000; the money pages change their
// y as well.
constexpr Vec2 kSheetIn{0, 465}, kSheetOut{-2000, 465}, kCardIn{0, 700}, kCardOut{-2000, 700};
constexpr Vec2 kPageFront{-280, 0}, kPageAway{-2000, -80};

// Builds the expected result for every kind and flag: special kinds first, then the panels that
// slide, those that are switched active or inactive, and finally the kinds that ignore the flag or
// do nothing.
std::vector<SwitchCase> SwitchTable() {
  std::vector<SwitchCase> t = {
      {0, true, {{"pan020400", true, {}}, {"Pan0204Line", true, {}}}},
      {0, false, {{"pan020400", false, {}}, {"Pan0204Line", false, {}}}},
      {9, true, {{"pan0202Money", {}, kCardIn}}},
      {9, false, {{"pan0202Money", {}, kCardOut}}},
      {21, true, {{"pan0202UP", {}, kCardIn}, {"pan0202UP01", true, {}}, {"pan0202UP02", false, {}}}},
      {21, false, {{"pan0202UP", {}, kCardOut}}},
      {22, true, {{"pan0202UP", {}, kCardIn}, {"pan0202UP01", false, {}}, {"pan0202UP02", true, {}}}},
      {22, false, {{"pan0202UP", {}, kCardOut}}},
  };
  // These kinds change only the position, so the active flag is left empty in their expectations.
  const std::pair<int, const char*> slides[] = {{1, "pan02040001"}, {4, "pan02040004"}, {5, "pan02040005"},
                                                {6, "pan02040006"}, {7, "pan0202Set"},  {8, "pan0202Info"}};
  for (auto [k, name] : slides) {
    t.push_back({k, true, {{name, {}, kSheetIn}}});
    t.push_back({k, false, {{name, {}, kSheetOut}}});
  }
  // The reverse of the slides: only the active flag changes, and the position must stay.
  const std::pair<int, const char*> shows[] = {
      {2, "pan02040002"}, {3, "pan02040003"},  {10, "pan020401"}, {11, "panPopup01"},         {12, "pan020402"},
      {13, "panPopup02"}, {14, "pan020403"},   {15, "panPopup03"}, {16, "panPopup020403sell"}, {17, "panPopup04"},
      {27, "PanLisenceCredit"}};
  for (auto [k, name] : shows) {
    t.push_back({k, true, {{name, true, {}}}});
    t.push_back({k, false, {{name, false, {}}}});
  }
  for (bool flag : {true, false}) {
    // Both upgrade pages and the money pages do not care about the flag.
    t.push_back({23, flag, {{"pan0202UP01", true, {}}, {"pan0202UP02", true, {}}}});
    const char* pages[] = {"PanMoney01", "PanMoney02", "PanMoney03"};
    for (int front = 0; front < 3; ++front) {
      // Kinds 24 to 26 bring one money page to the front and move the other two away: kind 26 has
      // front 2, so PanMoney03 goes to (-280, 0) and the rest to (-2000, -80).
      SwitchCase c{24 + front, flag, {}};
      for (int p = 0; p < 3; ++p) c.changes.push_back({pages[p], {}, p == front ? kPageFront : kPageAway});
      t.push_back(c);
    }
    // Kinds without a panel, among them numbers outside the range such as -1 and 40, must change
    // nothing and not fail.
    for (int none : {18, 19, 20, 28, 40, -1}) t.push_back({none, flag, {}});
  }
  return t;
}

TEST_F(Panels, SwitchShowsHidesAndSlidesExactlyThePanelOfItsKind) {
  const char* tracked[] = {"pan020400",  "Pan0204Line", "pan02040001", "pan02040002", "pan02040003", "pan02040004",
                           "pan02040005", "pan02040006", "pan0202Set",  "pan0202Info", "pan0202Money", "PanMoney01",
                           "PanMoney02", "PanMoney03",  "pan0202UP",   "pan0202UP01", "pan0202UP02", "pan020401",
                           "panPopup01", "pan020402",   "panPopup02",  "pan020403",   "panPopup03",
                           "panPopup020403sell", "panPopup04", "PanLisenceCredit"};
  for (const char* name : tracked) Ensure(name);
  // No case uses this position, so a node still standing here was not moved.
  const Vec2 sentinel{123, 45};

  for (const SwitchCase& c : SwitchTable()) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.flag ? " true" : " false"));
    // Every node starts where no case puts it, and in the state opposite to what is asked.
    for (const char* name : tracked) {
      Node& n = N(name);
      n.position = sentinel;
      // Nodes without an expectation start opposite to the flag, so a switch that wrongly passes
      // its flag on to them is noticed.
      n.active = !c.flag;
      for (const Expect& e : c.changes)
        if (e.active && std::string(e.name) == name) n.active = !*e.active;
    }
    pm->pan02Setposition(c.kind, c.flag);
    for (const char* name : tracked) {
      const Node& n = N(name);
      const Expect* e = nullptr;
      for (const Expect& x : c.changes)
        if (std::string(x.name) == name) e = &x;
      const bool activeBefore = e && e->active ? !*e->active : !c.flag;
      // A node with an expected flag must have taken it; any other must still have the value it
      // was given before the call.
      EXPECT_EQ(n.active, e && e->active ? *e->active : activeBefore) << name;
      EXPECT_EQ(n.position, e && e->at ? *e->at : sentinel) << name;
    }
  }
}

// The panel rows against the screen the game builds: every object a row names is there, and
// switching a kind on or off moves that object and nothing else of the panels.
TEST_F(Panels, EveryPanelRowNamesABuiltObjectThatOnlyItsKindMoves) {
  // The expectations come from the rows in defs::kPanels here, not from a table in this test, so a
  // new row is checked without further change.
  std::set<std::string> objects;  // every object some kind moves
  for (const defs::PanelDef& d : defs::kPanels) {
    for (const char* name : {d.node, d.second})
      if (name) objects.insert(name);
  }
  // The money pages stand in a list of their own, outside the node and second names of the rows.
  for (const char* page : defs::kMoneyPages) objects.insert(page);
  for (const std::string& name : objects)
    EXPECT_NE(runtime->scene().canvas().FindChild(name), nullptr) << name << " is not on the screen";

  struct State {
    bool active;
    Vec2 at;
  };
  // Copies the flag and position of every object, so the state before and after a switch can be
  // compared by name.
  auto snapshot = [&] {
    std::map<std::string, State> s;
    for (const std::string& name : objects) s[name] = {N(name).active, N(name).position};
    return s;
  };
  const Vec2 sentinel{123, 45};
  for (const defs::PanelDef& d : defs::kPanels) {
    // What the row says the kind may move.
    std::set<std::string> mine;
    for (const char* name : {d.node, d.second})
      if (name) mine.insert(name);
    // A money page kind moves all of the pages, because bringing one to the front sends the others
    // away.
    if (d.how == defs::PanelShow::kMoneyPage) mine.insert(defs::kMoneyPages.begin(), defs::kMoneyPages.end());
    for (bool flag : {true, false}) {
      // Switching an upgrade line on also chooses between its two pages, so both may change
      // besides the card itself.
      if (d.how == defs::PanelShow::kUpgradeLine && flag) {
        mine.insert(defs::node::kUpgradePage1);
        mine.insert(defs::node::kUpgradePage2);
      }
      SCOPED_TRACE("kind " + std::to_string(d.kind) + (flag ? " on" : " off"));
      // From every object shown and from every object hidden, so that any change shows.
      std::set<std::string> changed;
      // One starting state is not enough: showing a panel that is already active leaves no trace.
      // The changes from both runs are gathered in one set.
      for (bool startActive : {true, false}) {
        for (const std::string& name : objects) {
          N(name).active = startActive;
          N(name).position = sentinel;
        }
        const auto before = snapshot();
        pm->pan02Setposition(d.kind, flag);
        for (const auto& [name, was] : snapshot())
          if (was.active != before.at(name).active || was.at != before.at(name).at) changed.insert(name);
      }
      for (const std::string& name : changed) EXPECT_EQ(mine.count(name), 1u) << name << " moved";
      // The main object of a row has to change in at least one of the two runs; a row without an
      // object must change nothing at all.
      if (d.node) {
        EXPECT_EQ(changed.count(d.node), 1u) << d.node << " did not move";
      } else {
        EXPECT_TRUE(changed.empty());
      }
    }
  }
  // The switch writes to the error log when it cannot find a panel, so a clean run leaves no entry
  // with its name.
  EXPECT_EQ(ErrorLog().find("pan02Setposition"), std::string::npos) << ErrorLog();
}

TEST_F(Panels, MissingPanelIsLoggedAndTheOtherPanelsStillClose) {
  for (const char* k : {"pan02040001", "pan02040004"}) N(k).position = kSheetIn;
  // Take the factory list off the screen; the switch cannot find it any more.
  N("pan02040001").name = "gone";
  // The panel can no longer be found under its name; the call must log this and return instead of
  // throwing.
  pm->pan02Setposition(1, true);
  EXPECT_NE(ErrorLog().find("PopupManager::pan02Setposition="), std::string::npos);
  // MenuDisable meets the same missing panel on its way and must carry on to the later ones.
  pm->MenuDisable();
  EXPECT_EQ(N("pan02040004").position, kSheetOut) << "the panels after the missing one still close";
}

TEST_F(Panels, BackToTheNormalScreenClosesEveryMenuPanel) {
  // Opens sheets, cards and the two panels switched by flag, so that each kind of closing is
  // needed; the bottom menu is then hidden to see it come back.
  for (int k : {1, 4, 6, 7, 9, 21, 2, 3}) pm->pan02Setposition(k, true);
  pm->pan02Setposition(0, false);
  // None of these four values is the one expected after closing, so each check below proves a
  // reset.
  ClsData::G_CurrCellIdx = 7;
  ClsData::G_CurrCellKind = 4;
  ClsData::G_ZoomFlag = 2;
  ClsData::G_LevelMode = 500;

  pm->PopManagerPopuppan02040004CancelClick();

  for (const char* name : {"pan02040001", "pan02040004", "pan02040006", "pan0202Set"})
    EXPECT_EQ(N(name).position, kSheetOut) << name;
  for (const char* name : {"pan0202Money", "pan0202UP"}) EXPECT_EQ(N(name).position, kCardOut) << name;
  EXPECT_FALSE(N("pan02040002").active);
  EXPECT_FALSE(N("pan02040003").active);
  EXPECT_TRUE(N("pan020400").active);
  EXPECT_TRUE(N("Pan0204Line").active);
  EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
  EXPECT_EQ(ClsData::G_CurrCellKind, -1);
  EXPECT_EQ(ClsData::G_ZoomFlag, 1);
  EXPECT_EQ(ClsData::G_LevelMode, 100);
}

TEST_F(Panels, FactoryListCloseAndMoneyCancel) {
  pm->pan02Setposition(1, true);
  pm->pan02Setposition(7, true);
  pm->pan02Setposition(0, false);
  pm->pan02040001Close();
  // This close puts the factory list at x -2500, further out than the -2000 that pan02Setposition
  // uses.
  EXPECT_EQ(N("pan02040001").position, (Vec2{-2500, 465}));
  EXPECT_EQ(N("pan0202Set").position, kSheetOut);
  EXPECT_TRUE(N("pan020400").active);
  EXPECT_TRUE(N("Pan0204Line").active);

  pm->pan02Setposition(9, true);
  // Brings the third money page to the front, so the checks after the cancel show that the first
  // page is put back.
  pm->pan02Setposition(26, true);
  pm->pan02Setposition(22, true);
  ClsData::G_LevelMode = 802;
  pm->BtnMoneyCancel();
  EXPECT_EQ(N("pan0202Money").position, kCardOut);
  EXPECT_EQ(N("pan0202UP").position, kCardOut);
  EXPECT_EQ(N("PanMoney01").position, kPageFront);
  EXPECT_EQ(N("PanMoney03").position, kPageAway);
  EXPECT_EQ(ClsData::G_LevelMode, 100);
}

// The x positions run opposite to those of pan02Setposition: on makes the list active at x -2000,
// off makes it inactive at x 0. The height differs by list.
TEST_F(Panels, FactorySwitchCoversOnlyTheThreeLists) {
  struct Case {
    int kind;
    const char* name;
    float y;
  };
  for (const char* name : {"panPopup02", "panPopup03", "panPopup04", "pan020403"}) Ensure(name);
  const Case cases[] = {{13, "panPopup02", 330}, {15, "panPopup03", 600}, {17, "panPopup04", 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pm->Factorypan02Setposition(c.kind, true);
    EXPECT_TRUE(N(c.name).active);
    EXPECT_EQ(N(c.name).position, (Vec2{-2000, c.y}));
    pm->Factorypan02Setposition(c.kind, false);
    EXPECT_FALSE(N(c.name).active);
    EXPECT_EQ(N(c.name).position, (Vec2{0, c.y}));
  }
  // Kind 14 is not one of the lists, so its panel must keep both this position and its active
  // flag.
  N("pan020403").position = {5, 5};
  N("pan020403").active = true;
  pm->Factorypan02Setposition(14, false);
  EXPECT_TRUE(N("pan020403").active);
  EXPECT_EQ(N("pan020403").position, (Vec2{5, 5}));
}

TEST_F(Panels, FirstCommonPopupByType) {
  struct Case {
    int type;
    bool cancelShown;
    bool upgrade;
  };
  // The type decides the cancel button and the upgrade flag separately: 2 has only the flag, 3 has
  // both. The unknown type 9 has neither, yet the popup still opens.
  const Case cases[] = {{0, true, false}, {1, true, false}, {2, false, true}, {3, true, true}, {9, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    // Cleared for each case, because a flag left by the case before would let the next one pass.
    ClsData::G_UpGradeFlag = false;
    ClsData::G_PopUpFlag = false;
    pm->CommonPopup01(c.type, 3, "message " + std::to_string(c.type));
    EXPECT_EQ(ClsData::G_Common01Type, c.type);
    EXPECT_FLOAT_EQ(ClsData::G_CommonPopupTime, 3);
    EXPECT_TRUE(ClsData::G_PopUpFlag);
    EXPECT_EQ(ClsData::G_UpGradeFlag, c.upgrade);
    EXPECT_EQ(N("imgPopupCom01Cancel").active, c.cancelShown);
    EXPECT_EQ(N("imgPopupCom01").position, (Vec2{0, 30}));
    EXPECT_EQ(N("txtPopupCom01").Get<Text>()->text, "message " + std::to_string(c.type));
    pm->CommonPopup01Close();
  }
}

// CommonPopup01Close serves all three popups, so only the second is opened here and the positions
// of all of them are checked.
TEST_F(Panels, ClosingMovesAllThreePopupsAwayEvenWhenOneWasOpen) {
  pm->CommonPopup02(300, "income");
  EXPECT_EQ(N("imgPopupCom02").position, (Vec2{0, 0}));
  EXPECT_EQ(N("txtPopupCom02").Get<Text>()->text, "income");
  EXPECT_TRUE(ClsData::G_PopUpFlag);
  pm->CommonPopup01Close();
  for (const char* name : {"imgPopupCom01", "imgPopupCom02", "imgPopupCom03"})
    EXPECT_EQ(N(name).position, (Vec2{-2500, 0})) << name;
  EXPECT_FALSE(ClsData::G_PopUpFlag);

  pm->CommonPopup03(500, "restart?");
  EXPECT_EQ(N("imgPopupCom03").position, (Vec2{0, 0}));
  EXPECT_EQ(N("txtPopupCom03").Get<Text>()->text, "restart?");
}

// Taps the buttons rather than calling their handlers, so a panel lying over the popup would catch
// the touch and fail the test.
TEST_F(Panels, PopupButtonsAnswerTapsOverEveryPanel) {
  // Open panels of every kind first: the popup must lie over all of them.
  for (int k : {1, 7, 9, 21, 27}) pm->pan02Setposition(k, true);
  Frames(1);
  pm->CommonPopup01(0, 3, "not enough money");
  // For type 0 the OK button just closes the message.
  Tap("ClsClick.PopupCom01OKClick");
  EXPECT_EQ(N("imgPopupCom01").position, (Vec2{-2500, 0}));
  EXPECT_FALSE(ClsData::G_PopUpFlag);

  pm->CommonPopup01(1, 20, "quit?");
  // This button closes the quit question without quitting; the same question answered with OK
  // below must reach the host.
  Tap("ClsClick.PopupMessageClick.1");
  EXPECT_EQ(N("imgPopupCom01").position, (Vec2{-2500, 0}));
  EXPECT_FALSE(host->quitCalled);

  pm->CommonPopup01(1, 20, "quit?");
  Tap("ClsClick.PopupCom01OKClick");
  EXPECT_TRUE(host->quitCalled);
}

}  // namespace
}  // namespace mk::test
