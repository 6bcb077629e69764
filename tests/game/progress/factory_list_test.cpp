// The factory list panel: which factory it offers, construction with its timer and boost,
// entering another factory, the hint text and the factory names by language.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/state/StateDump.h"
#include "game/catalog/PopupManager.h"
#include "game/progress/FactoryBtn.h"
#include "game/state/Com01.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "support/DumpJson.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

// Starts each test on the first factory's floor of a new game. f points into the running game, so
// it is valid only until the game is reset.
class FactoryPanel : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    StartPlaying();
    f = Factory::instance;
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->LstFactoryInfo.size(), 6u);
  }
  // Throws for a missing node, so a renamed or unbuilt one fails the test with its name instead of
  // crashing on a null pointer.
  Node& N(const std::string& name) {
    Node* n = runtime->scene().Find(name);
    if (!n) throw std::runtime_error("no node " + name);
    return *n;
  }
  std::string TextOf(const std::string& name) { return N(name).Get<Text>()->text; }
  bool Shown(const std::string& name) { return N(name).ActiveInHierarchy(); }
  float Fill(const std::string& name) { return N(name).Get<Image>()->fillAmount; }
  std::string PictureOf(const std::string& name) { return N(name).Get<Image>()->picture; }
  // States as the tests use them: 0 locked, 1 ready to build, 2 under construction, 3 built. This
  // only writes the fields; the panel shows them after FactoryListScript has run.
  void SetStates(const std::vector<int>& states) {
    for (size_t i = 0; i < states.size(); ++i) f->LstFactoryInfo[i].state = states[i];
  }
  // A construction whose countdowns stand still (no factory counts them), so texts are exact.
  void FrozenConstruction(float left) {
    ClsData::G_Factory01FIdx = 0;
    ClsData::G_Factory01TimeRest = left;
  }
  // Slides the factory list in, unless it is in already.
  void OpenPanel() {
    // The panel rests at x 0 when it is in and at -2500 when it is out. Tapping only in the second
    // case keeps the helper repeatable within one test.
    if (N("pan02040001").position.x != 0) Tap("ClsBtnClick.Popuppan02040001Click");
  }
  static std::string Lang(int entry) { return ClsData::G_Lang_S.at(size_t(entry)); }
  // A file that was never written reads as an empty list, which lets a test check that a refused
  // action saved nothing.
  std::vector<std::string> ListFile() const {
    return SaveFile::Read(Factory::FactoryListPath()).value_or(std::vector<std::string>{});
  }
  // The state is the five characters from column 15 of a saved line, padded with zeros: "00002" is
  // a factory under construction. A line shorter than 15 characters makes substr throw.
  static std::string StateField(const std::string& line) { return line.substr(15, 5); }

  Factory* f = nullptr;
};

// On a new game the next factory is only announced: name, time and price are filled in, but
// neither the start nor the boost button shows. Covers lie full over factories 1 to 5, and the
// built factory 0 has an empty, hidden one.
TEST_F(FactoryPanel, NewGameOffersTheBicycleAsLocked) {
  EXPECT_EQ(TextOf("FactorySelName"), "BICYCLE");
  EXPECT_EQ(TextOf("FactorySelTimeText"), "1H 0M");
  EXPECT_EQ(TextOf("FactorySelCondText"), "1,000,000");
  EXPECT_EQ(TextOf("FactorySelMessageText"), "can not build a factory.");
  EXPECT_EQ(PictureOf("FactorySelImage"), "factory.1");
  EXPECT_FALSE(Shown("StartObj"));
  EXPECT_FALSE(Shown("BoosterObj"));
  for (int i = 0; i < 6; ++i) {
    const std::string cover = "FactoryBtnImageSub" + std::to_string(i);
    EXPECT_EQ(Fill(cover), i == 0 ? 0.f : 1.f) << cover;
    EXPECT_EQ(Shown(cover), i != 0) << cover;
  }
  EXPECT_EQ(PictureOf("FactorySelImageTop"), "factory.0");
  EXPECT_EQ(TextOf("FactorySelNameTop"), "DRILL");
  EXPECT_TRUE(Shown("FactoryBtnOpen0"));
}

// One set of states, in factory order, and what the panel must show for it. shown is the offered
// factory's index and message an entry of the language table. An empty price means the price text
// is hidden.
struct PanelCase {
  std::vector<int> states;
  int shown;
  const char* name;
  const char* time;
  const char* price;
  bool start, boost;
  int message;
};

// State 2 is looked for first, then state 1, then the first 0. In {3, 3, 3, 1, 2, 0} factory 4 is
// offered although factory 3 could be started. With everything built the index falls back to 0 and
// the name, time and price stay blank.
TEST_F(FactoryPanel, OffersTheConstructionUnderWayThenTheOpenFactoryThenTheNextLocked) {
  const PanelCase cases[] = {
      // The first Drill opened factory 1.
      {{3, 1, 0, 0, 0, 0}, 1, "BICYCLE", "1H 0M", "1,000,000", true, false, 6},
      {{3, 3, 2, 0, 0, 0}, 2, "COOLER", "1H 23M", "", false, true, 7},
      // A construction is shown before an open factory that comes earlier.
      {{3, 3, 3, 1, 2, 0}, 4, "CAR", "1H 23M", "", false, true, 7},
      {{3, 3, 3, 3, 1, 0}, 4, "CAR", "15H 0M", "2,000,000,000", true, false, 6},
      {{3, 3, 3, 3, 3, 0}, 5, "COMPLEX", "1D 0H", "20,000,000,000", false, false, 5},
      {{3, 3, 3, 3, 3, 3}, 0, "", "", "", false, false, 8},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.shown);
    SetStates(c.states);
    // 5000 seconds are one hour and 1400 seconds, or 23 full minutes, hence "1H 23M". The rows
    // without a construction show the factory's full build time instead.
    FrozenConstruction(5000);
    f->FactoryListScript();
    EXPECT_EQ(f->FactoryBtnCommonIdx, c.shown);
    EXPECT_EQ(PictureOf("FactorySelImage"), "factory." + std::to_string(c.shown));
    EXPECT_EQ(TextOf("FactorySelName"), c.name);
    EXPECT_EQ(TextOf("FactorySelTimeText"), c.time);
    // Message 8 belongs to the row where every factory is built, the one row with no time to show.
    EXPECT_EQ(Shown("FactorySelTimeText"), c.message != 8);
    EXPECT_EQ(TextOf("FactorySelCondText"), c.price);
    EXPECT_EQ(Shown("FactorySelCondText"), std::string(c.price) != "");
    EXPECT_EQ(Shown("StartObj"), c.start);
    EXPECT_EQ(Shown("BoosterObj"), c.boost);
    EXPECT_EQ(TextOf("FactorySelMessageText"), Lang(c.message));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Fill("FactoryBtnImageSub" + std::to_string(i)), c.states[size_t(i)] == 3 ? 0.f : 1.f);
    // Clearing the flag does not stop a timer at once: it has to wake and see it. 61 frames are
    // just over a second, enough for that tick.
    f->RndFlag = false;  // the next case starts without a construction
    Frames(61);
  }
}

// Tests both sides of the price: 999,999 is refused and changes nothing, while exactly 1,000,000
// is enough and leaves zero. The remaining time is compared with a tolerance of one second because
// frames pass while the tap is handled.
TEST_F(FactoryPanel, StartNeedsThePriceAndThenBuysAnHourOfConstruction) {
  struct Case {
    int money;
    bool bought;
  };
  for (const Case c : {Case{999999, false}, Case{1000000, true}}) {
    SCOPED_TRACE(c.money);
    // Removed in each pass so that an existing file can only come from this pass; the refused
    // purchase must not write one.
    files::Remove(Factory::FactoryListPath());
    SetStates({3, 1, 0, 0, 0, 0});
    f->FactoryListScript();
    OpenPanel();
    ClsData::G_Money = c.money;
    Tap("FactoryBtn.btnClickStart");
    if (!c.bought) {
      EXPECT_EQ(N("imgPopupCom01").position, Vec2(0, 30));
      EXPECT_EQ(TextOf("txtPopupCom01"), "You do not have enough money.");
      EXPECT_EQ(ClsData::G_Money, Decimal(999999));
      EXPECT_EQ(f->LstFactoryInfo[1].state, 1);
      EXPECT_TRUE(ListFile().empty());
      PopupManager::instance->CommonPopup01Close();
      continue;
    }
    EXPECT_EQ(ClsData::G_Money, Decimal(0));
    EXPECT_EQ(f->LstFactoryInfo[1].state, 2);
    EXPECT_EQ(ClsData::G_Factory01FIdx, 1);
    EXPECT_NEAR(ClsData::G_Factory01TimeRest, 3600, 1);
    EXPECT_TRUE(Shown("BoosterObj"));
    EXPECT_FALSE(Shown("StartObj"));
    EXPECT_EQ(TextOf("FactorySelMessageText"), Lang(7));
    const auto lines = ListFile();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(StateField(lines[1]), "00002");
  }
}

// The first half reads the texts: 1000 s is 16M 40S, 300 s is 5M 0S, and 300 of 600 s left fills
// half the boost cover. The second half lets the construction finish and follows it through the
// state, the timer, the panel and the saved list.
TEST_F(FactoryPanel, TimerShowsTheCountdownsAndTheBoostCompletesWithinASecond) {
  SetStates({3, 2, 0, 0, 0, 0});
  FrozenConstruction(1000);
  ClsData::G_FactoryAD01WaitTime = 600;
  ClsData::G_FactoryAD01WaitTimeRest = 300;
  f->FactoryListScript();
  // The texts change on the timer's one-second tick, not in every frame, so the test has to run
  // past a full second.
  Frames(61);
  EXPECT_EQ(TextOf("FactorySelTimeText"), "16M 40S");
  EXPECT_EQ(TextOf("BoosterText"), "5M 0S");
  EXPECT_FLOAT_EQ(Fill("BoosterObjSub"), 0.5f);
  EXPECT_EQ(f->LstFactoryInfo[1].restTime, 1000.f);
  EXPECT_EQ(f->LstFactoryInfo[1].state, 2);

  // 1000 - 1800 leaves -800, so the time passes zero without ever equalling it. Completion must
  // therefore accept negative values.
  ClsData::G_Factory01TimeRest -= 1800;  // what the construction boost grants
  Frames(61);
  EXPECT_EQ(f->LstFactoryInfo[1].state, 3);
  EXPECT_FALSE(f->RndFlag);
  EXPECT_FALSE(Engine::scheduler().Running(f->FLTimerId));
  EXPECT_FALSE(Shown("FactoryBtnImageSub1"));
  EXPECT_EQ(TextOf("FactorySelName"), "COOLER") << "the panel moves on";
  EXPECT_EQ(TextOf("FactorySelMessageText"), Lang(5));
  const auto lines = ListFile();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(StateField(lines[1]), "00003");
}

// The panel is refreshed often while a construction runs. Each refresh must keep the running
// timer: the routine count catches a second one, and the unchanged id catches one that was stopped
// and replaced.
TEST_F(FactoryPanel, RefreshingTheConstructionKeepsOneTimer) {
  SetStates({3, 2, 0, 0, 0, 0});
  FrozenConstruction(1000);
  f->FactoryListScript();
  const RoutineId timer = f->FLTimerId;
  const size_t routines = Engine::scheduler().Count();
  for (int k = 0; k < 5; ++k) f->FactoryListScriptCommon();
  EXPECT_EQ(Engine::scheduler().Count(), routines);
  EXPECT_EQ(f->FLTimerId, timer);
  EXPECT_TRUE(Engine::scheduler().Running(timer));
}

// With 300 seconds of waiting left, the tap must change neither countdown. A granted boost would
// have taken 1800 from the construction and pushed it below zero.
TEST_F(FactoryPanel, BoostButtonIsIgnoredWhileItsWaitRuns) {
  SetStates({3, 2, 0, 0, 0, 0});
  FrozenConstruction(1000);
  ClsData::G_FactoryAD01WaitTimeRest = 300;
  f->FactoryListScript();
  OpenPanel();
  Tap("FactoryBtn.btnClickBooster");
  EXPECT_EQ(ClsData::G_Factory01TimeRest, 1000.f);
  EXPECT_EQ(ClsData::G_FactoryAD01WaitTimeRest, 300.f);
}

// One tap on a factory button from floor 0. state is given to factory 3 before the tap, so in the
// row with target 0 it is only background.
struct EnterCase {
  int target;
  int state;
  bool testMode;
  bool entered;
};

// A refused entry keeps the floor number and the running income. A granted one changes number,
// income and header at once but rebuilds the floor a second later, so the checks come in two
// groups with a wait between them.
TEST_F(FactoryPanel, EnteringNeedsABuiltFactoryUnlessTestingAndDropsThePartialMinute) {
  const EnterCase cases[] = {
      {3, 0, false, false},  // "Build the factory first and proceed."
      {3, 0, true, true},    // the test option enters it, with an empty grid
      {3, 3, false, true},
      {0, 3, false, false},  // the open factory: nothing happens
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " state " << c.state << " test " << c.testMode);
    // The cases share one game, so an entered factory has to be left again. The wait is needed
    // because a further switch is ignored until the floor has been rebuilt.
    if (ClsData::G_CurrFactoryIdx != 0) {  // back to the drill floor from the case before
      FactoryBtn::main->FClickRun(0);
      Frames(61);
    }
    PopupManager::instance->CommonPopup01Close();
    SetStates({3, 3, 3, c.state, 0, 0});
    ClsData::G_TestMode = c.testMode;
    f->FactoryListScript();
    OpenPanel();
    // Deleted before the tap so that finding it later proves that this switch saved the floor
    // being left.
    files::Remove(Factory::CellFilePath(0));
    ClsData::G_IdleIncome = 500;
    ClsData::G_IdleIncome2 = 300;
    Tap("FactoryBtn.btnClickFactory" + std::to_string(c.target));
    if (!c.entered) {
      EXPECT_EQ(ClsData::G_CurrFactoryIdx, 0);
      EXPECT_EQ(ClsData::G_IdleIncome, Decimal(500));
      // The notice appears only for a factory that is not built; tapping the one already open must
      // stay silent.
      EXPECT_EQ(N("imgPopupCom01").position == Vec2(0, 30), c.target != 0);
      if (c.target != 0) {
        EXPECT_EQ(TextOf("txtPopupCom01"), "Build the factory first and proceed.");
        EXPECT_EQ(ClsData::G_Common01Type, 9);
        EXPECT_FALSE(Shown("imgPopupCom01Cancel"));
      }
      continue;
    }
    // Right away: the new number, the income of the minute dropped, the old floor saved.
    EXPECT_EQ(ClsData::G_CurrFactoryIdx, c.target);
    EXPECT_EQ(ClsData::G_IdleIncome, Decimal(0));
    EXPECT_EQ(ClsData::G_IdleIncome2, Decimal(0));
    EXPECT_EQ(ClsData::G_LevelMode, 100);
    EXPECT_TRUE(files::Exists(Factory::CellFilePath(0)));
    EXPECT_EQ(PictureOf("FactorySelImageTop"), "factory.3");
    EXPECT_EQ(TextOf("FactorySelNameTop"), "COMPUTER");
    EXPECT_EQ(f->LstClsCellInfo.size(), 80u) << "the floor is rebuilt a second later";
    // A factory that is not built (test mode) does not stay on show as one that cannot be built.
    if (c.state != 3) {
      // Checked before any further frame runs, unlike the same position below, which is checked
      // after the rebuild.
      EXPECT_EQ(N("pan02040001").position.x, -2500.f) << "the panel goes at once";
    }
    Frames(61);
    EXPECT_EQ(f->CellRows, 14);
    EXPECT_EQ(f->CellCols, 25);
    // 14 rows of 25 columns make 350 cells, against the 80 of the drill floor that were still in
    // place before the wait.
    ASSERT_EQ(f->LstClsCellInfo.size(), 350u);
    for (const Factory::ClsCell& cell : f->LstClsCellInfo) EXPECT_EQ(cell.CellKind, Factory::kEmptyCell);
    EXPECT_EQ(N("pan02040001").position.x, -2500.f) << "the list closes";
    EXPECT_TRUE(Shown("pan020400"));
    const struct {
      const char* name;
      float y;
    } lists[] = {{"panPopup02", 330}, {"panPopup03", 600}, {"panPopup04", 600}};
    for (const auto& l : lists) {
      EXPECT_FALSE(N(l.name).active) << l.name;
      EXPECT_EQ(N(l.name).position, Vec2(0, l.y)) << l.name;
    }
  }
}

// During the second between the new number and the new floor, the records still belong to the
// drill. Both a further switch and a save have to be refused in that gap. Once the 154 cells of
// factory 1 are laid out, the same save call writes 154 lines.
TEST_F(FactoryPanel, SecondTapDuringASwitchIsIgnoredAndNothingIsSavedUnderTheNewNumber) {
  SetStates({3, 3, 3, 3, 3, 3});
  FactoryBtn::main->FClickRun(1);
  FactoryBtn::main->FClickRun(2);
  EXPECT_EQ(ClsData::G_CurrFactoryIdx, 1);
  // A pause now would save the drill's records as factory 1's.
  f->FileFactorySave(ClsData::G_CurrFactoryIdx);
  EXPECT_FALSE(files::Exists(Factory::CellFilePath(1)));
  Frames(61);
  ASSERT_EQ(f->LstClsCellInfo.size(), 154u);
  f->FileFactorySave(1);
  EXPECT_EQ(SaveFile::Read(Factory::CellFilePath(1)).value_or(std::vector<std::string>{}).size(), 154u);
}

// The hint concerns a factory in state 1 or 2 and names the product of the factory before it:
// factory 2 under construction gives COOLER and BICYCLE. If the next one is still locked, or all
// are built, the text is a single space, not an empty string.
TEST_F(FactoryPanel, HintNamesTheNextFactoryAndTheProductThatOpensIt) {
  const struct {
    std::vector<int> states;
    std::string text;
  } cases[] = {
      {{3, 0, 0, 0, 0, 0}, " "},
      {{3, 1, 0, 0, 0, 0}, "BICYCLE To build a factory, produce DRILL first."},
      {{3, 3, 2, 0, 0, 0}, "COOLER To build a factory, produce BICYCLE first."},
      {{3, 3, 3, 3, 3, 3}, " "},
  };
  for (const auto& c : cases) {
    SetStates(c.states);
    EXPECT_EQ(f->FMsg(), c.text);
  }
}

// The list has six entries, so index 6 is one past the end. Its answer 0 looks the same as a
// locked factory's, and only the log line tells the two apart.
TEST_F(FactoryPanel, StateOfAFactoryThatIsNotThereIsZeroAndLogged) {
  EXPECT_EQ(f->GetFactoryState(3), 0);
  EXPECT_EQ(f->GetFactoryState(6), 0);
  EXPECT_NE(ReadAll(Com01::ErrorLogPath()).find("Factory::GetFactoryState="), std::string::npos);
}

TEST_F(FactoryPanel, DumpListsEveryFactoryByFieldName) {
  f->LstFactoryInfo[2].idleIncome = Decimal(1234);
  const std::string json = StateDump::Json();
  const auto entries = Entries(json, "LstFactoryInfo");
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(Field(entries[2], "name"), "COOLER");
  EXPECT_EQ(Field(entries[2], "idleIncome"), "1234");
  EXPECT_EQ(Field(entries[0], "state"), "3");
  for (const char* key : {"idx", "rows", "cols", "rPrice", "rTime", "restTime", "idleIncome2", "playTime", "LevelUP01",
                          "LevelUP02"})
    EXPECT_NE(Field(entries[5], key), "") << key;
}

// Each language on a fresh first start.
using FactoryNames = GameFixture;

// The language is taken up on a first start, so each pass needs a game with no past.
TEST_F(FactoryNames, PanelSpeaksTheLanguageOfTheDevice) {
  const struct {
    const char* lang;
    const char* next;
    const char* time;
    const char* computer;
  } cases[] = {
      {"en", "BICYCLE", "1H 0M", "COMPUTER"},
      {"ko", "자전거", "1시간 0분", "컴퓨터"},
      {"ja", "自転車", "1H 0M", "コンピュータ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    // The game goes before the runtime it runs on. The static data outlives both and is reset by
    // hand, and the folder is emptied last so that no save from the pass before is loaded. Only
    // Korean has its own time units; Japanese keeps H and M.
    game.reset();
    runtime.reset();
    ClsData::ResetDefaults();
    std::filesystem::remove_all(DataDir());
    Launch(c.lang);
    StartPlaying();
    const Scene& s = runtime->scene();
    EXPECT_EQ(s.Find("FactorySelName")->Get<Text>()->text, c.next);
    EXPECT_EQ(s.Find("FactorySelTimeText")->Get<Text>()->text, c.time);
    EXPECT_EQ(s.Find("FactoryBtnName3")->Get<Text>()->text, c.computer);
  }
}

}  // namespace
}  // namespace mk::test
