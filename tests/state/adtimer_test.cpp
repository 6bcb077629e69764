// The ad-timer file: the record the clock writes, and what the start button does with it
// (the countdowns lose the time the game was closed, the idle income of that time is paid).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/progress/ClsGameInfo.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "game/ui/ClsBtnClick.h"
#include "platform/files.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

using D = ClsData;

// The values of one ad-timer record, in file order.
struct Timers {
  float ad01 = 0, factoryAd = 0, factory = 0;
  int factoryIdx = 0;
  float rndAd[3] = {0, 0, 0}, rnd[3] = {0, 0, 0};
  int rndItem[3] = {0, 0, 0};
  float doubleWait1 = 0, double1 = 0;
  const char* written = "20240101100000";
  float doubleWait2 = 0, double2 = 0;
};

std::string AdRecord(const Timers& t, bool withDoubleSpeed = true) {
  std::string r = FmtFloat(t.ad01, 10) + FmtFloat(t.factoryAd, 10) + FmtFloat(t.factory, 10) + FmtInt(t.factoryIdx, 4) + "0";
  for (int i = 0; i < 3; ++i) r += FmtFloat(t.rndAd[i], 10) + FmtFloat(t.rnd[i], 10) + FmtInt(t.rndItem[i], 4) + "0";
  r += FmtFloat(t.doubleWait1, 10) + FmtFloat(t.double1, 10) + t.written;
  if (withDoubleSpeed) r += FmtFloat(t.doubleWait2, 10) + FmtFloat(t.double2, 10);
  return r;
}

LocalDateTime At(const char* text) { return *LocalDateTime::Parse(text); }

class AdTimerTest : public GameFixture {
 protected:
  void WriteAdTimers(const std::vector<std::string>& lines) {
    files::CreateDirectories(DataDir());
    SaveFile::Write(DataDir() + savefile::kAdTimer, lines);
  }
  // Six factories as a new game has them, the first built and earning 1,000 a minute.
  void WriteFactoryList() {
    const int size[6][2] = {{8, 10}, {14, 11}, {15, 16}, {14, 25}, {15, 33}, {20, 33}};
    const std::int64_t price[6] = {0, 1000000, 20000000, 150000000, 2000000000, 20000000000};
    const float time[6] = {0, 3600, 7200, 25200, 54000, 86400};
    std::vector<std::string> lines;
    for (int i = 0; i < 6; ++i)
      lines.push_back(FmtInt(i, 5) + FmtInt(size[i][0], 5) + FmtInt(size[i][1], 5) + FmtInt(i == 0 ? 3 : 0, 5) +
                      FmtFloat(time[i], 10) + FmtFloat(time[i], 10) + FmtDecimal(Decimal(price[i]), 30) +
                      FmtDecimal(Decimal(i == 0 ? 1000 : 0), 30) + FmtDecimal(Decimal(0), 30) + FmtFloat(0, 10) +
                      FmtInt(0, 5) + FmtInt(0, 5));
    files::CreateDirectories(DataDir());
    SaveFile::Write(DataDir() + savefile::kFactoryList, lines);
  }
  std::string ErrorLog() { return ReadAll(DataDir() + "/ErrorLog.log"); }
};

TEST_F(AdTimerTest, WriterLaysOutTheRecordAndNeverWritesANegativeCountdown) {
  Launch();
  D::G_AD01WaitTimeRest = 599.5f;
  D::G_FactoryAD01WaitTimeRest = 0;
  D::G_Factory01TimeRest = 3600;
  D::G_Factory01FIdx = 2;
  D::G_RNDAD01WaitTimeRest = -3;
  D::G_RND01TimeRest = 1234.4f;
  D::G_RND01ItemIdx = 82;
  D::G_RNDAD02WaitTimeRest = 600;
  D::G_RND02TimeRest = 0;
  D::G_RND02ItemIdx = -1;  // "none" as well
  D::G_RNDAD03WaitTimeRest = 10;
  D::G_RND03TimeRest = 20;
  D::G_RND03ItemIdx = 150;
  D::G_DoubleAD01WaitTimeRest = 0;
  D::G_DoubleAD01TimeRest = 10800;
  D::G_DoubleAD02WaitTimeRest = 1;
  D::G_DoubleAD02TimeRest = 7200;
  clock.Set(At("2024-01-01 09:05:07"));
  ClsGameInfo::main->FileADSave();
  auto lines = SaveFile::Read(DataDir() + savefile::kAdTimer);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ(lines->at(0),
            "0000000600" "0000000000" "0000003600" "0002" "0"
            "0000000000" "0000001234" "0082" "0"
            "0000000600" "0000000000" "0000" "0"
            "0000000010" "0000000020" "0150" "0"
            "0000000000" "0000010800" "20240101090507" "0000000001" "0000007200");
}

// Read at the moment it was written: every field lands where the layout puts it.
TEST_F(AdTimerTest, ReaderTakesEveryFieldFromItsPosition) {
  Timers t;
  t.ad01 = 1, t.factoryAd = 2, t.factory = 3, t.factoryIdx = 4;
  for (int i = 0; i < 3; ++i) t.rndAd[i] = float(10 + i), t.rnd[i] = float(20 + i), t.rndItem[i] = 30 + i;
  t.doubleWait1 = 5, t.double1 = 6, t.doubleWait2 = 7, t.double2 = 8;
  WriteAdTimers({AdRecord(t)});
  Launch();
  clock.Set(At("2024-01-01 10:00:00"));
  ClsBtnClick::main->FileADLoad();
  const std::pair<float*, float> floats[] = {
      {&D::G_AD01WaitTimeRest, 1},        {&D::G_FactoryAD01WaitTimeRest, 2}, {&D::G_Factory01TimeRest, 3},
      {&D::G_RNDAD01WaitTimeRest, 10},    {&D::G_RND01TimeRest, 20},          {&D::G_RNDAD02WaitTimeRest, 11},
      {&D::G_RND02TimeRest, 21},          {&D::G_RNDAD03WaitTimeRest, 12},    {&D::G_RND03TimeRest, 22},
      {&D::G_DoubleAD01WaitTimeRest, 5},  {&D::G_DoubleAD01TimeRest, 6},      {&D::G_DoubleAD02WaitTimeRest, 7},
      {&D::G_DoubleAD02TimeRest, 8}};
  for (size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(*floats[i].first, floats[i].second) << "countdown " << i;
  EXPECT_EQ(D::G_Factory01FIdx, 4);
  EXPECT_EQ(D::G_RND01ItemIdx, 30);
  EXPECT_EQ(D::G_RND02ItemIdx, 31);
  EXPECT_EQ(D::G_RND03ItemIdx, 32);
  EXPECT_EQ(ErrorLog(), "");
}

// The start button's read of a file written at 2024-01-01 10:00:00.
struct AwayCase {
  const char* what;
  Timers timers;
  bool withDoubleSpeed;
  const char* now;
  std::vector<std::pair<float*, float>> after;
  std::int64_t paid;
};

class AdTimerAwayTest : public AdTimerTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AdTimerAwayTest, TakesTheTimeAwayOffAndPaysForIt) {
  const AwayCase& c = GetParam();
  WriteAdTimers({AdRecord(c.timers, c.withDoubleSpeed)});
  WriteFactoryList();
  clock.Set(At(c.now));
  Launch();
  // As the start button does: the factory list first, which the idle income needs.
  Factory::instance->FactoryStart();
  ASSERT_EQ(Factory::instance->LstFactoryInfo.size(), 6u);
  ClsBtnClick::main->FileADLoad();
  for (size_t i = 0; i < c.after.size(); ++i) EXPECT_NEAR(*c.after[i].first, c.after[i].second, 0.2) << i;
  EXPECT_EQ(D::G_GetIdleMoney, Decimal(c.paid));
  EXPECT_EQ(D::G_Money, Decimal(100000) + Decimal(c.paid));
  EXPECT_EQ(ErrorLog(), "");
}

Timers With(void (*set)(Timers&)) {
  Timers t;
  set(t);
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdTimerAwayTest,
    ::testing::Values(
        AwayCase{"forty_minutes_later",
                 With([](Timers& t) { t.factory = 3600, t.double1 = 100; }),
                 true,
                 "2024-01-01 10:40:00",
                 {{&D::G_Factory01TimeRest, 1200}, {&D::G_DoubleAD01TimeRest, 0}},
                 40000},
        AwayCase{"longer_away_than_a_countdown_ends_it_at_0",
                 With([](Timers& t) { t.ad01 = 100, t.rnd[1] = 600; }),
                 true,
                 "2024-01-01 10:04:10",
                 {{&D::G_AD01WaitTimeRest, 0}, {&D::G_RND02TimeRest, 350}},
                 4000},
        // Slots and construction not in use lose the time away as well.
        AwayCase{"clock_set_back_an_hour_lengthens_all_thirteen",
                 With([](Timers& t) { t.rnd[0] = 50; }),
                 true,
                 "2024-01-01 09:00:00",
                 {{&D::G_AD01WaitTimeRest, 3600},
                  {&D::G_FactoryAD01WaitTimeRest, 3600},
                  {&D::G_Factory01TimeRest, 3600},
                  {&D::G_RNDAD01WaitTimeRest, 3600},
                  {&D::G_RND01TimeRest, 3650},
                  {&D::G_RNDAD02WaitTimeRest, 3600},
                  {&D::G_RND02TimeRest, 3600},
                  {&D::G_RNDAD03WaitTimeRest, 3600},
                  {&D::G_RND03TimeRest, 3600},
                  {&D::G_DoubleAD01WaitTimeRest, 3600},
                  {&D::G_DoubleAD01TimeRest, 3600},
                  {&D::G_DoubleAD02WaitTimeRest, 3600},
                  {&D::G_DoubleAD02TimeRest, 3600}},
                 0},
        AwayCase{"older_record_keeps_the_double_speed_defaults",
                 With([](Timers& t) { t.double1 = 700, t.doubleWait2 = 50, t.double2 = 50; }),
                 false,
                 "2024-01-01 10:01:40",
                 {{&D::G_DoubleAD01TimeRest, 600}, {&D::G_DoubleAD02TimeRest, 500}, {&D::G_DoubleAD02WaitTimeRest, 500}},
                 0},
        AwayCase{"five_days_at_most",
                 With([](Timers& t) { t.rnd[2] = 1e6f; }),
                 true,
                 "2024-01-11 10:00:00",
                 {{&D::G_RND03TimeRest, 1e6f - 864000}},
                 7200000}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AdTimerTest, NewGameStartsWithEveryCountdownAtZero) {
  WriteFactoryList();
  Launch();
  StartPlaying();
  for (float v : {D::G_AD01WaitTimeRest, D::G_FactoryAD01WaitTimeRest, D::G_Factory01TimeRest, D::G_RNDAD01WaitTimeRest,
                  D::G_RND01TimeRest, D::G_RNDAD02WaitTimeRest, D::G_RND02TimeRest, D::G_RNDAD03WaitTimeRest,
                  D::G_RND03TimeRest, D::G_DoubleAD01WaitTimeRest, D::G_DoubleAD01TimeRest, D::G_DoubleAD02WaitTimeRest,
                  D::G_DoubleAD02TimeRest})
    EXPECT_EQ(v, 0);
  for (int v : {D::G_Factory01FIdx, D::G_RND01ItemIdx, D::G_RND02ItemIdx, D::G_RND03ItemIdx}) EXPECT_EQ(v, 0);
  EXPECT_EQ(D::G_GetIdleMoney, Decimal(0));
  EXPECT_EQ(D::G_CommonPopupTime, 0) << "no idle-income notice";
}

// A damaged file: what can be read is kept, a damaged field is as in a new game, and without a
// time of writing nothing is taken off and nothing is paid.
TEST_F(AdTimerTest, DamageCostsOnlyWhatIsDamaged) {
  struct Case {
    const char* what;
    std::string line;
    float factoryAfter;  // G_Factory01TimeRest
    float double1After;  // G_DoubleAD01TimeRest
  };
  Timers t;
  t.factory = 3000, t.double1 = 900;
  std::string badTime = AdRecord(t);
  badTime.replace(130, 14, "2024-1-1 10:00");
  std::string cutShort = AdRecord(t).substr(0, 150);  // long enough to try the double-speed fields
  const Case cases[] = {
      {"does not decipher", "", 0, 0},
      {"time of writing is not a date", badTime, 3000, 900},
      {"cut inside the double-speed fields", cutShort, 0, 0},  // two hours away taken off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files::CreateDirectories(DataDir());
    if (c.line.empty())
      files::WriteAtomic(DataDir() + savefile::kAdTimer, "not a cipher line\n");
    else
      SaveFile::Write(DataDir() + savefile::kAdTimer, {c.line});
    files::WriteAtomic(DataDir() + "/ErrorLog.log", "");
    Launch();
    clock.Set(At("2024-01-01 12:00:00"));
    ClsBtnClick::main->FileADLoad();
    EXPECT_EQ(D::G_Factory01TimeRest, c.factoryAfter);
    EXPECT_EQ(D::G_DoubleAD01TimeRest, c.double1After);
    EXPECT_EQ(D::G_GetIdleMoney, Decimal(0));
    EXPECT_NE(ErrorLog().find("ClsStart::ReadFileAD=/xf7zy0dv7dqx2shtyv4bf.ffsz is damaged: line 1"), std::string::npos)
        << ErrorLog();
    game.reset();
    runtime.reset();
    ClsData::ResetDefaults();
  }
}

}  // namespace
}  // namespace mk::test
