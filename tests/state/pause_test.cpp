// Going to the background, coming back and quitting: what is saved, what the time away takes
// off the countdowns and what it pays.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "platform/writer_thread.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

using D = ClsData;

class PauseTest : public GameFixture {
 protected:
  void Play() {
    Launch();
    StartPlaying();
    ASSERT_TRUE(D::G_GameStartFlag);
    ASSERT_EQ(Factory::instance->LstFactoryInfo.size(), 6u);
  }
  void Background() {
    runtime->Push({InputEvent::Kind::Background, 0, {}, 1});
    Frames(1);
  }
  void Foreground() {
    runtime->Push({InputEvent::Kind::Foreground, 0, {}, 1});
    Frames(1);
  }
  void Away(double seconds) {
    Background();
    clock.Advance(seconds);
    Foreground();
  }
  void Quit() {
    runtime->Push({InputEvent::Kind::Quit, 0, {}, 1});
    Frames(1);
  }
  std::string Path(const std::string& file) const { return DataDir() + file; }
  std::vector<std::string> Lines(const std::string& file) {
    auto l = SaveFile::Read(Path(file));
    return l ? *l : std::vector<std::string>{};
  }
  void Remove(const std::string& file) {
    if (files::Exists(Path(file))) files::Remove(Path(file));
  }
};

// The return: every running countdown loses the time away; the idle income of that time is
// paid (nothing below two minutes, five days at most).
struct ReturnCase {
  const char* what;
  double away;
  std::vector<std::pair<float*, float>> before, after;
  std::int64_t paid;  // factory 0 earns 1,000 a minute, factory 1 500
};

class PauseReturnTest : public PauseTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(PauseReturnTest, TakesTheTimeAwayOffAndPays) {
  const ReturnCase& c = GetParam();
  Play();
  Factory::instance->LstFactoryInfo[0].idleIncome = Decimal(1000);
  Factory::instance->LstFactoryInfo[1].idleIncome = Decimal(500);
  for (auto& [field, value] : c.before) *field = value;
  const Decimal money = D::G_Money;
  Away(c.away);
  for (size_t i = 0; i < c.after.size(); ++i) EXPECT_NEAR(*c.after[i].first, c.after[i].second, 0.2) << i;
  EXPECT_EQ(D::G_GetIdleMoney, Decimal(c.paid));
  EXPECT_EQ(D::G_Money, money + Decimal(c.paid));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseReturnTest,
    ::testing::Values(
        ReturnCase{"half_an_hour_with_two_hours_of_double_income",
                   1800,
                   {{&D::G_DoubleAD01TimeRest, 7200}},
                   {{&D::G_DoubleAD01TimeRest, 5400}},
                   45000},
        ReturnCase{"ninety_seconds_pays_nothing",
                   90,
                   {{&D::G_DoubleAD02TimeRest, 600}, {&D::G_FactoryAD01WaitTimeRest, 100}},
                   {{&D::G_DoubleAD02TimeRest, 510}, {&D::G_FactoryAD01WaitTimeRest, 10}},
                   0},
        ReturnCase{"a_week_pays_five_days_and_ends_every_countdown",
                   7 * 86400.0,
                   {{&D::G_DoubleAD01TimeRest, 7200}, {&D::G_RND01TimeRest, 3000}, {&D::G_Factory01TimeRest, 54000},
                    {&D::G_AD01WaitTimeRest, 600}},
                   {{&D::G_DoubleAD01TimeRest, 0}, {&D::G_RND01TimeRest, 0}, {&D::G_Factory01TimeRest, 0},
                    {&D::G_AD01WaitTimeRest, 0}},
                   7200 * 1500},
        // Research slots are not asked whether they are in use: a stale value still loses the time.
        ReturnCase{"empty_research_slot",
                   100,
                   {{&D::G_RND02TimeRest, 0}, {&D::G_RNDAD02WaitTimeRest, 500}, {&D::G_RNDAD03WaitTimeRest, 50}},
                   {{&D::G_RND02TimeRest, 0}, {&D::G_RNDAD02WaitTimeRest, 400}, {&D::G_RNDAD03WaitTimeRest, 0}},
                   0},
        ReturnCase{"clock_turned_back_lengthens_only_the_running_ones",
                   -3600,
                   {{&D::G_DoubleAD01TimeRest, 100}, {&D::G_AD01WaitTimeRest, 0}, {&D::G_RND03TimeRest, 5}},
                   {{&D::G_DoubleAD01TimeRest, 3700}, {&D::G_AD01WaitTimeRest, 0}, {&D::G_RND03TimeRest, 3605}},
                   0}),
    [](const auto& info) { return std::string(info.param.what); });

// Going to the background saves the game info, the open factory's cells, the factory list and
// the research list; the ad timers wait for the ten-second tick.
TEST_F(PauseTest, GoingToTheBackgroundSavesAllButTheAdTimers) {
  Play();
  for (const std::string& f : {std::string(savefile::kGameInfo), savefile::CellFile(0), std::string(savefile::kFactoryList),
                               std::string(savefile::kResearchList), std::string(savefile::kAdTimer)})
    Remove(f);
  D::G_Money = Decimal(424242);
  Factory::instance->LstFactoryInfo[1].state = 1;
  Background();

  auto info = Lines(savefile::kGameInfo);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(CutDecimal(info[0], 0, 50), Decimal(424242));
  EXPECT_EQ(Lines(savefile::CellFile(0)).size(), size_t(Factory::instance->LstClsCellInfo.size()));
  auto list = Lines(savefile::kFactoryList);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(CutInt(list[1], 15, 5), 1) << "the state of factory 1";
  EXPECT_GE(Lines(savefile::kResearchList).size(), 70u);
  EXPECT_FALSE(files::Exists(Path(savefile::kAdTimer)));
  Foreground();
}

TEST_F(PauseTest, QuittingSavesTheFactoryListCellsGameInfoAndAdTimers) {
  Play();
  for (const std::string& f : {std::string(savefile::kGameInfo), savefile::CellFile(0), std::string(savefile::kFactoryList),
                               std::string(savefile::kAdTimer)})
    Remove(f);
  D::G_Money = Decimal(515151);
  D::G_RND02TimeRest = 4321;
  Factory::instance->LstFactoryInfo[2].state = 1;
  Quit();

  auto info = Lines(savefile::kGameInfo);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(CutDecimal(info[0], 0, 50), Decimal(515151));
  EXPECT_EQ(Lines(savefile::CellFile(0)).size(), size_t(Factory::instance->LstClsCellInfo.size()));
  auto list = Lines(savefile::kFactoryList);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(CutInt(list[2], 15, 5), 1);
  auto ad = Lines(savefile::kAdTimer);
  ASSERT_EQ(ad.size(), 1u);
  EXPECT_NEAR(CutFloat(ad[0], 70, 10), 4321, 1);
  EXPECT_EQ(ad[0].substr(130, 14), clock.Now().Compact());
}

// One writer that fails does not keep the others from saving.
TEST_F(PauseTest, AFailingWriterDoesNotStopTheNext) {
  Play();
  Remove(savefile::CellFile(0));
  Remove(savefile::kGameInfo);
  files::CreateDirectories(Path(savefile::kGameInfo));  // a folder where the file should be
  Background();
  EXPECT_TRUE(files::Exists(Path(savefile::CellFile(0))));
  EXPECT_NE(ReadAll(Path("/ErrorLog.log")).find("ClsGInfo::FileGameInfoSave Error="), std::string::npos);
}

// Before the start button the countdowns are the built-in defaults: a quit then must not
// replace the saved ones.
TEST_F(PauseTest, QuitBeforeTheStartButtonKeepsTheSavedAdTimers) {
  files::CreateDirectories(DataDir());
  const std::string record = "0000000000" "0000000000" "0000000000" "0000" "0"
                             "0000000100" "0000001234" "0082" "0"
                             "0000000000" "0000000000" "0000" "0"
                             "0000000000" "0000000000" "0000" "0"
                             "0000000000" "0000000000" "20261223095000" "0000000000" "0000000000";
  SaveFile::Write(Path(savefile::kAdTimer), {record});
  Launch();
  Quit();
  auto ad = Lines(savefile::kAdTimer);
  ASSERT_EQ(ad.size(), 1u);
  EXPECT_EQ(ad[0], record);
}

// A return before the start button is not play: the clock's first run after the button still
// only takes its time mark.
TEST_F(PauseTest, TimeBeforeTheStartButtonIsNotPlay) {
  Launch();
  Away(60);
  Remove(savefile::kGameInfo);  // the pause saved it
  Frames(20 * 60);
  StartPlaying();
  Frames(30);
  EXPECT_LE(D::G_GameCurrPlayTime, 1);
  EXPECT_FALSE(files::Exists(Path(savefile::kGameInfo))) << "no ten-second tick yet";
}

// With saves on a thread of their own, a pause and a quit return only once what they wrote is
// on disk: the app may be ended right after either. The writer is held busy for a moment.
TEST_F(PauseTest, PauseAndQuitWaitForTheDisk) {
  Play();
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "pause");
    WriterThread writer;
    SaveFile::SetWriter(&writer);
    std::atomic<bool> open{false};
    writer.Post("slow disk", [&] {
      while (!open) std::this_thread::yield();
    });
    std::thread opener([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      open = true;
    });
    files::Remove(Path(savefile::kGameInfo));
    D::G_Money = Decimal(quit ? 4242 : 777);
    if (quit) Quit(); else Background();
    // Read straight from the disk, past the writer: the file must be there already.
    EXPECT_TRUE(files::Exists(Path(savefile::kGameInfo)));
    opener.join();
    SaveFile::SetWriter(nullptr);
    EXPECT_EQ(CutDecimal(Lines(savefile::kGameInfo).at(0), 0, 50), D::G_Money);
    if (!quit) Foreground();
  }
}

}  // namespace
}  // namespace mk::test
