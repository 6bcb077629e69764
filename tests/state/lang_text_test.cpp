#include "game/state/LangText.h"

#include <gtest/gtest.h>

#include <string>

#include "game/state/ClsData.h"

namespace mk {
namespace {

TEST(LangTextTest, AnEntryOutsideTheTableIsEmpty) {
  const auto saved = ClsData::G_Lang_S;
  ClsData::G_Lang_S = {"zero", "one"};
  EXPECT_EQ(Lang(0), "zero");
  EXPECT_EQ(Lang(1), "one");
  EXPECT_EQ(Lang(2), "");
  EXPECT_EQ(Lang(-1), "");
  ClsData::G_Lang_S.clear();  // before the tables are loaded
  EXPECT_EQ(Lang(0), "");
  ClsData::G_Lang_S = saved;
}

TEST(LangTextTest, ReplaceAllFillsEveryPlaceholderOnce) {
  const struct {
    std::string text, what, with, expected;
  } cases[] = {
      {"@@@ to ###", "@@@", "Drill", "Drill to ###"},
      {"@@@ and @@@", "@@@", "7", "7 and 7"},
      {"@@@", "@@@", "x@@@y", "x@@@y"},  // what it puts in is not read again
      {"no placeholder", "@@@", "7", "no placeholder"},
      {"", "@@@", "7", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.with);
    EXPECT_EQ(ReplaceAll(c.text, c.what, c.with), c.expected);
  }
}

}  // namespace
}  // namespace mk
