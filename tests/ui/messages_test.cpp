// The screen's fixed texts in the chosen language, the price setters, and the message bar that
// scrolls one message at a time.

#include <gtest/gtest.h>

#include <string>

#include "game/state/ClsData.h"
#include "game/ui/CellMenus.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsMssage.h"
#include "game/ui/InfoPanel.h"
#include "game/ui/Screen.h"
#include "game/ui/Style.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class MessagesTest : public GameFixture {
 protected:
  void Start(const std::string& lang = "en") {
    Launch(lang);
    ClsBtnClick::main->PanStartClick();
    Frames(2);
  }
  std::string TextOf(const std::string& name) {
    Node* n = runtime->scene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n && n->Get<Text>() ? n->Get<Text>()->text : std::string("<none>");
  }
  Node* Bar() { return runtime->scene().Find("TxtComMsg"); }
  // Runs frames until the bar is free again; false if it never frees.
  bool RunUntilFree(int maxFrames = 60 * 120) {
    for (int i = 0; i < maxFrames && ClsData::G_MsgFlag != 3; ++i) Frames(1);
    return ClsData::G_MsgFlag == 3;
  }
};

TEST_F(MessagesTest, WriteLangPutsTheChosenLanguagesEntriesIntoTheHelpTexts) {
  Start("ko");
  ASSERT_EQ(ClsData::G_LangSelect, 1);
  ASSERT_EQ(ClsData::G_Lang_S.at(0), "공장");
  struct Row {
    const char* widget;
    int entry;
  };
  const Row rows[] = {
      {"TxtHtP01Title", 30}, {"TxtHtP0101", 31}, {"TxtHtP0106", 36}, {"TxtHtP0111", 41},
      {"TxtHtP02Title", 42}, {"TxtHtP0201", 43}, {"TxtHtP0206", 48}, {"TxtHtP03Title", 49},
      {"TxtHtP0301", 50},    {"TxtHtP0305", 54}, {"TxtHtP04Title", 69}, {"TxtHtP0401", 70},
      {"TxtHtP0405", 74},    {"Text02040002", 2}, {"Text02040003", 3},  {"Text020401Desc", 28},
      {"Text020401Title", 29},
  };
  // Written again after something overwrote them: WriteLang is what puts them there.
  for (const Row& r : rows) style::SetText(runtime->scene().Find(r.widget), "stale");
  ClsMssage::instance->WriteLang();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.widget);
    EXPECT_EQ(TextOf(r.widget), ClsData::G_Lang_S.at(size_t(r.entry)));
  }
  // The help panels' own captions come with it.
  EXPECT_EQ(TextOf("ClsInfoClick.Btn0202Info02Click.caption"), ClsData::G_Lang_S.at(15));
  EXPECT_EQ(TextOf("ClsInfoClick.Btn0202InfoSub202Click.caption"), "자전거");
}

TEST_F(MessagesTest, PriceSettersWriteTheirWidgets) {
  Start();
  ClsMssage::instance->Text020401PriceSet("12,300");
  ClsMssage::instance->Text02040003PriceSet("2,100");
  EXPECT_EQ(TextOf("Text020401Price"), "12,300");
  EXPECT_EQ(TextOf("Text02040003Price"), "2,100");
}

TEST_F(MessagesTest, TheBarMovesEightUnitsPerStepAndCharactersTakeMoreStepsInSlowerLanguages) {
  Start();
  struct Case {
    int lang;
    std::string msg;
    int chars;
    int stepsPerChar;
  };
  const Case cases[] = {
      {0, "ABCDEFGHIJ", 10, 5},
      {1, "가나다라마", 5, 9},
      {2, "工場です", 4, 9},
      {3, "工厂", 2, 13},
      {7, "abc", 3, 9},  // a damaged language number takes the middle speed
      {0, "", 0, 5},     // an empty message makes one step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    ClsData::G_LangSelect = c.lang;
    ClsMssage::instance->ReveiveMsg(1, c.msg);
    EXPECT_EQ(ClsData::G_MsgFlag, 2);
    EXPECT_EQ(Bar()->Get<Text>()->text, c.msg);
    EXPECT_TRUE(runtime->scene().Find("ComMsgBar")->active);
    ASSERT_TRUE(RunUntilFree());
    const int steps = c.chars * c.stepsPerChar + 1;
    EXPECT_FLOAT_EQ(Bar()->position.x, 1050.f - 8.f * float(steps));
    EXPECT_EQ(Bar()->Get<Text>()->text, "");
    EXPECT_FALSE(runtime->scene().Find("ComMsgBar")->active);
  }
}

TEST_F(MessagesTest, AMessageSentWhileAnotherScrollsIsDropped) {
  Start();
  ClsData::G_LangSelect = 0;
  ClsMssage::instance->ReveiveMsg(1, "first");
  Frames(10);
  const float x = Bar()->position.x;
  ClsMssage::instance->ReveiveMsg(1, "second one");
  EXPECT_EQ(Bar()->Get<Text>()->text, "first");
  EXPECT_EQ(ClsMssage::instance->msg, "first");
  EXPECT_EQ(Bar()->position.x, x);
  ASSERT_TRUE(RunUntilFree());
  // "first" ran its own 26 steps to the end; the dropped one left no trace.
  EXPECT_FLOAT_EQ(Bar()->position.x, 1050.f - 8.f * 26.f);
  ClsMssage::instance->ReveiveMsg(1, "third");
  EXPECT_EQ(Bar()->Get<Text>()->text, "third");
}

}  // namespace
}  // namespace mk::test
