// The research list without a screen: the table, the start-up from file or table, the
// reconciliation of running and offered researches with the slots, and the next pick.

#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogFixture.h"
#include "game/catalog/RND.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

using ClsRND = PopupManager::ClsRND;

// pm comes with its item catalog built but without any research, so each test picks its own start:
// FreshList for the bare table, RndListStart for the whole start-up with file, marker and locks.
// An entry's state is 1 waiting, 2 offered, 3 running or 4 done.
class ResearchTest : public CatalogFixture {
 protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    Build();
  }
  std::string ListFile() const { return dir.path() + savefile::kResearchList; }
  // The full table as a fresh game adds it.
  void FreshList() {
    // Marker 0 makes InitRNDInfo go through the table from its first row. It does not add a
    // research the list already holds, so tests that call this in a loop clear the list first to
    // get new entries.
    ClsData::G_RndMaxIdx = 0;
    pm.InitRNDInfo(false);
  }
  // Gives positions in the list, not research numbers. The two agree up to 22 and then differ by
  // one: position 23 is research 24.
  std::vector<int> InState(int state) const {
    std::vector<int> out;
    for (size_t i = 0; i < pm.LstRNDInfo.size(); ++i)
      if (pm.LstRNDInfo[i].state == state) out.push_back(int(i));
    return out;
  }
  void SetStates(const std::vector<int>& entries, int state) {
    for (int i : entries) pm.LstRNDInfo.at(size_t(i)).state = state;
  }
  bool Alive(int item) const { return pm.LstItemInfo.at(size_t(item)).IsAlive; }
};

TEST_F(ResearchTest, TableHasSeventyNineResearchesWithoutNumber23) {
  FreshList();
  ASSERT_EQ(pm.LstRNDInfo.size(), 79u);
  std::set<int> items;
  for (size_t i = 0; i < pm.LstRNDInfo.size(); ++i) {
    const ClsRND& e = pm.LstRNDInfo[i];
    SCOPED_TRACE(e.rndidx);
    EXPECT_EQ(e.rndidx, int(i < 23 ? i : i + 1));
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.restRtime, e.rtime);
    EXPECT_EQ(e.rndname, pm.LstItemInfo.at(size_t(e.itemidx)).itemname);
    EXPECT_EQ(e.state, e.rndidx <= 2 ? 2 : 1);
    EXPECT_TRUE(items.insert(e.itemidx).second) << "item " << e.itemidx << " researched twice";
  }
  struct Row {
    size_t at;
    int rndidx, item;
    Decimal price;
    float time;
  };
  // The rows cover both ends and both sides of the missing number. The last price is above the
  // int32 maximum of 2,147,483,647, so it goes into Decimal through int64.
  const Row rows[] = {
      {0, 0, 82, 20000, 1800},
      {2, 2, 88, 100000, 3600},
      {22, 22, 95, 5000000, 9000},
      {23, 24, 98, 5000000, 9000},
      {50, 51, 127, 200000000, 54000},
      {78, 79, 154, Decimal(std::int64_t{5000000000}), 122400},
  };
  for (const Row& r : rows) {
    const ClsRND& e = pm.LstRNDInfo.at(r.at);
    EXPECT_EQ(e.rndidx, r.rndidx);
    EXPECT_EQ(e.itemidx, r.item);
    EXPECT_EQ(e.rprice, r.price);
    EXPECT_EQ(e.rtime, r.time);
  }
  // The marker holds the highest research number added, not a count. Both are 79 here because the
  // numbers 0 to 79 lack one.
  EXPECT_EQ(ClsData::G_RndMaxIdx, 79);
}

// Items 0-72, 84, 96, 97 and 155 have no research.
TEST_F(ResearchTest, FreshGameBuildsTheTableOffersThreeSavesAndLocksTheResearchedItems) {
  ASSERT_FALSE(files::Exists(ListFile()));
  ClsData::G_RndMaxIdx = 0;
  pm.RndListStart();
  ASSERT_EQ(pm.LstRNDInfo.size(), 79u);
  EXPECT_EQ(InState(2), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(InState(1).size(), 76u);

  auto lines = SaveFile::Read(ListFile());
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->size(), 79u);

  for (const ClsRND& e : pm.LstRNDInfo) EXPECT_FALSE(Alive(e.itemidx)) << e.itemidx;
  for (int item : {1, 10, 14, 72, 84, 96, 97}) EXPECT_TRUE(Alive(item)) << item;
  for (int item : {11, 12, 13, 155}) EXPECT_FALSE(Alive(item)) << item;
}

// Marker 79 says the whole table was added before, so the start-up adds no entry, and it writes no
// file for the empty list.
TEST_F(ResearchTest, MissingFileAfterTheTableWasAddedLeavesTheListEmpty) {
  ClsData::G_RndMaxIdx = 79;
  pm.RndListStart();
  EXPECT_TRUE(pm.LstRNDInfo.empty());
  EXPECT_FALSE(files::Exists(ListFile()));
  EXPECT_TRUE(Alive(82)) << "no entry locks it";
}

TEST_F(ResearchTest, FileFromAnOlderTableGetsTheNewerEntriesWithoutSaving) {
  // Researches 0-50 as a player left them: research 0 done, 1 running.
  std::vector<std::string> lines;
  FreshList();
  for (const ClsRND& e : pm.LstRNDInfo) {
    if (e.rndidx > 50) break;
    const int state = e.rndidx == 0 ? 4 : e.rndidx == 1 ? 3 : e.state;
    // A record is 70 digits: number, kind, item and state with 5 each, the price with 30, full
    // time and time left with 10 each. Research 0 starts 00000 00001 00082 00004.
    lines.push_back(FmtInt(e.rndidx, 5) + "00001" + FmtInt(e.itemidx, 5) + FmtInt(state, 5) +
                    FmtDecimal(e.rprice, 30) + FmtFloat(e.rtime, 10) + FmtFloat(e.rtime, 10));
  }
  ASSERT_EQ(lines.size(), 50u);
  SaveFile::Write(ListFile(), lines);
  const std::string before = ReadAll(ListFile());
  pm.LstRNDInfo.clear();

  // The marker of the older table: the start-up adds the researches above 50, that is 51 to 79,
  // which puts 29 entries behind the 50 read.
  ClsData::G_RndMaxIdx = 50;
  pm.RndListStart();
  EXPECT_EQ(pm.RndmaxIdxfile, 50);
  ASSERT_EQ(pm.LstRNDInfo.size(), 79u);
  for (size_t i = 50; i < 79; ++i) {
    EXPECT_EQ(pm.LstRNDInfo[i].rndidx, int(i) + 1);
    EXPECT_EQ(pm.LstRNDInfo[i].state, 1);
  }
  EXPECT_EQ(pm.LstRNDInfo[0].state, 4);
  EXPECT_EQ(pm.LstRNDInfo[1].state, 3);
  EXPECT_EQ(pm.LstRNDInfo[0].rndname, "Battery") << "names come from the catalog";
  EXPECT_TRUE(Alive(82)) << "research 0 is done";
  EXPECT_FALSE(Alive(83));
  EXPECT_FALSE(Alive(154));
  EXPECT_EQ(ReadAll(ListFile()), before) << "saved at the next save point, not now";
  EXPECT_EQ(ClsData::G_RndMaxIdx, 79);
}

TEST_F(ResearchTest, MarkerBehindTheFileAddsNoResearchTwice) {
  FreshList();
  pm.LstRNDInfo.resize(60);  // an old list whose marker was lost with the game-info file
  // Marker 0 claims that nothing was added, so the 60 entries themselves have to stop a second
  // copy. Without that the list would grow to 60 + 79 = 139.
  ClsData::G_RndMaxIdx = 0;
  pm.InitRNDInfo(false);
  ASSERT_EQ(pm.LstRNDInfo.size(), 79u);
  std::set<int> items;
  for (const ClsRND& e : pm.LstRNDInfo) EXPECT_TRUE(items.insert(e.itemidx).second) << e.itemidx;
}

struct SlotState {
  int item;
  float time, wait;
};

struct CheckCase {
  const char* name;
  std::vector<int> running;       // entries set to 3 before the check
  std::vector<int> notOffered;    // entries among 0-2 set back to waiting before the check
  std::vector<SlotState> slots;   // slots 1-3 before
  std::vector<int> keptRunning;   // entries still running after
  std::vector<int> offered;       // entries offered after
  std::vector<SlotState> after;   // slots 1-3 after
};

// RndCheck keeps the first three running entries and offers as many as are missing to three. A
// slot whose item belongs to no running research loses item and time but keeps its cool-down. A
// running research without a slot then takes a free one, with time 0.
TEST_F(ResearchTest, RndCheckKeepsThreeRunningOffersTheRestAndFreesForeignSlots) {
  // With four running, research 6 is the fourth and waits again. Its item 76 in slot 3 is now
  // foreign, so the slot is cleared, and research 5, which had none, takes it as 75 with time 0
  // instead of 3.
  const CheckCase cases[] = {
      {"none running", {}, {}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {}, {0, 1, 2}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {"stale slot is freed, its cool-down stays",
       {},
       {},
       {{82, 500, 120}, {0, 0, 0}, {0, 0, 0}},
       {},
       {0, 1, 2},
       {{0, 0, 120}, {0, 0, 0}, {0, 0, 0}}},
      {"one running in slot 2",
       {5},
       {},
       {{0, 0, 0}, {75, 900, 30}, {0, 0, 0}},
       {5},
       {0, 1},
       {{0, 0, 0}, {75, 900, 30}, {0, 0, 0}}},
      {"two running: the first offered stays",
       {0, 4},
       {},
       {{82, 100, 0}, {0, 0, 0}, {74, 200, 0}},
       {0, 4},
       {1},
       {{82, 100, 0}, {0, 0, 0}, {74, 200, 0}}},
      {"two running, none offered: the first waiting is offered",
       {0, 1},
       {2},
       {{82, 100, 0}, {83, 200, 0}, {0, 0, 0}},
       {0, 1},
       {2},
       {{82, 100, 0}, {83, 200, 0}, {0, 0, 0}}},
      {"three running", {3, 4, 5}, {}, {{73, 1, 0}, {74, 2, 0}, {75, 3, 0}}, {3, 4, 5}, {}, {{73, 1, 0}, {74, 2, 0}, {75, 3, 0}}},
      {"four running: the fourth waits again",
       {3, 4, 5, 6},
       {},
       {{73, 1, 0}, {74, 2, 0}, {76, 3, 0}},
       {3, 4, 5},
       {},
       {{73, 1, 0}, {74, 2, 0}, {75, 0, 0}}},
      {"lost slot: the research takes a free one and its time of 0",
       {7},
       {},
       {{82, 300, 100}, {0, 0, 0}, {0, 0, 0}},
       {7},
       {0, 1},
       {{77, 0, 100}, {0, 0, 0}, {0, 0, 0}}},
      {"a slot of -1 is cleared and taken",
       {7},
       {},
       {{-1, 40, 0}, {0, 0, 0}, {0, 0, 0}},
       {7},
       {0, 1},
       {{77, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    pm.LstRNDInfo.clear();
    FreshList();
    SetStates(c.notOffered, 1);
    SetStates(c.running, 3);
    // Slots hands out pointers, so the same handles set up the case and read the outcome after
    // RndCheck.
    auto slots = research::Slots();
    for (size_t k = 0; k < 3; ++k) {
      *slots[k].item = c.slots[k].item;
      *slots[k].time = c.slots[k].time;
      *slots[k].wait = c.slots[k].wait;
    }
    pm.RndCheck();
    EXPECT_EQ(InState(3), c.keptRunning);
    EXPECT_EQ(InState(2), c.offered);
    EXPECT_EQ(InState(3).size() + InState(2).size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k + 1);
      EXPECT_EQ(*slots[k].item, c.after[k].item);
      EXPECT_FLOAT_EQ(*slots[k].time, c.after[k].time);
      EXPECT_FLOAT_EQ(*slots[k].wait, c.after[k].wait);
    }
  }
}

// For an rcnt of 0 to 3 the target is 3 - rcnt offers; -1 and 4 are ignored. Offers are kept in
// list order, surplus ones go back to waiting, and a shortage is filled from the first waiting
// entries.
TEST_F(ResearchTest, SetRndState2OffersThreeLessTheRunningCount) {
  struct Case {
    const char* name;
    size_t listSize;
    std::vector<int> offeredBefore;  // every other entry waits
    int rcnt;
    std::vector<int> offeredAfter;
  };
  // With 3, 5, 7 and 9 offered and one running, two offers are wanted: 3 and 5 stay. With 1
  // offered and none running, two are missing, and entries 0 and 2 fill them.
  const Case cases[] = {
      {"0 running", 79, {0, 1, 2}, 0, {0, 1, 2}},
      {"1 running", 79, {0, 1, 2}, 1, {0, 1}},
      {"2 running", 79, {0, 1, 2}, 2, {0}},
      {"3 running", 79, {0, 1, 2}, 3, {}},
      {"-1 changes nothing", 79, {0, 1, 2}, -1, {0, 1, 2}},
      {"4 changes nothing", 79, {1, 5}, 4, {1, 5}},
      {"too few offered: the first waiting fill up", 79, {1}, 0, {0, 1, 2}},
      {"too many offered: the later ones wait", 79, {3, 5, 7, 9}, 1, {3, 5}},
      {"the list runs out", 2, {}, 0, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pm.LstRNDInfo.clear();
    FreshList();
    pm.LstRNDInfo.resize(c.listSize);
    // A new table already offers entries 0 to 2; this wipes that, so the offers are exactly those
    // of the case.
    for (ClsRND& e : pm.LstRNDInfo) e.state = 1;
    SetStates(c.offeredBefore, 2);
    pm.SetRndState2(c.rcnt);
    EXPECT_EQ(InState(2), c.offeredAfter);
    EXPECT_EQ(InState(2).size() + InState(1).size(), c.listSize) << "only offers change";
  }
}

// NextRND returns the item of its pick as five digits, not the research number. It can change the
// list: a waiting research it picks becomes offered.
TEST_F(ResearchTest, NextRndPicksAnOfferedThenAWaitingResearch) {
  FreshList();
  EXPECT_EQ(pm.NextRND(), "00082") << "research 0 is offered";

  SetStates({0, 1, 2}, 4);
  EXPECT_EQ(pm.NextRND(), "00073") << "research 3 waits and is offered now";
  EXPECT_EQ(pm.LstRNDInfo[3].state, 2);

  for (ClsRND& e : pm.LstRNDInfo) e.state = 4;
  EXPECT_EQ(pm.NextRND(), "");
}

// NextRndsetting finds the entry by the item in its third argument and gives it the state in its
// second. An item without an entry has to end the call before the save.
TEST_F(ResearchTest, StateChangeOfAnUnknownItemChangesAndSavesNothing) {
  FreshList();
  pm.NextRndsetting(0, 4, 5);  // item 5 has no research
  EXPECT_FALSE(files::Exists(ListFile()));
  EXPECT_EQ(InState(4).size(), 0u);
  EXPECT_EQ(pm.GetLstRNDInfoRndidxFromItem(5), -1);
  EXPECT_EQ(pm.GetLstRNDInfoRndidxFromItem(88), 2);
}

TEST_F(ResearchTest, CompletionFreesTheSlotUnlocksTheItemAndSaves) {
  ClsData::G_RndMaxIdx = 0;
  pm.RndListStart();
  ASSERT_FALSE(Alive(88));
  // Research 2 is set running by hand, with its item 88 in the second slot. Time and cool-down
  // start above 0 so that clearing them shows.
  pm.LstRNDInfo[2].state = 3;
  ClsData::G_RND02ItemIdx = 88;
  ClsData::G_RND02TimeRest = 12;
  ClsData::G_RNDAD02WaitTimeRest = 300;

  pm.NextRndsetting(0, 4, 88);
  EXPECT_EQ(pm.LstRNDInfo[2].state, 4);
  EXPECT_TRUE(Alive(88));
  EXPECT_EQ(ClsData::G_RND02ItemIdx, 0);
  EXPECT_EQ(ClsData::G_RND02TimeRest, 0);
  // Completion clears the cool-down as well, unlike RndCheck, which leaves it when it frees a
  // slot.
  EXPECT_EQ(ClsData::G_RNDAD02WaitTimeRest, 0);
  auto lines = SaveFile::Read(ListFile());
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->at(2).substr(0, 20), "00002000010008800004");
}

}  // namespace
}  // namespace mk::test
