// The game-info file as the clock writes it, and what the next launch reads back.

#include <gtest/gtest.h>

#include <string>

#include "game/state/ClsData.h"
#include "game/progress/ClsGameInfo.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

std::string Zeros(size_t n) { return std::string(n, '0'); }

struct WriteCase {
  const char* what;
  const char* money;
  const char* gold;
  int factory;
  int marker;
  const char* moneyMax;
  float playTime;
  std::string record;  // the 176 characters expected on disk
  // Read back by the next launch (from the record cut to `readLength` characters).
  size_t readLength;
  const char* moneyBack;
  int factoryBack;
  int markerBack;
  float playTimeBack;
};

class GameInfoWriteTest : public GameFixture, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(GameInfoWriteTest, WritesTheRecordAndTheNextLaunchReadsIt) {
  const WriteCase& c = GetParam();
  Launch();
  ClsData::G_Money = Decimal::Parse(c.money);
  ClsData::G_Gold = Decimal::Parse(c.gold);
  ClsData::G_CurrFactoryIdx = c.factory;
  ClsData::G_RndMaxIdx = c.marker;
  ClsData::G_MoneyMax = Decimal::Parse(c.moneyMax);
  ClsData::G_GameTotPlayTime = c.playTime;
  ClsGameInfo::main->FileGameInfoSave();
  EXPECT_GE(ClsData::G_CurrFactoryIdx, 0) << "a negative factory is corrected in the state too";

  const std::string path = DataDir() + savefile::kGameInfo;
  auto lines = SaveFile::Read(path);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ(lines->at(0), c.record);

  if (c.readLength < c.record.size()) SaveFile::Write(path, {lines->at(0).substr(0, c.readLength)});
  game.reset();
  runtime.reset();
  Launch();
  EXPECT_EQ(ClsData::G_Money, Decimal::Parse(c.moneyBack));
  EXPECT_EQ(ClsData::G_Gold, Decimal::Parse(c.gold));
  EXPECT_EQ(ClsData::G_CurrFactoryIdx, c.factoryBack);
  EXPECT_EQ(ClsData::G_RndMaxIdx, c.markerBack);
  EXPECT_EQ(ClsData::G_MoneyMax, Decimal::Parse(c.moneyMax).Round(0));
  EXPECT_EQ(ClsData::G_GameTotPlayTime, c.playTimeBack);
  EXPECT_FALSE(files::Exists(DataDir() + "/ErrorLog.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameInfoWriteTest,
    ::testing::Values(
        WriteCase{"whole_record", "100000", "0", 2, 79, "250000", 3600.4f,
                  Zeros(44) + "100000" + Zeros(50) + "02" + "0079" + Zeros(44) + "250000" + Zeros(16) + "3600", 176,
                  "100000", 2, 79, 3600},
        WriteCase{"fractions_of_money_do_not_survive", "1234.5", "7", 0, 0, "1234.5", 0,
                  Zeros(46) + "1235" + Zeros(49) + "7" + "00" + "0000" + Zeros(46) + "1235" + Zeros(20), 176, "1235",
                  0, 0, 0},
        WriteCase{"negative_factory_is_written_as_0", "5", "0", -1, 3, "5", 59.5f,
                  Zeros(49) + "5" + Zeros(50) + "00" + "0003" + Zeros(49) + "5" + Zeros(18) + "60", 176, "5", 0, 3,
                  60},
        // After a restart the marker is -1: "none", as 0 is; a minus sign would shift the fields after it.
        WriteCase{"marker_after_a_restart", "100000", "0", 0, -1, "100000", 10,
                  Zeros(44) + "100000" + Zeros(50) + "00" + "0000" + Zeros(44) + "100000" + Zeros(18) + "10", 176,
                  "100000", 0, 0, 10},
        WriteCase{"older_record_without_play_time", "42", "1", 4, 79, "99", 77,
                  Zeros(48) + "42" + Zeros(49) + "1" + "04" + "0079" + Zeros(48) + "99" + Zeros(18) + "77", 156, "42",
                  4, 79, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// A file that cannot be written: one error line, the state as it was, the game goes on.
struct FailCase {
  const char* what;
  const char* file;
  void (ClsGameInfo::*write)();
  const char* line;
};

class SaveFailureTest : public GameFixture, public ::testing::WithParamInterface<FailCase> {};

TEST_P(SaveFailureTest, IsLoggedAndLeavesTheStateAlone) {
  const FailCase& c = GetParam();
  Launch();
  files::CreateDirectories(DataDir() + c.file);  // a folder where the file should be
  ClsData::G_Money = Decimal(777);
  ClsData::G_CurrFactoryIdx = 1;
  (ClsGameInfo::main->*c.write)();
  EXPECT_EQ(ClsData::G_Money, Decimal(777));
  EXPECT_EQ(ClsData::G_CurrFactoryIdx, 1);
  const std::string log = ReadAll(DataDir() + "/ErrorLog.log");
  EXPECT_NE(log.find(c.line), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveFailureTest,
    ::testing::Values(FailCase{"game_info", savefile::kGameInfo, &ClsGameInfo::FileGameInfoSave,
                               "ClsGInfo::FileGameInfoSave Error="},
                      FailCase{"ad_timers", savefile::kAdTimer, &ClsGameInfo::FileADSave, "ClsGInfo::WriteFileAD error="}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace mk::test
