// The game clock: its time text, the hints, the countdowns, the information texts and the
// one-second, ten-second and one-minute ticks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/catalog/PopupManager.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/progress/ClsGameInfo.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

TEST(ClockTimedisplay, TwoLargestUnitsWithLettersThatIgnoreTheLanguage) {
  // Unit words of another language in the text table must not reach the clock's texts.
  ClsData::G_Lang_S.assign(89, "x");
  ClsData::G_Lang_S[23] = "日", ClsData::G_Lang_S[24] = "時間", ClsData::G_Lang_S[25] = "分", ClsData::G_Lang_S[26] = "秒";
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0, ""},           {0.4f, "0S"},         {59.6f, "60S"},      {61, "1M 1S"},
               {3600, "1H 0M"},   {86399, "23H 59M"},   {86400, "1D 0H"},    {90061, "1D 1H"}};
  for (const auto& c : cases) EXPECT_EQ(ClsGameInfo::Timedisplay(c.seconds), c.text) << c.seconds;
  ClsData::ResetDefaults();
}

// A first floor of empty cells: nothing is made or sold, so money and incomes move only by
// the clock.
class ClockTest : public GameFixture {
 protected:
  void LaunchQuiet(const std::string& language = "en") {
    files::CreateDirectories(DataDir());
    std::vector<std::string> lines;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 10; ++c) lines.push_back(Factory::CellLine(Factory::ClsCell(r * 10 + c, "Cell", r, c, 1), r * 10 + c));
    SaveFile::Write(DataDir() + savefile::CellFile(0), lines);
    Launch(language);
    StartPlaying();
    ASSERT_TRUE(ClsData::G_GameStartFlag);
    ASSERT_EQ(Factory::instance->LstFactoryInfo.size(), 6u);
  }
  // Seconds of play until `done` holds, frame by frame; -1 if not within `limit`.
  double RunUntil(const std::function<bool()>& done, double limit) {
    for (int i = 1; i <= int(limit * 60); ++i) {
      Frames(1);
      if (done()) return i / 60.0;
    }
    return -1;
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  std::string Record(const char* file) {
    auto lines = SaveFile::Read(DataDir() + file);
    return lines && !lines->empty() ? lines->back() : std::string();
  }
  std::string TextOf(const char* name) {
    Node* n = runtime->scene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n && n->Get<Text>() ? n->Get<Text>()->text : std::string("<none>");
  }
  Factory::ClsFactory& F(int idx) { return Factory::instance->LstFactoryInfo.at(size_t(idx)); }
};

TEST_F(ClockTest, HintsByDraw) {
  Launch();
  const auto& lang = ClsData::G_Lang_S;
  const struct {
    int draw;
    int entry;  // -1: no hint
  } cases[] = {{0, 66},  {9, 66},  {10, 64}, {19, 64}, {20, 65}, {29, 65}, {30, 54}, {39, 54},  {40, 10},  {44, 10},
               {50, 1},  {54, 1},  {55, 9},  {59, 9},  {60, -1}, {89, -1}, {100, -1}, {199, -1}};
  for (const auto& c : cases) {
    auto hint = ClsGameInfo::HintText(c.draw);
    if (c.entry < 0) {
      EXPECT_FALSE(hint.has_value()) << c.draw;
    } else {
      ASSERT_TRUE(hint.has_value()) << c.draw;
      EXPECT_EQ(*hint, lang.at(size_t(c.entry))) << c.draw;
    }
  }
  // The free-money amount goes in as plain digits, without grouping.
  const std::string amount = PopupManager::instance->GetADMoney().PlainDigits();
  std::string expected = lang.at(11);
  expected.replace(expected.find("@@@"), 3, amount);
  for (int draw : {45, 49}) EXPECT_EQ(ClsGameInfo::HintText(draw), expected) << draw;
  EXPECT_EQ(expected.find(','), std::string::npos);
  for (int draw : {90, 99}) EXPECT_EQ(ClsGameInfo::HintText(draw), Factory::instance->FMsg()) << draw;
}

TEST_F(ClockTest, TenSecondTickWritesGameInfoAndAdTimersEveryTenSeconds) {
  LaunchQuiet();
  ClsData::G_Money = Decimal(250000);
  ASSERT_EQ(ClsData::G_MoneyMax, Decimal(100000));
  const std::string gameInfo = DataDir() + savefile::kGameInfo;
  const double first = RunUntil([&] { return files::Exists(gameInfo); }, 11);
  EXPECT_GT(first, 9.9);
  EXPECT_LT(first, 10.5);
  EXPECT_TRUE(files::Exists(DataDir() + savefile::kAdTimer)) << "written in the same tick";
  EXPECT_EQ(ClsData::G_MoneyMax, Decimal(250000)) << "the highest money follows the money";

  const std::string record = Record(savefile::kGameInfo);
  ASSERT_EQ(record.size(), 176u);
  EXPECT_EQ(CutDecimal(record, 106, 50), Decimal(250000));
  const float played = CutFloat(record, 156, 20);
  EXPECT_GE(played, 9);
  EXPECT_LE(played, 10);
  const std::string ad = Record(savefile::kAdTimer);
  ASSERT_EQ(ad.size(), 164u);
  EXPECT_EQ(ad.substr(130, 14), clock.Now().Compact().substr(0, 14));

  // Not again before the next ten seconds, then once more.
  Seconds(9);
  EXPECT_EQ(Record(savefile::kGameInfo), record);
  Seconds(1.5);
  EXPECT_EQ(CutFloat(Record(savefile::kGameInfo), 156, 20), played + 10);
}

// What the open factory learns at the minute tick: the idle income collected in that minute,
// raised to a minimum once the next factory is open to build.
struct MinuteCase {
  const char* what;
  int open;
  int testedFactory, testedState;
  long long collected;
  long long recorded;
};

class MinuteTickTest : public ClockTest, public ::testing::WithParamInterface<MinuteCase> {};

TEST_P(MinuteTickTest, RecordsTheMinutesIdleIncome) {
  const MinuteCase& c = GetParam();
  LaunchQuiet();
  ClsData::G_CurrFactoryIdx = c.open;
  F(c.testedFactory).state = c.testedState;
  ClsData::G_IdleIncome = Decimal(std::int64_t{c.collected});
  ClsData::G_IdleIncome2 = Decimal(1234);
  Seconds(59.5);
  EXPECT_EQ(F(c.open).idleIncome, Decimal(0)) << "not before the minute";
  Seconds(1.1);
  EXPECT_EQ(F(c.open).idleIncome, Decimal(std::int64_t{c.recorded}));
  EXPECT_EQ(F(c.open).idleIncome2, Decimal(1234));
  EXPECT_EQ(ClsData::G_IdleIncome, Decimal(0)) << "the next minute collects from 0";
  EXPECT_EQ(ClsData::G_IdleIncome2, Decimal(0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinuteTickTest,
    ::testing::Values(MinuteCase{"next_locked_no_sales", 0, 1, 0, 0, 0},
                      MinuteCase{"next_open_to_build", 0, 1, 1, 0, 6000},
                      MinuteCase{"next_built_and_more_collected", 0, 1, 3, 7000, 7000},
                      MinuteCase{"next_locked_keeps_what_was_collected", 0, 1, 0, 2500, 2500},
                      MinuteCase{"factory_three_needs_factory_four", 3, 4, 2, 100, 2800000},
                      MinuteCase{"factory_four_has_no_minimum", 4, 5, 3, 0, 0},
                      MinuteCase{"the_complex_tests_itself", 5, 5, 3, 0, 10000000}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ClockTest, FactoriesThatAreNotOpenEarnEveryMinute) {
  LaunchQuiet();
  F(1).state = 3;
  F(0).idleIncome = Decimal(1000);
  F(1).idleIncome = Decimal(5000);
  const Decimal start = ClsData::G_Money;
  Seconds(60.6);
  EXPECT_EQ(ClsData::G_Money, start + Decimal(5000));
  EXPECT_EQ(F(0).idleIncome, Decimal(6000)) << "the open factory records its minimum instead";
  Seconds(60);
  EXPECT_EQ(ClsData::G_Money, start + Decimal(10000));
}

// The countdown clock during play: which countdowns run, and that none goes below 0.
TEST_F(ClockTest, CountdownsRunWhileTheirSlotIsInUse) {
  LaunchQuiet();
  using D = ClsData;
  struct Case {
    const char* what;
    float* rest;
    float start;
    int* slot;  // the entry that must be above 0 for it to run; null: always runs
    int slotValue;
    float after;  // after ten seconds of play
  };
  const Case cases[] = {
      {"double income", &D::G_DoubleAD01TimeRest, 100, nullptr, 0, 90},
      {"double speed", &D::G_DoubleAD02TimeRest, 100, nullptr, 0, 90},
      {"double waits", &D::G_DoubleAD01WaitTimeRest, 100, nullptr, 0, 90},
      {"free money wait stops at 0", &D::G_AD01WaitTimeRest, 3, nullptr, 0, 0},
      {"research slot in use", &D::G_RND02TimeRest, 500, &D::G_RND02ItemIdx, 7, 490},
      {"its boost wait", &D::G_RNDAD02WaitTimeRest, 500, &D::G_RND02ItemIdx, 7, 490},
      {"empty research slot", &D::G_RND01TimeRest, 500, &D::G_RND01ItemIdx, 0, 500},
      {"empty research slot 3", &D::G_RNDAD03WaitTimeRest, 500, &D::G_RND03ItemIdx, 0, 500},
      {"no construction", &D::G_FactoryAD01WaitTimeRest, 500, &D::G_Factory01FIdx, 0, 500},
  };
  for (const Case& c : cases) {
    *c.rest = c.start;
    if (c.slot) *c.slot = c.slotValue;
  }
  Seconds(10);
  for (const Case& c : cases) EXPECT_NEAR(*c.rest, c.after, 0.5) << c.what;
}

TEST_F(ClockTest, ConstructionCountsDownWhileAFactoryIsBeingBuilt) {
  LaunchQuiet();
  ClsData::G_Factory01FIdx = 1;
  ClsData::G_Factory01TimeRest = 3000;
  ClsData::G_FactoryAD01WaitTimeRest = 300;
  Seconds(10);
  EXPECT_NEAR(ClsData::G_Factory01TimeRest, 2990, 0.5);
  EXPECT_NEAR(ClsData::G_FactoryAD01WaitTimeRest, 290, 0.5);
}

TEST_F(ClockTest, PlayClocksAndCommonPopupTime) {
  LaunchQuiet();
  const float total = ClsData::G_GameTotPlayTime;
  ClsData::G_CommonPopupTime = 0.1f;
  Seconds(5.5);
  EXPECT_GE(ClsData::G_GameTotPlayTime - total, 5);
  EXPECT_LE(ClsData::G_GameTotPlayTime - total, 6);
  EXPECT_EQ(ClsData::G_GameCurrPlayTime, ClsData::G_GameTotPlayTime - total);
  EXPECT_EQ(F(0).playTime, ClsData::G_GameCurrPlayTime) << "the open factory's play time";
  EXPECT_EQ(F(1).playTime, 0);
  // Counted down once, past 0, and left there.
  EXPECT_LT(ClsData::G_CommonPopupTime, 0);
  EXPECT_GT(ClsData::G_CommonPopupTime, -0.25);
}

// The information texts in two languages; the values are chosen so that the seconds that pass
// while the test runs do not change them.
struct TextCase {
  const char* language;
  const char* total;         // entry 80, a space, the time
  const char* factoryTime;   // entry 81 directly followed by the time
};

class InfoTextTest : public ClockTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(InfoTextTest, ShowsTheState) {
  LaunchQuiet(GetParam().language);
  using D = ClsData;
  D::G_Money = Decimal::Parse("1234567.5");
  D::G_GameTotPlayTime = 90000;
  D::G_GameCurrPlayTime = 10800;
  D::G_IdleIncomeRate = Decimal::Parse("0.05");
  D::G_ItemSaleRate = Decimal::Parse("1.25");
  D::G_UserID = "Kim";
  F(0).playTime = 7200;
  F(0).idleIncome = Decimal(6000);
  F(0).idleIncome2 = Decimal(1234);
  D::G_DoubleAD01TimeRest = 5400;
  D::G_DoubleAD02TimeRest = 0;
  D::G_AD01WaitTimeRest = 330.2f;
  Seconds(0.5);
  EXPECT_EQ(TextOf("TxtMoney"), "1,234,568");
  EXPECT_EQ(TextOf("TxtIdleMoney"), "6,000/M");
  EXPECT_EQ(TextOf("TxtIdleMoneyTop"), "6,000/M") << "the top bar shows the same rate";
  EXPECT_EQ(TextOf("TxtIdleMoney2"), "1,234/M");
  EXPECT_EQ(TextOf("TxtFactoryName"), F(0).name + " 2H 0M");
  EXPECT_EQ(TextOf("TxtUserID"), "Kim");
  EXPECT_EQ(TextOf("TxtTotPlayTime"), GetParam().total);
  EXPECT_EQ(TextOf("TxtCurrPlayTime"), "3H 0M");
  EXPECT_EQ(TextOf("TxtFactoryPlayTime"), GetParam().factoryTime);
  EXPECT_EQ(TextOf("TxtLevelUP1"), "5%");
  EXPECT_EQ(TextOf("TxtLevelUP2"), "125%");
  // The boost texts and the free-money boost's fill bar.
  EXPECT_EQ(TextOf("Txt0202DoubleTime"), "1H 29M");
  EXPECT_EQ(TextOf("TxDRest2"), "1H 29M");
  EXPECT_EQ(TextOf("Txt0202DoubleSpeedTime"), "");
  EXPECT_EQ(TextOf("AdBoosterTime"), "5M 30S");
  EXPECT_EQ(TextOf("AdBoosterTimeMenu"), "5M 30S");
  Node* bar = runtime->scene().Find("AdBoosterObjSub");
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->Get<Image>()->fillAmount, 329.8f / 600, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Languages, InfoTextTest,
                         ::testing::Values(TextCase{"en", "Total game time 1D 1H", "Factory uptime2H 0M"},
                                           TextCase{"ja", "総プレイ時間 1D 1H", "工場稼働時間2H 0M"}),
                         [](const auto& info) { return std::string(info.param.language); });

// The material counters of the selected assembler, also when it is the top-left cell.
TEST_F(ClockTest, MaterialCountersOfTheSelectedAssembler) {
  // The drill (88) is made of items 82, 83 and 84.
  const int product = 88, m[3] = {82, 83, 84};
  files::CreateDirectories(DataDir());
  std::vector<std::string> lines;
  for (int k = 0; k < 80; ++k) {
    Factory::ClsCell c(k, "Cell", k / 10, k % 10, 1);
    if (k == 0) {
      c.CellKind = 6;
      c.OutPutitem = product;
      c.Sitem01 = m[0], c.Sitem01Count = 7;  // the second material is missing
      c.Sitem02 = m[2], c.Sitem02Count = 2;
    }
    lines.push_back(Factory::CellLine(c, k));
  }
  SaveFile::Write(DataDir() + savefile::CellFile(0), lines);
  Launch();
  Scene& scene = runtime->scene();
  for (const char* name : {"CellSub1Qty", "CellSub2Qty", "CellSub3Qty"}) {
    Node* n = scene.Find(name);
    if (!n) n = scene.canvas().AddChild(name);
    n->GetOrAdd<Text>().text = "old";
  }
  ClsGameInfo::main->FindWidgets();
  StartPlaying();
  ClsData::G_CurrCellIdx = 0;
  Seconds(1.5);
  EXPECT_EQ(TextOf("CellSub1Qty"), "7");
  EXPECT_EQ(TextOf("CellSub2Qty"), "");
  EXPECT_EQ(TextOf("CellSub3Qty"), "2");
}

}  // namespace
}  // namespace mk::test
