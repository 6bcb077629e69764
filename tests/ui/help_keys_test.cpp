#include <gtest/gtest.h>

#include <string>

#include "game/state/FeatureTexts.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

struct KeysCase {
  const char* device;
  int language;
};

class HelpKeysTest : public GameFixture, public ::testing::WithParamInterface<KeysCase> {};

// The first game opens the help pages: their first page ends with the desktop keys, in the
// game's language, inside the page.
TEST_P(HelpKeysTest, TheFirstHelpPageListsTheKeysInTheGamesLanguage) {
  Launch(GetParam().device);
  Tap("ClsBtnClick.PanStartClick");
  ASSERT_EQ(ClsData::G_LevelMode, 601);
  Node* body = runtime->scene().FindActive("TxtHtP01Keys");
  Node* title = runtime->scene().FindActive("TxtHtP01KeysTitle");
  Node* view = runtime->scene().FindActive("Pan0202InfoSub4View");
  ASSERT_TRUE(body && title && view);
  EXPECT_EQ(body->Get<Text>()->text, lang::ExtraText(lang::Extra::KeysBody, GetParam().language));
  EXPECT_EQ(title->Get<Text>()->text, lang::ExtraText(lang::Extra::KeysTitle, GetParam().language));
  auto top = [](Node* n) { return n->WorldPosition().y + n->size.y / 2; };
  auto bottom = [](Node* n) { return n->WorldPosition().y - n->size.y / 2; };
  EXPECT_LE(top(body), bottom(title));
  EXPECT_GE(bottom(body), bottom(view));
  // Under the last of the page's other cards, not over it.
  Node* last = runtime->scene().FindActive("TxtHtP0111Card");
  ASSERT_NE(last, nullptr);
  EXPECT_LE(top(title), bottom(last));
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpKeysTest,
                         ::testing::Values(KeysCase{"en", 0}, KeysCase{"ko", 1}, KeysCase{"ja", 2}, KeysCase{"zh", 3}));

}  // namespace
}  // namespace mk::test
