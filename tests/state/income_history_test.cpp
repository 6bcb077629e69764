#include "game/state/IncomeHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/ClsData.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

class IncomeHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClsData::ResetDefaults();
    ClsData::G_EncryptFlag = true;
    ClsData::G_RootPAthpersistentDataPath = dir.path();
    SaveFile::StartLaunch(dir.path());
    IncomeHistory::Clear();
  }
  void TearDown() override {
    IncomeHistory::Clear();
    ClsData::ResetDefaults();
  }
  std::vector<std::string> Points(int factory) {
    std::vector<std::string> out;
    for (const Decimal& d : IncomeHistory::points.at(size_t(factory))) out.push_back(d.FormatN0());
    return out;
  }
  TempDir dir;
};

TEST_F(IncomeHistoryTest, MinutesComeBackFromTheFileInOrder) {
  IncomeHistory::RecordMinute({Decimal(280), Decimal(0), Decimal(5)});
  IncomeHistory::RecordMinute({Decimal(360), Decimal(7)});
  IncomeHistory::Clear();
  IncomeHistory::Load();
  EXPECT_EQ(Points(0), (std::vector<std::string>{"280", "360"}));
  EXPECT_EQ(Points(1), (std::vector<std::string>{"0", "7"}));
  EXPECT_EQ(Points(2), (std::vector<std::string>{"5"}));
  EXPECT_TRUE(Points(3).empty());
  // Deciphered by the shared reader: one fixed-width line per point.
  auto lines = SaveFile::Read(IncomeHistory::Path());
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 5u);
  EXPECT_EQ((*lines)[0], "000000" + std::string(26, '0') + "280");
}

TEST_F(IncomeHistoryTest, NoFileIsAnEmptyHistory) {
  IncomeHistory::points[0].push_back(Decimal(9));
  IncomeHistory::Load();
  for (int f = 0; f < IncomeHistory::kFactories; ++f) EXPECT_TRUE(Points(f).empty()) << f;
  EXPECT_FALSE(files::Exists(dir.path() + "/ErrorLog.log"));
}

TEST_F(IncomeHistoryTest, ADamagedLineCostsOnlyItsPoint) {
  const std::string pad(26, '0');
  const struct {
    const char* what;
    std::string line;
  } bad[] = {
      {"factory beyond the six", "060000" + pad + "100"},
      {"income not a number", "000002" + pad + "1x0"},
      {"too short", "00000"},
      {"second point 0", "000000" + pad + "999"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    SaveFile::StartLaunch(dir.path());
    SaveFile::Write(IncomeHistory::Path(),
                    {"000000" + pad + "100", "000001" + pad + "200", b.line, "000003" + pad + "400"});
    IncomeHistory::Load();
    EXPECT_EQ(Points(0), (std::vector<std::string>{"100", "200", "400"}));
  }
}

TEST_F(IncomeHistoryTest, KeepsADayPerFactoryAndAnHourOfSales) {
  // A day and five minutes of points and seventy minutes of sales, as an older build could
  // have left them; the next minute trims both.
  for (int i = 0; i < int(IncomeHistory::kMaxPoints) + 5; ++i) IncomeHistory::points[0].push_back(Decimal(i));
  for (int m = 0; m < 70; ++m) {
    IncomeHistory::sales.emplace_back();
    IncomeHistory::NoteSale(m % 2 ? 88 : 57, Decimal(200), -1);
    IncomeHistory::NoteSale(57, Decimal(200), -1);
  }
  IncomeHistory::RecordMinute({Decimal(1)});
  EXPECT_EQ(IncomeHistory::points[0].size(), IncomeHistory::kMaxPoints);
  EXPECT_EQ(IncomeHistory::points[0].front().FormatN0(), "6") << "the oldest minutes went first";
  EXPECT_EQ(IncomeHistory::points[0].back().FormatN0(), "1");
  // The 60 newest full minutes count (30 of them sold an 88), the one just begun is empty.
  const auto sold = IncomeHistory::SoldLastHour();
  ASSERT_EQ(sold.size(), 2u);
  EXPECT_EQ(sold[0], (std::pair<int, long long>{57, 90}));
  EXPECT_EQ(sold[1], (std::pair<int, long long>{88, 30}));
}

}  // namespace
}  // namespace mk::test
