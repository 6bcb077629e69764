// The income history through the game binary: recorded at the minute tick, dumped, kept in
// its own save file and brought back by the next launch.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/state/ClsData.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/decimal.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

std::vector<std::string> Whole(const nlohmann::json& perMinute) {
  std::vector<std::string> out;
  for (const auto& v : perMinute) out.push_back(Decimal::Parse(v.get<std::string>()).FormatN0());
  return out;
}

TEST(IncomeHistoryE2E, TenMinutesGiveTenPointsThatSurviveARelaunch) {
  TempDir dir;
  const std::string d = dir.path();
  std::string first = "tap ClsBtnClick.PanStartClick\nwait 0.5\n"
                      "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\n";
  // A dump right after each minute tick: the factory's income as the tick left it.
  for (int m = 1; m <= 10; ++m) first += "wait 60\ndump " + d + "/m" + std::to_string(m) + ".json\n";
  first += "quit\n";
  std::ofstream(d + "/first.txt") << first;
  std::ofstream(d + "/second.txt") << "tap ClsBtnClick.PanStartClick\nwait 0.5\ndump " << d << "/again.json\nquit\n";
  const std::string common = "--headless --data-dir " + d + " --system-lang en --clock \"2026-12-23 10:00:00\" --script ";
  RunResult r = RunGame(common + d + "/first.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;

  std::vector<std::string> seen;  // the open factory's income after each tick
  for (int m = 1; m <= 10; ++m) {
    auto j = nlohmann::json::parse(ReadAll(d + "/m" + std::to_string(m) + ".json"));
    seen.push_back(Decimal::Parse(j["LstFactoryInfo"][0]["idleIncome"].get<std::string>()).FormatN0());
    EXPECT_EQ(j["IncomeHistory"][0]["PerMinute"].size(), size_t(m)) << "minute " << m;
  }
  auto last = nlohmann::json::parse(ReadAll(d + "/m10.json"));
  EXPECT_EQ(Whole(last["IncomeHistory"][0]["PerMinute"]), seen);
  EXPECT_NE(seen.back(), "0") << "the first floor sells from the start";

  // The file: the same cipher and fixed-width records as the other saves.
  ClsData::G_EncryptFlag = true;
  auto lines = SaveFile::Read(d + "/Data" + savefile::kIncomeHistory);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 60u) << "ten minutes of six factories";
  std::vector<std::string> fromFile;
  for (const std::string& l : *lines)
    if (CutInt(l, 0, 2) == 0) fromFile.push_back(CutDecimal(l, 6, 29).FormatN0());
  EXPECT_EQ(fromFile, seen);

  r = RunGame(common + d + "/second.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto again = nlohmann::json::parse(ReadAll(d + "/again.json"));
  EXPECT_EQ(Whole(again["IncomeHistory"][0]["PerMinute"]), seen);
}

}  // namespace
}  // namespace mk::test
