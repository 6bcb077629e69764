// Idle income: what a sale adds to the running minute, and what a time away pays.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/catalog/PopupManager.h"
#include "game/ui/Screen.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// Plays on a new game's floor with all six factories listed, so a test can give any of them an
// idle income directly.
class IdleIncome : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    StartPlaying();
    f = Factory::instance;
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->LstFactoryInfo.size(), 6u);
  }
  Node& Popup() { return *runtime->scene().canvas().FindChild("imgPopupCom02"); }
  std::string PopupText() { return runtime->scene().canvas().FindChild("txtPopupCom02")->Get<Text>()->text; }

  Factory* f = nullptr;
};

// A fifth of 100 is 20, and the rate of 0.05 raises it to 21. The second counter takes the full
// price, untouched by fifth or rate.
TEST_F(IdleIncome, SaleAddsAFifthRaisedByTheRateAndThePlainPrice) {
  ClsData::G_IdleIncome = 0;
  ClsData::G_IdleIncome2 = 0;
  ClsData::G_IdleIncomeRate = Decimal::Parse("0.05");
  f->CalIdleInCome(Decimal(100));
  EXPECT_EQ(ClsData::G_IdleIncome, Decimal(21));
  EXPECT_EQ(ClsData::G_IdleIncome2, Decimal(100));
}

struct AwayCase {
  const char* what;
  float seconds;
  std::vector<int> perMinute;  // idle income of factories 0, 1, ...
  std::int64_t paid;
};

// Whole minutes times the sum of all factories: 3600 s is 60 minutes, times 1000 + 5000 gives
// 360,000. Less than two minutes pays nothing, so 119 s earns 0 and 179 s counts as 2. Ten days
// are cut to five, 7200 minutes. Negative and NaN times pay nothing.
TEST_F(IdleIncome, TimeAwayPaysWholeMinutesOfEveryFactoryUpToFiveDays) {
  const AwayCase cases[] = {
      {"119 s", 119, {1000}, 0},
      {"120 s", 120, {1000}, 2000},
      {"179 s", 179, {1000}, 2000},
      {"an hour, two factories", 3600, {1000, 5000}, 360000},
      {"ten days", 864000, {1}, 7200},
      {"nothing learned", 3600, {0, 0, 0}, 0},
      {"clock set back", -5000, {1000}, 0},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), {1000}, 0},
  };
  for (const AwayCase& c : cases) {
    SCOPED_TRACE(c.what);
    PopupManager::instance->CommonPopup01Close();
    // Rows name only the first factories, so the rest must be zeroed or a row would inherit income
    // from the one before.
    for (Factory::ClsFactory& fac : f->LstFactoryInfo) fac.idleIncome = 0;
    for (size_t i = 0; i < c.perMinute.size(); ++i) f->LstFactoryInfo[i].idleIncome = c.perMinute[i];
    ClsData::G_Money = 1000;
    // The old amount must be overwritten even when nothing is paid.
    ClsData::G_GetIdleMoney = 999;  // from an earlier time away
    f->CalGameStartidleIncome(c.seconds);
    EXPECT_EQ(ClsData::G_GetIdleMoney, Decimal(c.paid));
    EXPECT_EQ(ClsData::G_Money, Decimal(1000 + c.paid));
    if (c.paid == 0) {
      EXPECT_EQ(Popup().position, screen::kPopupClosed) << "no notice";
    } else {
      EXPECT_EQ(Popup().position, screen::kPopupAt);
      EXPECT_EQ(ClsData::G_CommonPopupTime, 300.f);
    }
  }
}

// The amount is written with thousands separators: 60 minutes at 6000 a minute.
TEST_F(IdleIncome, NoticeNamesTheAmountInTheLanguage) {
  f->LstFactoryInfo[0].idleIncome = 1000;
  f->LstFactoryInfo[1].idleIncome = 5000;
  f->CalGameStartidleIncome(3600);
  EXPECT_EQ(PopupText(), "During the break, Your income increased by 360,000.");
}

}  // namespace
}  // namespace mk::test
