// The event hub: who hears a command, in what order, and what survives changes while it fires.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/floor/ClsDelegateData.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "platform/files.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

using Log = std::vector<std::string>;

// A subscriber that writes what it hears into a shared log and leaves the hub when freed.
struct Probe {
  Probe(std::string name, Log& log) : name(std::move(name)), log(log) {}
  // The subscriber lists are static and outlive a test's locals, so a probe that did not remove
  // itself would leave a dangling entry for the next firing.
  ~Probe() { ClsDelegateData::RemoveAll(this); }
  // Subscriptions are tied to the address of the object, so a copy would share the name and log
  // but hear nothing.
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  // Logs before it runs the action, so a handler that throws or unsubscribes still leaves its
  // line, and the tests can count it as called.
  void OnInt(int v) {
    log.push_back(name + ":" + std::to_string(v));
    if (action) action();
  }
  void OnOther(int v) { log.push_back(name + ".other:" + std::to_string(v)); }
  void OnPair(int a, int b) { log.push_back(name + ":" + std::to_string(a) + "," + std::to_string(b)); }
  void OnBool(bool b) { log.push_back(name + (b ? ":on" : ":off")); }
  void OnNone() {
    log.push_back(name);
    if (action) action();
  }
  // What the handler does besides logging (unsubscribe, throw, free someone).
  std::function<void()> action;

  std::string name;
  // Held by reference, so the log must outlive the probe; in HubTest it is a fixture member and
  // the probes are locals of the test body.
  Log& log;
};

class HubTest : public ::testing::Test {
 protected:
  // Subscriptions live in static lists and would leak from one test into the next without
  // clearing. The data root points into the temporary folder so that error log lines land there.
  void SetUp() override {
    ClsDelegateData::ClearAll();
    ClsData::G_RootPAthpersistentDataPath = dir.path();
  }
  void TearDown() override {
    ClsDelegateData::ClearAll();
    ClsData::ResetDefaults();
  }
  // A log file that does not exist counts as an empty log, because a test without errors may never
  // create one.
  std::vector<std::string> ErrorLog() {
    return files::Exists(Com01::ErrorLogPath()) ? files::ReadLines(Com01::ErrorLogPath()) : std::vector<std::string>{};
  }
  TempDir dir;
  Log log;
  ClsDelegateData hub;  // the Run operations need no scene
};

// b subscribes before a, so the expected order shows that subscription decides and not name or
// declaration order. A second method of the same object is an entry of its own and fires at its
// own place, after a.
TEST_F(HubTest, FiresInSubscriptionOrderWithTheArguments) {
  Probe a("a", log), b("b", log);
  auto& list = ClsDelegateData::BaseItemImageChange;
  list.Add(&b, &Probe::OnInt);
  list.Add(&a, &Probe::OnInt);
  list.Add(&b, &Probe::OnOther);
  hub.RunBaseItemImageChange(7);
  ClsDelegateData::CellInPutSetting.Add(&a, &Probe::OnPair);
  hub.RunCellInPutSetting(3, 9);
  ClsDelegateData::CellTurnModeSetting.Add(&b, &Probe::OnBool);
  hub.RunCellTurnModeSetting(true);
  hub.RunCellTurnModeSetting(false);
  EXPECT_EQ(log, (Log{"b:7", "a:7", "b.other:7", "a:3,9", "b:on", "b:off"}));
}

// An entry matches on object and method together, and the search runs from the back. Of a, b,
// a.other, a the fourth goes; had the first gone, the log would start with b:1 instead of a:1.
TEST_F(HubTest, RemoveTakesOutTheLastMatchingEntryOnly) {
  Probe a("a", log), b("b", log);
  auto& list = ClsDelegateData::CellProductSetting;
  list.Add(&a, &Probe::OnInt);
  list.Add(&b, &Probe::OnInt);
  list.Add(&a, &Probe::OnOther);
  list.Add(&a, &Probe::OnInt);
  list.Remove(&a, &Probe::OnInt);  // the fourth, not the first
  list.Remove(&b, &Probe::OnOther);  // never added: ignored
  ASSERT_EQ(list.Count(), 3u);
  list.Fire(1);
  EXPECT_EQ(log, (Log{"a:1", "b:1", "a.other:1"}));

  // The list holds a, b and a.other here. The first call takes a, the second finds no match and
  // must leave the other two alone, and the last two calls empty the list.
  list.Remove(&a, &Probe::OnInt);
  list.Remove(&a, &Probe::OnInt);  // nothing left to match
  list.Remove(&a, &Probe::OnOther);
  list.Remove(&b, &Probe::OnInt);
  EXPECT_TRUE(list.Empty());
}

// Each handler removes its own entry in the middle of the firing. A loop over the live list would
// step over the neighbour that moves up, so c2 would be missed after c1 left.
TEST_F(HubTest, HandlersThatUnsubscribeThemselvesAreEachCalledOnce) {
  // Three cells marked for deletion: one confirm reaches all three and leaves the list empty.
  std::vector<std::unique_ptr<Probe>> cells;
  for (const char* name : {"c1", "c2", "c3"}) {
    cells.push_back(std::make_unique<Probe>(name, log));
    Probe* p = cells.back().get();
    // The pointer is captured by value because p ends with each loop pass, while the action runs
    // later, during the firing.
    p->action = [p] { ClsDelegateData::CellDeleteModeSetting.Remove(p, &Probe::OnInt); };
    ClsDelegateData::CellDeleteModeSetting.Add(p, &Probe::OnInt);
  }
  // The answer is true although no subscriber is left when the firing ends, so it cannot be taken
  // from the list's state afterwards.
  EXPECT_TRUE(hub.RunCellDeleteModeSetting(1));
  EXPECT_EQ(log, (Log{"c1:1", "c2:1", "c3:1"}));
  EXPECT_TRUE(ClsDelegateData::CellDeleteModeSetting.Empty());
}

TEST_F(HubTest, AFiringWorksOnTheListAsItWasWhenItBegan) {
  Probe a("a", log), b("b", log), late("late", log);
  auto& list = ClsDelegateData::CellClearsetting;
  // a unsubscribes b (still alive) and subscribes late: b is still called, late is not.
  a.action = [&] {
    list.Remove(&b, &Probe::OnNone);
    list.Add(&late, &Probe::OnNone);
  };
  list.Add(&a, &Probe::OnNone);
  list.Add(&b, &Probe::OnNone);
  hub.RunCellClearsetting();
  EXPECT_EQ(log, (Log{"a", "b"}));
  log.clear();
  // With the action still set, the second firing would subscribe late once more.
  a.action = nullptr;
  hub.RunCellClearsetting();
  EXPECT_EQ(log, (Log{"a", "late"}));
}

// The firing works on the list as it began, yet must still notice that victim died in between.
// killer has to come first in the list, or victim would be called before it is freed. The probe's
// destructor removes its entry, which leaves two.
TEST_F(HubTest, AnObjectFreedDuringAFiringIsNotCalledAfterwards) {
  auto victim = std::make_unique<Probe>("victim", log);
  Probe killer("killer", log), after("after", log);
  auto& list = ClsDelegateData::ItemClearsetting;
  killer.action = [&] { victim.reset(); };
  list.Add(&killer, &Probe::OnNone);
  list.Add(victim.get(), &Probe::OnNone);
  list.Add(&after, &Probe::OnNone);
  hub.RunItemClearsetting();
  EXPECT_EQ(log, (Log{"killer", "after"}));
  EXPECT_EQ(list.Count(), 2u);
}

// The outer firing calls outer at depth 1, which starts the inner one; that calls outer again at
// depth 2 and frees victim. Both firings still have victim ahead of them and both must skip it, so
// the log holds outer twice and nothing else.
TEST_F(HubTest, AnObjectFreedDuringANestedFiringIsSkippedByBoth) {
  auto victim = std::make_unique<Probe>("victim", log);
  Probe outer("outer", log);
  auto& list = ClsDelegateData::BaseItemClearsetting;
  int depth = 0;
  outer.action = [&] {
    if (++depth == 1) list.Fire();  // the inner firing frees the victim
    else victim.reset();
  };
  list.Add(&outer, &Probe::OnNone);
  list.Add(victim.get(), &Probe::OnNone);
  hub.RunBaseItemClearsetting();
  EXPECT_EQ(log, (Log{"outer", "outer"}));
}

// The lists take four handler shapes: one int, two ints, a bool and no argument. Removal has to
// reach all of them from the object's address alone, and keep shows that another object in a
// shared list stays.
TEST_F(HubTest, RemoveAllEmptiesEveryListOfThatObject) {
  Log ignored;
  auto p = std::make_unique<Probe>("p", ignored);
  Probe keep("keep", ignored);
  ClsDelegateData::CellFirstsetting.Add(p.get(), &Probe::OnInt);
  ClsDelegateData::CellInPutSetting.Add(p.get(), &Probe::OnPair);
  ClsDelegateData::CellTurnModeSetting.Add(p.get(), &Probe::OnBool);
  ClsDelegateData::BaseProductImageChange.Add(p.get(), &Probe::OnInt);
  ClsDelegateData::BaseProductClearsetting.Add(p.get(), &Probe::OnNone);
  ClsDelegateData::BaseProductClearsetting.Add(&keep, &Probe::OnNone);
  p.reset();
  EXPECT_TRUE(ClsDelegateData::CellFirstsetting.Empty());
  EXPECT_TRUE(ClsDelegateData::CellInPutSetting.Empty());
  EXPECT_TRUE(ClsDelegateData::CellTurnModeSetting.Empty());
  EXPECT_TRUE(ClsDelegateData::BaseProductImageChange.Empty());
  EXPECT_EQ(ClsDelegateData::BaseProductClearsetting.Count(), 1u);
}

// One confirmation and its expected answer. idx is the value handed to the Run call: -1 cancels a
// build and 0 cancels a delete. When throws is set, only the first subscriber fails.
struct AnswerCase {
  const char* what;
  bool deleteList;  // false: the build list
  int idx;
  int subscribers;
  bool throws;
  bool answer;
};

// With nothing marked, a confirm answers false but a cancel answers true, since there is nothing
// to undo. A failing cell turns either into false: with two subscribers the first logs and throws,
// so one line is logged and the answer is false.
TEST_F(HubTest, BuildAndDeleteConfirmationsAnswer) {
  const AnswerCase cases[] = {
      {"build with nothing marked", false, 2, 0, false, false},
      {"build cancel with nothing marked", false, -1, 0, false, true},
      {"build with a marked cell", false, 2, 1, false, true},
      {"build where a cell fails", false, 2, 2, true, false},
      {"delete with nothing marked", true, 1, 0, false, false},
      {"delete cancel with nothing marked", true, 0, 0, false, true},
      {"delete with marked cells", true, 1, 3, false, true},
      {"delete cancel where a cell fails", true, 0, 1, true, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClsDelegateData::ClearAll();
    log.clear();
    std::vector<std::unique_ptr<Probe>> cells;
    auto& list = c.deleteList ? ClsDelegateData::CellDeleteModeSetting : ClsDelegateData::CellFirstsetting;
    for (int i = 0; i < c.subscribers; ++i) {
      cells.push_back(std::make_unique<Probe>("c" + std::to_string(i), log));
      list.Add(cells.back().get(), &Probe::OnInt);
    }
    // front() needs at least one subscriber, so a row that throws must not have a count of zero.
    if (c.throws) cells.front()->action = [] { throw std::runtime_error("broken cell"); };
    bool answer = c.deleteList ? hub.RunCellDeleteModeSetting(c.idx) : hub.RunCellFirstsetting(c.idx);
    EXPECT_EQ(answer, c.answer);
    // After a failure the cells behind the broken one hear nothing.
    EXPECT_EQ(log.size(), size_t(c.throws ? 1 : c.subscribers));
  }
}

// The Run call catches the exception, writes one line with its own name and the message, and gives
// up on the remaining subscribers. Nobody is unsubscribed by a failure, so the same list works
// again once the handler stops throwing.
TEST_F(HubTest, AFailingSubscriberIsLoggedAndStopsTheFiring) {
  Probe bad("bad", log), next("next", log);
  bad.action = [] { throw std::runtime_error("boom"); };
  ClsDelegateData::CellClearsetting.Add(&bad, &Probe::OnNone);
  ClsDelegateData::CellClearsetting.Add(&next, &Probe::OnNone);
  EXPECT_NO_THROW(hub.RunCellClearsetting());
  EXPECT_EQ(log, (Log{"bad"}));
  auto lines = ErrorLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ClsDelegateData::RunCellClearsetting Error=boom"), std::string::npos) << lines[0];
  // The list itself is untouched and fires again.
  log.clear();
  bad.action = nullptr;
  hub.RunCellClearsetting();
  EXPECT_EQ(log, (Log{"bad", "next"}));
}

TEST_F(HubTest, ProductSettingTracesTheProduct) {
  Probe cell("cell", log);
  ClsDelegateData::CellProductSetting.Add(&cell, &Probe::OnInt);
  ::testing::internal::CaptureStdout();
  hub.RunCellProductSetting(42);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("CellProductSetting=42\n"), std::string::npos) << out;
  EXPECT_EQ(log, (Log{"cell:42"}));
  EXPECT_TRUE(ErrorLog().empty());  // a trace, not an error
}

// The cancel sends -1,-1 through the input list and -1 through the product list, then resets the
// fields. Each field starts at a value different from its reset value, so a skipped reset shows
// up.
TEST_F(HubTest, CancellingASelectionReachesTheSelectedCellAndResetsTheSelection) {
  Probe input("input", log), assembler("assembler", log);
  ClsDelegateData::CellInPutSetting.Add(&input, &Probe::OnPair);
  ClsDelegateData::CellProductSetting.Add(&assembler, &Probe::OnInt);
  // A cell that throws must not keep the selection fields from being reset.
  assembler.action = [] { throw std::runtime_error("broken"); };
  ClsData::G_CurrCellIdx = 12;
  ClsData::G_GameMode = 3;
  ClsData::G_PopUpFlag = true;
  ClsData::G_CurrSaveIdx = 4;
  hub.BefSelectCellCancel();
  EXPECT_EQ(log, (Log{"input:-1,-1", "assembler:-1"}));
  EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
  EXPECT_EQ(ClsData::G_GameMode, 0);
  EXPECT_FALSE(ClsData::G_PopUpFlag);
  EXPECT_EQ(ClsData::G_CurrSaveIdx, -1);
}

// The hub inside a whole game: it is the instance, and a cancel closes the menus' bars too.
class HubInGameTest : public GameFixture {};

// The cancel catches handler errors and logs them, so a failure among the menus would not reach
// the test as an exception. The missing error log is what shows that it ran through.
TEST_F(HubInGameTest, CancelRunsWithThePopupLayerPresent) {
  Launch();
  ASSERT_NE(ClsDelegateData::instance, nullptr);
  ClsData::G_CurrCellIdx = 3;
  ClsData::G_PopUpFlag = true;
  ClsDelegateData::instance->BefSelectCellCancel();
  EXPECT_EQ(ClsData::G_CurrCellIdx, -1);
  EXPECT_FALSE(ClsData::G_PopUpFlag);
  EXPECT_FALSE(files::Exists(DataDir() + "/ErrorLog.log"));
}

}  // namespace
}  // namespace mk::test
