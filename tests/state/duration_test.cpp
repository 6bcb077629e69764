#include "game/state/Duration.h"

#include <gtest/gtest.h>

namespace mk {
namespace {

TEST(DurationTest, TwoLargestUnits) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, ""},           {0.4, "0S"},         {59.6, "60S"},       {61, "1M 1S"},   {1800, "30M 0S"},
      {3600, "1H 0M"},   {86399, "23H 59M"}, {86400, "1D 0H"},    {90061, "1D 1H"}, {-5, ""},
      {2345.6, "39M 6S"}, {432000, "5D 0H"},
  };
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
}

TEST(DurationTest, UnitWordsFollowTheGivenUnits) {
  const DurationUnits ko{"일", "시간", "분", "초"};
  EXPECT_EQ(DurationText(90061, ko), "1일 1시간");
  EXPECT_EQ(DurationText(125, ko), "2분 5초");
}

}  // namespace
}  // namespace mk
