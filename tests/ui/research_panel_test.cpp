// The research panel in a whole game: a row per research, starting one, the booster, a
// research completing through its row timer, the reset for a new game, and a start-up that
// finds more running researches than slots.

#include <string>
#include <vector>

#include "game/state/StateDump.h"
#include "game/catalog/PopupManager.h"
#include "game/catalog/RND.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "support/DumpJson.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

using ClsRND = PopupManager::ClsRND;

// Plays the research panel inside a launched game. The fixture opens the panel by a tap, and the
// tests then start researches through row buttons, write the slot fields in ClsData to set the
// time left, and run frames so that the row timers act on them. Results are compared in the places
// that must agree: the entry in LstRNDInfo, the RND row on screen and the saved list file. Entries
// move from state 1 (waiting) to 2 (offered), 3 (running) and 4 (done), and a finished research
// loses its row but keeps its entry.
class ResearchPanelTest : public GameFixture {
 protected:
  void SetUp() override { Open(); }
  // Kept apart from SetUp so that a derived fixture can write save files before the launch. A
  // failed ASSERT only returns from Open, but gtest skips the test body after a fatal failure
  // during SetUp.
  void Open() {
    Launch();
    StartPlaying();
    pm = PopupManager::instance;
    ASSERT_NE(pm, nullptr);
    Tap("ClsBtnClick.Popuppan02040004Click");
    Frames(2);
    ASSERT_EQ(ClsData::G_LevelMode, 500);
  }
  // Looks up by item number, not by research index: research 0 is Row(82). Gives null once the
  // research has completed and its row has been removed.
  RND* Row(int item) const {
    for (RND* r : pm->baseRNDScript)
      if (r->GetRndItem() == item) return r;
    return nullptr;
  }
  // A missing node or text gives a marker instead of an empty string, so a check for empty text
  // cannot pass by accident.
  static std::string TextOf(const Node* n) {
    const Text* t = n ? n->Get<Text>() : nullptr;
    return t ? t->text : "<no text>";
  }
  static bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }
  // The index is a position in the list, and at() throws when it is out of range.
  const ClsRND& Entry(size_t i) const { return pm->LstRNDInfo.at(i); }
  // An unreadable file gives an empty list, so callers check the size or use at() before reading a
  // line.
  std::vector<std::string> ListFile() const {
    auto lines = SaveFile::Read(DataDir() + savefile::kResearchList);
    return lines ? *lines : std::vector<std::string>{};
  }
  // Positions come out in ascending order, so tests can compare against an exact list.
  std::vector<int> InState(int state) const {
    std::vector<int> out;
    for (size_t i = 0; i < pm->LstRNDInfo.size(); ++i)
      if (pm->LstRNDInfo[i].state == state) out.push_back(int(i));
    return out;
  }
  // Starts research `entry` through its button with enough money.
  void StartResearch(int rndidx) {
    // Covers the cheap researches (20,000 for the battery, 100,000 for the drill) but not the car
    // at 5,000,000,000.
    ClsData::G_Money = Decimal(std::int64_t{1000000000});
    Tap("RND.btnClickStart." + std::to_string(rndidx));
  }

  PopupManager* pm = nullptr;
};

TEST_F(ResearchPanelTest, FreshGameShowsARowPerResearchWithPriceAndTime) {
  ASSERT_EQ(pm->baseRNDScript.size(), 79u);
  const Node* list = runtime->scene().Find("m_BaseRNDList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->children().front()->name, "000000822") << "research 0, item 82, offered";

  // Times show two units, the larger first: the battery's 1800 seconds read "30M 0S".
  const struct {
    int item;
    const char* name;
    const char* price;
    const char* time;
  } rows[] = {{82, "Battery", "20,000", "30M 0S"}, {88, "Drill", "100,000", "1H 0M"},
              {154, "Car", "5,000,000,000", "1D 10H"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.item);
    RND* row = Row(r.item);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TextOf(row->RndNameText), r.name);
    // While a research is offered, the description field carries the price and the condition field
    // the duration.
    EXPECT_EQ(TextOf(row->RndDescText), r.price);
    EXPECT_EQ(TextOf(row->RndCondText), r.time);
    EXPECT_TRUE(Shown(row->StartObj));
    for (const Node* n : {row->BoosterObj, row->RndBarImage, row->LockObj, row->RndMessageText, row->NextObj})
      EXPECT_FALSE(Shown(n)) << n->name;
    EXPECT_EQ(row->RndImage->Get<Image>()->picture, "item." + std::to_string(r.item));
  }
  // The first row's start button is on screen and nothing covers it.
  const Node* start = runtime->scene().FindActive("RND.btnClickStart.0");
  ASSERT_NE(start, nullptr);
  // The hit may be a child of the button, so the walk goes up the parents until it meets the
  // button or runs out. A node covering the button from another branch ends in null and fails.
  const Node* hit = runtime->HitTestCanvas(start->WorldPosition());
  while (hit && hit != start) hit = hit->parent();
  EXPECT_EQ(hit, start);

  const auto dumped = Entries(StateDump::Json(), "LstRNDInfo");
  ASSERT_EQ(dumped.size(), 79u);
  // Position 78 carries rndidx 79, while the first entries carry their own position. A list
  // position must therefore not be taken for a research's own index.
  EXPECT_EQ(Field(dumped[78], "rndidx"), "79");
  EXPECT_EQ(Field(dumped[78], "itemidx"), "154");
  // The dump writes the price without grouping, and the value is too large for a 32-bit integer.
  EXPECT_EQ(Field(dumped[78], "rprice"), "5000000000");
  EXPECT_EQ(Field(dumped[0], "rndname"), "Battery");
  EXPECT_EQ(Field(dumped[0], "state"), "2");
}

// A refusal for lack of money shows the popup, while a refusal for lack of a slot shows nothing,
// so `starts` and `popup` are separate expectations.
struct StartCase {
  const char* name;
  std::int64_t money;
  bool slotsBusy;
  bool starts;
  bool popup;
};

class ResearchStart : public ResearchPanelTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ResearchStart, ChargesTakesASlotAndSaves) {
  const StartCase& c = GetParam();
  // A non-zero item marks a slot as taken, so 5 in all three leaves no room. A free slot holds 0.
  if (c.slotsBusy) ClsData::G_RND01ItemIdx = ClsData::G_RND02ItemIdx = ClsData::G_RND03ItemIdx = 5;
  ClsData::G_Money = Decimal(c.money);
  Tap("RND.btnClickStart.0");
  RND* row = Row(82);
  ASSERT_NE(row, nullptr);

  const Node* popup = runtime->scene().Find("imgPopupCom01");
  // The popup counts as shown by its position, not by its active flag: it sits at (0, 30) when
  // open.
  EXPECT_EQ(popup->position == Vec2(0, 30), c.popup);
  if (c.popup) {
    EXPECT_EQ(TextOf(runtime->scene().Find("txtPopupCom01")), "You do not have enough money.");
  }
  if (!c.starts) {
    // A refused start must leave the money, the entry, the row and the slot as they were.
    EXPECT_EQ(ClsData::G_Money, Decimal(c.money));
    EXPECT_EQ(Entry(0).state, 2);
    EXPECT_EQ(row->RndState, 2);
    EXPECT_EQ(ClsData::G_RND01ItemIdx, c.slotsBusy ? 5 : 0);
    return;
  }
  EXPECT_EQ(ClsData::G_Money, Decimal(c.money - 20000));
  EXPECT_EQ(ClsData::G_RND01ItemIdx, 82);
  // The slot starts with the battery's full 1800 seconds, and the tolerance leaves room for time
  // that passes around the tap.
  EXPECT_NEAR(ClsData::G_RND01TimeRest, 1800, 0.5);
  EXPECT_EQ(Entry(0).state, 3);
  // The first 20 characters are four five-digit fields; the third is item 82 and the last is state
  // 3. The rest of the line holds the price and times, so it is left out of the comparison.
  EXPECT_EQ(ListFile().at(0).substr(0, 20), "00000000010008200003");
  EXPECT_TRUE(row->RndFlag);
  for (const Node* n : {row->BoosterObj, row->RndBarImage, row->RndMessageText}) EXPECT_TRUE(Shown(n)) << n->name;
  for (const Node* n : {row->StartObj, row->RndDescText, row->RndCondText}) EXPECT_FALSE(Shown(n)) << n->name;
  EXPECT_EQ(TextOf(row->RndMessageText), "Click on the boost will shorten your research time");
  // The row follows its slot every second.
  ClsData::G_RND01TimeRest = 600;
  // The frames must include at least one tick of the row's one-second timer, or the row would
  // still show the old time.
  Frames(70);
  EXPECT_NEAR(Entry(0).restRtime, 600, 1.5);
  EXPECT_EQ(TextOf(row->RndBarText), RND::Timedisplay(Entry(0).restRtime));
  // The bar shows the share of time left: 600 of 1800 seconds fills a third of it.
  EXPECT_NEAR(row->RndBarImageSub->Get<Image>()->fillAmount, 600.f / 1800.f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Research, ResearchStart,
                         ::testing::Values(StartCase{"exact_price", 20000, false, true, false},
                                           StartCase{"one_short", 19999, false, false, true},
                                           StartCase{"no_free_slot", 20000, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResearchPanelTest, BoosterTakesHalfAnHourAndStartsTheCoolDownWhileTimeRemains) {
  StartResearch(0);
  ASSERT_EQ(ClsData::G_RND01ItemIdx, 82);
  // The booster takes 1800 seconds and stops at zero: 1000 becomes 0, not -800, and 5000 becomes
  // 3200. The 600-second wait begins only if time remains, and test mode leaves it out.
  const struct {
    float rest;
    bool testMode;
    float restAfter, waitAfter;
  } cases[] = {{1000, false, 0, 0}, {1800, false, 0, 0}, {5000, false, 3200, 600}, {5000, true, 3200, 0}};
  // No frames run inside the loop, so the game clock cannot disturb the exact values. Each round
  // sets its inputs again, so the cases don't depend on each other.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    ClsData::G_TestMode = c.testMode;
    ClsData::G_RND01TimeRest = c.rest;
    ClsData::G_RNDAD01WaitTimeRest = 0;
    pm->RNDBoosterSuccess(82);
    EXPECT_FLOAT_EQ(ClsData::G_RND01TimeRest, c.restAfter);
    EXPECT_FLOAT_EQ(ClsData::G_RNDAD01WaitTimeRest, c.waitAfter);
  }
  // Switched off again because the next part needs a real cool-down, which test mode would
  // suppress.
  ClsData::G_TestMode = false;

  // A research in no slot is not touched; the running one shows its cool-down.
  ClsData::G_RND01TimeRest = 5000;
  pm->RNDBoosterSuccess(83);
  EXPECT_FLOAT_EQ(ClsData::G_RND01TimeRest, 5000);
  pm->RNDBoosterSuccess(82);
  Frames(70);
  RND* row = Row(82);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(TextOf(row->BoosterBarText).empty());
  EXPECT_FALSE(Shown(row->BoosterCaption));
  // Little more than a second of the 600 has gone by, so the bar is still nearly full.
  EXPECT_GT(row->BoosterBarImageSub->Get<Image>()->fillAmount, 0.9f);
  ClsData::G_RNDAD01WaitTimeRest = 0;
  Frames(70);
  EXPECT_TRUE(Shown(row->BoosterCaption)) << "ready again";
  EXPECT_EQ(TextOf(row->BoosterCaption), "-30M");
}

struct CompleteCase {
  const char* name;
  float rest;      // seconds left in the slot
  // Must cover the time left and then a tick of the row timer, which is why the 1.5-second case
  // runs longer than the one starting at zero.
  int framesToRun;
};

class ResearchComplete : public ResearchPanelTest, public ::testing::WithParamInterface<CompleteCase> {};

// Research 2 is the drill (item 88).
TEST_P(ResearchComplete, UnlocksTheItemOffersTheNextAndRemovesTheRow) {
  const CompleteCase& c = GetParam();
  StartResearch(2);
  ASSERT_EQ(ClsData::G_RND01ItemIdx, 88);
  ASSERT_FALSE(pm->GetItemAlive(88));
  // The drill's button in the separator list of the first factory.
  const Node* button = runtime->scene().Find("BaseItem.btnClick.88");
  ASSERT_NE(button, nullptr);
  // The same node is read again after the completion, so this also requires the list to update its
  // buttons in place instead of rebuilding them.
  const Node* lock = button->FindChild("LockObject");
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->active);
  ClsData::G_RND01TimeRest = c.rest;
  Frames(c.framesToRun);

  EXPECT_EQ(Entry(2).state, 4);
  EXPECT_TRUE(pm->GetItemAlive(88));
  EXPECT_EQ(ClsData::G_RND01ItemIdx, 0);
  EXPECT_EQ(Row(88), nullptr);
  // Find is used, not FindActive, so a button that is merely hidden would fail here.
  EXPECT_EQ(runtime->scene().Find("RND.btnClickStart.2"), nullptr) << "the row is gone";
  EXPECT_EQ(pm->baseRNDScript.size(), 78u);
  // Three researches stay on offer: when 2 completes, 0 and 1 remain and 3 moves up from waiting.
  EXPECT_EQ(InState(2), (std::vector<int>{0, 1, 3})) << "research 3 is the first waiting one";
  ASSERT_NE(Row(73), nullptr);
  EXPECT_EQ(Row(73)->RndState, 2);
  const auto lines = ListFile();
  // The file keeps a line for the finished research although its row is gone, so it has 79 lines
  // against 78 rows.
  ASSERT_EQ(lines.size(), 79u);
  EXPECT_EQ(lines[2].substr(0, 20), "00002000010008800004");
  EXPECT_EQ(lines[3].substr(0, 20), "00003000010007300002");
  EXPECT_FALSE(lock->active) << "the open lists unlock the drill";
}

INSTANTIATE_TEST_SUITE_P(Research, ResearchComplete,
                         ::testing::Values(CompleteCase{"slot_already_at_zero", 0, 70},
                                           CompleteCase{"counted_down_by_the_game_clock", 1.5f, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// "No entry" is a state a row can be in (its research left the list): it is drawn and counted
// without reaching into the list.
TEST_F(ResearchPanelTest, ARowWithoutAnEntryIndexesNothing) {
  RND* row = Row(83);
  ASSERT_NE(row, nullptr);
  // Clears out earlier log entries, so an error found below comes from this test.
  files::Remove(DataDir() + "/ErrorLog.log");
  row->LstRNDInfoIdx = -1;
  // State 3 comes last and leaves the row drawn as running, so the frames below exercise its timer
  // without an entry.
  for (int state : {1, 2, 3}) row->SettingRndState(state);
  Frames(130);
  EXPECT_EQ(LoggedErrors().find("Error="), std::string::npos) << LoggedErrors();
  EXPECT_FALSE(row->RndFlag) << "its timer stopped";
}

TEST_F(ResearchPanelTest, ResetPutsEveryResearchBackWithARowEach) {
  StartResearch(0);
  StartResearch(1);
  // Research 1 was started second, so it sits in slot 02 while research 0 keeps running in slot
  // 01. The reset thus meets both a finished and a running research.
  ClsData::G_RND02TimeRest = 0;  // research 1 completes: its row leaves
  Frames(70);
  ASSERT_EQ(Entry(1).state, 4);
  ASSERT_EQ(pm->baseRNDScript.size(), 78u);

  ClsData::G_RndMaxIdx = -1;
  pm->RNDReSet();
  Frames(2);
  ASSERT_EQ(pm->LstRNDInfo.size(), 79u);
  EXPECT_EQ(InState(2), (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(pm->baseRNDScript.size(), 79u);
  // The rows must follow the order of the entries, including the one created again for research 1.
  for (size_t i = 0; i < 79; ++i) EXPECT_EQ(pm->baseRNDScript[i]->GetRndItem(), Entry(i).itemidx) << i;
  RND* row = Row(82);
  EXPECT_EQ(row->RndState, 2);
  EXPECT_FALSE(row->RndFlag) << "the running row stopped";
  EXPECT_TRUE(Shown(row->StartObj));
  EXPECT_FALSE(Shown(row->BoosterObj));
  EXPECT_NE(runtime->scene().FindActive("RND.btnClickStart.1"), nullptr);
  EXPECT_FALSE(pm->GetItemAlive(83)) << "locked again";
  const auto lines = ListFile();
  ASSERT_EQ(lines.size(), 79u);
  // The reset reaches the file as well: research 1 had been saved as done and is now saved as
  // offered.
  EXPECT_EQ(lines[1].substr(0, 20), "00001000010008300002");
}

// A list file with researches 0-3 running and no slots saved (no ad-timer file).
class ResearchStartUp : public ResearchPanelTest {
 protected:
  // Builds the save from the game's own research table, then opens the panel as the base fixture
  // does. The file has to be in place before the launch that reads it.
  void SetUp() override {
    std::vector<std::string> lines;
    PopupManager table;
    table.LstItemInfo.resize(156);
    ClsData::G_RndMaxIdx = 0;
    table.InitRNDInfo(false);
    // Each line holds the index, a fixed 1, the item, the state, the price, the full time and the
    // time left. Indices 0 to 3 get state 3, the others state 1.
    for (const ClsRND& e : table.LstRNDInfo)
      lines.push_back(FmtInt(e.rndidx, 5) + "00001" + FmtInt(e.itemidx, 5) + FmtInt(e.rndidx <= 3 ? 3 : 1, 5) +
                      FmtDecimal(e.rprice, 30) + FmtFloat(e.rtime, 10) + FmtFloat(e.rtime - 100, 10));
    // Building the table changed shared static state, which must not leak into the game launched
    // next.
    ClsData::ResetDefaults();
    files::CreateDirectories(DataDir());
    SaveFile::Write(DataDir() + savefile::kResearchList, lines);
    Open();
  }
};

TEST_F(ResearchStartUp, LostSlotsCompleteAtOnceAndTheFourthResearchWaitsAgain) {
  Frames(10);
  // There are three slots for four running entries, so the first three complete and the fourth
  // returns to the offered state, followed by 4 and 5.
  EXPECT_EQ(InState(4), (std::vector<int>{0, 1, 2}));
  for (int item : {82, 83, 88}) EXPECT_TRUE(pm->GetItemAlive(item)) << item;
  EXPECT_EQ(InState(3), std::vector<int>{});
  EXPECT_EQ(InState(2), (std::vector<int>{3, 4, 5}));
  for (int* slot : {&ClsData::G_RND01ItemIdx, &ClsData::G_RND02ItemIdx, &ClsData::G_RND03ItemIdx}) EXPECT_EQ(*slot, 0);
  RND* row = Row(73);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->RndState, 2) << "its row was named running before the start-up sent it back";
  EXPECT_FALSE(row->RndFlag);
  EXPECT_TRUE(Shown(row->StartObj));
  // The three completed researches lose their rows: 79 - 3 = 76.
  EXPECT_EQ(pm->baseRNDScript.size(), 76u);
}

}  // namespace
}  // namespace mk::test
