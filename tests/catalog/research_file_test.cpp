// The research list file: the 70-digit record, what is and is not written, and how a missing or
// damaged file loads.

#include <fstream>
#include <string>
#include <vector>

#include "catalog/CatalogFixture.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

using ClsRND = PopupManager::ClsRND;

class ResearchFileTest : public CatalogFixture {
 protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    Build();
    ClsData::G_RndMaxIdx = 0;
    pm.InitRNDInfo(false);
  }
  std::string ListFile() const { return dir.path() + savefile::kResearchList; }
  std::vector<std::string> Lines() const {
    auto lines = SaveFile::Read(ListFile());
    return lines ? *lines : std::vector<std::string>{};
  }
};

TEST_F(ResearchFileTest, EveryEntryIsOneSeventyDigitRecord) {
  pm.FileRNDListSave();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 79u);
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 70u) << l;
  // Research 0, offered, never started.
  EXPECT_EQ(lines[0], "00000" "00001" "00082" "00002" + std::string(25, '0') + "20000" + "0000001800" + "0000001800");
  // Research 79: the price beyond the int32 range.
  EXPECT_EQ(lines[78], "00079" "00001" "00154" "00001" + std::string(20, '0') + "5000000000" + "0000122400" +
                           "0000122400");
  EXPECT_FALSE(pm.bFileRNDListSaveFlag);
}

TEST_F(ResearchFileTest, TimesAreStoredToTheNearestSecond) {
  const struct {
    float rest;
    const char* stored;
  } cases[] = {{1799.6f, "0000001800"}, {1799.4f, "0000001799"}, {0.5f, "0000000001"}, {0, "0000000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    pm.LstRNDInfo[0].restRtime = c.rest;
    pm.FileRNDListSave();
    EXPECT_EQ(Lines().at(0).substr(60), c.stored);
  }
}

TEST_F(ResearchFileTest, ListsShorterThanSeventyAreNotWritten) {
  for (size_t n : {size_t(0), size_t(69), size_t(70)}) {
    SCOPED_TRACE(n);
    files::Remove(ListFile());
    ClsData::G_RndMaxIdx = 0;
    pm.InitRNDInfo(true);
    pm.LstRNDInfo.resize(n);
    pm.FileRNDListSave();
    EXPECT_EQ(files::Exists(ListFile()), n >= 70);
    if (n >= 70) {
      EXPECT_EQ(Lines().size(), n);
    }
  }
}

TEST_F(ResearchFileTest, SaveDuringASaveIsSkipped) {
  pm.bFileRNDListSaveFlag = true;
  pm.FileRNDListSave();
  EXPECT_FALSE(files::Exists(ListFile()));
}

TEST_F(ResearchFileTest, SaveFailureIsLoggedAndClearsTheFlag) {
  files::CreateDirectories(ListFile());  // a folder where the file should go
  pm.FileRNDListSave();
  EXPECT_FALSE(pm.bFileRNDListSaveFlag);
  EXPECT_TRUE(LoggedStartingWith("PopupManager::FileRNDListSave error=")) << ReadAll(Com01::ErrorLogPath());
}

TEST_F(ResearchFileTest, LoadGivesBackWhatWasSaved) {
  pm.LstRNDInfo[0].state = 4;
  pm.LstRNDInfo[1].state = 3;
  pm.LstRNDInfo[1].restRtime = 1234;
  pm.FileRNDListSave();
  const std::vector<ClsRND> saved = pm.LstRNDInfo;

  pm.LstRNDInfo.clear();
  ASSERT_TRUE(pm.FileRNDListLoad());
  EXPECT_EQ(pm.RndmaxIdxfile, 79);
  ASSERT_EQ(pm.LstRNDInfo.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    SCOPED_TRACE(i);
    const ClsRND &a = pm.LstRNDInfo[i], &b = saved[i];
    EXPECT_EQ(a.rndidx, b.rndidx);
    EXPECT_EQ(a.kind, 1);
    EXPECT_EQ(a.rndname, "") << "the start-up fills the names";
    EXPECT_EQ(a.itemidx, b.itemidx);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.rprice, b.rprice);
    EXPECT_EQ(a.rtime, b.rtime);
    EXPECT_EQ(a.restRtime, b.restRtime);
  }
}

TEST_F(ResearchFileTest, MissingFileReturnsFalseAndKeepsTheList) {
  pm.RndmaxIdxfile = 7;
  EXPECT_FALSE(pm.FileRNDListLoad());
  EXPECT_EQ(pm.LstRNDInfo.size(), 79u);
  EXPECT_EQ(pm.RndmaxIdxfile, 7);
  EXPECT_TRUE(Logged().empty()) << "a new game is no error";
}

// An empty file: what the game-info marker says the list held starts over; with no marker
// (a game before its first research list) the list is empty.
TEST_F(ResearchFileTest, AnEmptyFileGivesBackWhatTheMarkerSaysTheListHeld) {
  for (int marker : {79, 0}) {
    SCOPED_TRACE(marker);
    ClsData::G_RndMaxIdx = marker;
    files::WriteAtomic(ListFile(), "");
    EXPECT_TRUE(pm.FileRNDListLoad());
    ASSERT_EQ(pm.LstRNDInfo.size(), marker ? 79u : 0u);
    if (marker) {
      EXPECT_EQ(pm.LstRNDInfo[0].state, 2);
    }
    EXPECT_EQ(pm.RndmaxIdxfile, marker);
  }
}

TEST_F(ResearchFileTest, ADamagedRecordStartsItsResearchOverAndMovesNoOther) {
  // Research 1 running with 100 s left, research 2 done: what a damaged line must not shift.
  pm.LstRNDInfo[1].state = 3;
  pm.LstRNDInfo[1].restRtime = 100;
  pm.LstRNDInfo[2].state = 4;
  pm.FileRNDListSave();
  const std::vector<std::string> good = Lines();
  const struct {
    const char* name;
    std::string third;  // the record before the cipher; empty: a line that does not decipher
    int state;          // what entry 2 (research 2, done) reads back as
  } cases[] = {
      {"short record", good[2].substr(0, 69), 2},
      {"letters in the state", good[2].substr(0, 15) + "0000x" + good[2].substr(20), 2},
      {"state the game does not know", good[2].substr(0, 15) + "00007" + good[2].substr(20), 2},
      {"negative time left", good[2].substr(0, 60) + "-000000001", 4},
      {"not enciphered", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = good;
    lines[2] = c.third.empty() ? "00000" : c.third;
    SaveFile::Write(ListFile(), lines);
    if (c.third.empty()) {
      // Replace the enciphered third line with text that is no cipher output.
      std::vector<std::string> raw = files::ReadLines(ListFile());
      raw[2] = "!!not a cipher line!!";
      std::string text;
      for (const std::string& l : raw) text += l + "\n";
      files::WriteAtomic(ListFile(), text);
    }
    files::Remove(Com01::ErrorLogPath());
    SaveFile::StartLaunch(dir.path());

    EXPECT_TRUE(pm.FileRNDListLoad());
    ASSERT_EQ(pm.LstRNDInfo.size(), 79u);
    EXPECT_EQ(pm.LstRNDInfo[1].state, 3);
    EXPECT_EQ(pm.LstRNDInfo[1].restRtime, 100.f);
    EXPECT_EQ(pm.LstRNDInfo[2].rndidx, 2);
    EXPECT_EQ(pm.LstRNDInfo[2].itemidx, 88);
    EXPECT_EQ(pm.LstRNDInfo[2].state, c.state);
    EXPECT_EQ(pm.LstRNDInfo[3].rndidx, 3);
    const std::string log = ReadAll(Com01::ErrorLogPath());
    EXPECT_TRUE(LoggedStartingWith("PopupManager::FileRNDListLoad Error=" + std::string(savefile::kResearchList) +
                                   " is damaged: line 3"))
        << log;
    // What is read can be written again.
    pm.FileRNDListSave();
    EXPECT_EQ(Lines()[1], good[1]);
    EXPECT_EQ(Lines().size(), 79u);
  }
}

TEST_F(ResearchFileTest, UnknownValuesTakeTheEntrysOwn) {
  // State 7, item 999 and a duplicate of research 5.
  const std::string odd = "00005" "00001" "00999" "00007" + std::string(30, '0') + "0000000010" + "0000000005";
  SaveFile::Write(ListFile(), {odd, odd});
  ClsData::G_RndMaxIdx = 5;  // the list held researches 0 to 5
  ASSERT_TRUE(pm.FileRNDListLoad());
  ASSERT_EQ(pm.LstRNDInfo.size(), 6u);
  EXPECT_EQ(pm.LstRNDInfo[0].rndidx, 5);
  EXPECT_EQ(pm.LstRNDInfo[0].state, 1);
  EXPECT_EQ(pm.LstRNDInfo[0].itemidx, 75);
  EXPECT_EQ(pm.LstRNDInfo[0].restRtime, 5.f);
  // The second line takes the research of its place, research 1, as a new game has it.
  EXPECT_EQ(pm.LstRNDInfo[1].rndidx, 1);
  EXPECT_EQ(pm.LstRNDInfo[1].state, 2);
  // Researches 0, 2, 3 and 4 have no record: they start over, after the records read.
  EXPECT_EQ(pm.LstRNDInfo[2].rndidx, 0);
  EXPECT_EQ(pm.LstRNDInfo[5].rndidx, 4);
  EXPECT_EQ(pm.RndmaxIdxfile, 5);
}

}  // namespace
}  // namespace mk::test
