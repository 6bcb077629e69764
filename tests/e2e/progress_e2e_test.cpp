// Progress that lasts: research over real time, the second factory bought, built and entered,
// the idle income of an hour away, and the restart of the whole game, each played through the
// game binary and checked in its save files and in the state it shows on the next launch.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "support/DumpJson.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

class ProgressE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ClsData::G_EncryptFlag = true;
    files::CreateDirectories(Data());
  }
  std::string Dir() const { return dir.path(); }
  std::string Data() const { return dir.path() + "/Data"; }

  // Runs one launch with the script lines at the given wall-clock time; returns its output.
  std::string Play(const std::string& name, const std::string& clock, const std::string& lines) {
    const std::string script = Dir() + "/" + name + ".txt";
    std::ofstream(script) << lines << "quit\n";
    RunResult r = RunGame("--headless --data-dir " + Dir() + " --system-lang en --clock \"" + clock + "\" --script " +
                          script);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
  }
  std::string Dump(const std::string& name) const { return "dump " + Dir() + "/" + name + ".json\n"; }
  std::string Json(const std::string& name) const { return ReadAll(Dir() + "/" + name + ".json"); }

  void WriteSettings(const std::string& text) { SaveFile::Write(Data() + savefile::kSettings, {text}); }
  void WriteGameInfo(std::int64_t money) {
    SaveFile::Write(Data() + savefile::kGameInfo,
                    {FmtDecimal(Decimal(money), 50) + FmtDecimal(Decimal(0), 50) + FmtInt(0, 2) + FmtInt(0, 4) +
                     FmtDecimal(Decimal(money), 50) + FmtFloat(0, 20)});
  }
  struct FactoryRow {
    int state;
    std::int64_t idleIncome;
  };
  // The six factories of a new game with the given states and per-minute incomes.
  void WriteFactoryList(const std::vector<FactoryRow>& rows) {
    const int size[6][2] = {{8, 10}, {14, 11}, {15, 16}, {14, 25}, {15, 33}, {20, 33}};
    const std::int64_t price[6] = {0, 1000000, 20000000, 150000000, 2000000000, 20000000000};
    const float time[6] = {0, 3600, 7200, 25200, 54000, 86400};
    std::vector<std::string> lines;
    for (int i = 0; i < 6; ++i) {
      const FactoryRow r = i < int(rows.size()) ? rows[size_t(i)] : FactoryRow{0, 0};
      lines.push_back(FmtInt(i, 5) + FmtInt(size[i][0], 5) + FmtInt(size[i][1], 5) + FmtInt(r.state, 5) +
                      FmtFloat(time[i], 10) + FmtFloat(time[i], 10) + FmtDecimal(Decimal(price[i]), 30) +
                      FmtDecimal(Decimal(r.idleIncome), 30) + FmtDecimal(Decimal(0), 30) + FmtFloat(0, 10) +
                      FmtInt(0, 5) + FmtInt(0, 5));
    }
    SaveFile::Write(Data() + savefile::kFactoryList, lines);
  }
  std::vector<std::string> ReadLines(const std::string& file) {
    auto lines = SaveFile::Read(Data() + file);
    return lines ? *lines : std::vector<std::string>{};
  }

  TempDir dir;
};

const std::string kStart = "tap ClsBtnClick.PanStartClick\nwait 0.5\n";
const std::string kCloseHelp = "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\n";

TEST_F(ProgressE2E, ResearchStartedBeforeQuittingIsDoneFortyMinutesLater) {
  Play("first", "2026-12-23 10:00:00",
       kStart + kCloseHelp + "tap ClsBtnClick.Popuppan02040004Click\nwait 0.5\ntap RND.btnClickStart.0\nwait 1\n" +
           Dump("started"));
  const std::string started = Json("started");
  EXPECT_EQ(Field(started, "G_RND01ItemIdx"), "82");
  EXPECT_EQ(Field(started, "G_Money"), "80000");
  auto entries = Entries(started, "LstRNDInfo");
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(Field(entries[0], "rndidx"), "0");
  EXPECT_EQ(Field(entries[0], "state"), "3");

  Play("second", "2026-12-23 10:40:05", kStart + "wait 2\n" + Dump("later"));
  const std::string later = Json("later");
  entries = Entries(later, "LstRNDInfo");
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(Field(entries[0], "state"), "4") << "the half hour of research ran while the game was closed";
  EXPECT_EQ(Field(later, "G_RND01ItemIdx"), "0") << "the slot is free again";

  // The research list file says so too: research 0, item 82, state 4.
  auto lines = ReadLines(savefile::kResearchList);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].substr(0, 20), "00000000010008200004");
}

TEST_F(ProgressE2E, SecondFactoryIsOpenedBuiltEnteredAndKept) {
  WriteSettings("110110");  // music, effects, English, test mode, -, no item pictures
  WriteGameInfo(10000000);
  // The first floor as a new game has it, with one assembler turned to drills and stocked
  // with one set of its parts.
  std::vector<std::string> cells;
  bool stocked = false;
  for (const char* line : Factory::kBuiltInLayout) {
    Factory::ClsCell c = Factory::ParseCellLine(line);
    if (c.CellKind == 6 && !stocked) {
      c.OutPutitem = 88;
      c.Sitem01 = 82, c.Sitem01Count = 1;
      c.Sitem02 = 83, c.Sitem02Count = 1;
      c.Sitem03 = 84, c.Sitem03Count = 1;
      stocked = true;
    }
    cells.push_back(Factory::CellLine(c, int(cells.size())));
  }
  ASSERT_TRUE(stocked);
  SaveFile::Write(Data() + savefile::CellFile(0), cells);

  Play("first", "2026-12-23 10:00:00",
       kStart + "wait 8\n" + Dump("drill") +
           "tap ClsBtnClick.Popuppan02040001Click\nwait 0.5\ntap FactoryBtn.btnClickStart\nwait 1\n" +
           Dump("building") +
           "tap FactoryBtn.btnClickBooster\nwait 0.2\ntap FactoryBtn.btnClickBooster\nwait 2\n" + Dump("built") +
           "tap FactoryBtn.btnClickFactory1\nwait 2\n" + Dump("entered") +
           "tap ClsBtnClick.PopupBaseCellList\ntap BaseCell.btnClick.3\ntap-cell 6 4\n"
           "tap ClsBtnClick.PopupBaseCellOK\nwait 0.5\n" +
           Dump("builtThere") +
           "tap ClsBtnClick.Popuppan02040001Click\nwait 0.5\ntap FactoryBtn.btnClickFactory0\nwait 2\n" +
           Dump("back"));

  auto state = [](const std::string& json, int idx) {
    auto f = Entries(json, "LstFactoryInfo");
    return size_t(idx) < f.size() ? Field(f[size_t(idx)], "state") : std::string("missing");
  };
  EXPECT_EQ(state(Json("drill"), 1), "1") << "the first drill opens the bicycle factory";
  EXPECT_EQ(state(Json("building"), 1), "2");
  EXPECT_EQ(Field(Json("building"), "G_Factory01FIdx"), "1");
  EXPECT_EQ(state(Json("built"), 1), "3") << "two boosts of half an hour finish the hour";
  EXPECT_EQ(Field(Json("entered"), "G_CurrFactoryIdx"), "1");
  EXPECT_EQ(Entries(Json("entered"), "LstClsCellInfo").size(), 14u * 11u);
  EXPECT_EQ(Field(Json("back"), "G_CurrFactoryIdx"), "0");
  const std::int64_t moneyBack = std::stoll(Field(Json("back"), "G_Money"));

  // The bicycle factory's file holds the output built there.
  bool output = false;
  for (const std::string& l : ReadLines(savefile::CellFile(1))) output = output || Factory::ParseCellLine(l).CellKind == 3;
  EXPECT_TRUE(output);

  Play("second", "2026-12-23 10:05:00", kStart + "wait 1\n" + Dump("relaunch"));
  const std::string relaunch = Json("relaunch");
  EXPECT_EQ(state(relaunch, 1), "3");
  EXPECT_EQ(Field(relaunch, "G_CurrFactoryIdx"), "0");
  EXPECT_GE(std::stoll(Field(relaunch, "G_Money")), moneyBack);
}

TEST_F(ProgressE2E, AnHourAwayPaysEveryFactorysIdleIncome) {
  WriteSettings("110010");
  WriteFactoryList({{3, 1000}, {3, 5000}});
  Play("first", "2026-12-23 10:00:00", kStart + "wait 1\n" + Dump("before"));
  EXPECT_EQ(Field(Json("before"), "G_GetIdleMoney"), "0");
  const std::int64_t money = std::stoll(Field(Json("before"), "G_Money"));

  Play("second", "2026-12-23 11:00:30", kStart + "wait 0.5\n" + Dump("after") + "screenshot " + Dir() +
                                            "/idle.png\n");
  const std::string after = Json("after");
  EXPECT_EQ(Field(after, "G_GetIdleMoney"), "360000");
  EXPECT_EQ(std::stoll(Field(after, "G_Money")), money + 360000);
  EXPECT_EQ(Field(after, "G_PopUpFlag"), "true") << "the idle-income notice is open";
}

TEST_F(ProgressE2E, RestartStartsOverAndKeepsBuiltFactories) {
  WriteSettings("110010");
  WriteGameInfo(5000000);
  WriteFactoryList({{3, 0}, {3, 0}, {1, 0}});
  SaveFile::Write(Data() + savefile::CellFile(1), {Factory::CellLine(Factory::ParseCellLine(Factory::kBuiltInLayout[0]), 0)});
  Play("first", "2026-12-23 10:00:00",
       kStart + "tap ClsBtnClick.Popuppan02040004Click\nwait 0.5\ntap RND.btnClickStart.0\n"
                "tap ClsBtnClick.Popuppan02040004CancelClick\nwait 0.5\n" +
           Dump("played") + "tap ClsBtnClick.Btn0202SetClick\nwait 0.5\ntap ClsSetting.GameRestart\nwait 0.5\n" +
           "tap FactoryBtn.GameRestartClick\nwait 2\n" + Dump("restarted"));
  EXPECT_EQ(Field(Json("played"), "G_RND01ItemIdx"), "82");

  const std::string r = Json("restarted");
  EXPECT_EQ(Field(r, "G_Money"), "100000");
  EXPECT_EQ(Field(r, "G_CurrFactoryIdx"), "0");
  EXPECT_EQ(Field(r, "G_RND01ItemIdx"), "0");
  auto research = Entries(r, "LstRNDInfo");
  ASSERT_EQ(research.size(), 79u);
  EXPECT_EQ(Field(research[0], "state"), "2") << "research starts over";
  auto factories = Entries(r, "LstFactoryInfo");
  ASSERT_EQ(factories.size(), 6u);
  EXPECT_EQ(Field(factories[1], "state"), "3") << "a built factory stays built";
  EXPECT_EQ(Field(factories[2], "state"), "1");
  EXPECT_FALSE(files::Exists(Data() + savefile::CellFile(1))) << "its floor starts empty";
  // The first floor is the built-in one again.
  auto floor = Entries(r, "LstClsCellInfo");
  ASSERT_EQ(floor.size(), size_t(Factory::kBuiltInLines));
  for (int k = 0; k < Factory::kBuiltInLines; ++k)
    EXPECT_EQ(Field(floor[size_t(k)], "CellKind"),
              std::to_string(Factory::ParseCellLine(Factory::kBuiltInLayout[k]).CellKind))
        << k;
}

}  // namespace
}  // namespace mk::test
