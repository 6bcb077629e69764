#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "game/ui/Game.h"
#include "game/catalog/PopupManager.h"
#include "game/ui/Feedback.h"
#include "game/ui/InfoPanel.h"
#include "platform/sdl/offscreen.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// The three notices as the game raises them, in each language: the card lies between the
// boost row and the bottom menu, clear of both. With MK_NOTICE_SHOTS set to a folder, each
// card's picture goes there.
class NoticeCardTest : public GameFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  static float Top(const Node* n) { return n->WorldPosition().y + n->size.y / 2; }
  static float Bottom(const Node* n) { return n->WorldPosition().y - n->size.y / 2; }
  // Lowest bottom edge of the visible parts of a bar (the boost row's buttons).
  static float LowestOf(const Node* n) {
    float low = 1e9f;
    std::function<void(const Node*)> walk = [&](const Node* x) {
      if (!x->active) return;
      if (x->Get<Image>() && x->size.y > 0) low = std::min(low, Bottom(x));
      for (auto& c : x->children()) walk(c.get());
    };
    walk(n);
    return low;
  }
  static float HighestOf(const Node* n) {
    float high = -1e9f;
    std::function<void(const Node*)> walk = [&](const Node* x) {
      if (!x->active) return;
      if (x->Get<Image>() && x->size.y > 0) high = std::max(high, Top(x));
      for (auto& c : x->children()) walk(c.get());
    };
    walk(n);
    return high;
  }
  void CheckCard(const std::string& shot) {
    Frames(30);  // slid in
    Node* card = runtime->scene().FindActive("Feedback.notice");
    ASSERT_NE(card, nullptr) << shot;
    EXPECT_NEAR(card->WorldPosition().x, 0, 1) << shot;
    Node* boosts = runtime->scene().FindActive("pan0201Boost");
    Node* menu = runtime->scene().FindActive("pan020400");
    ASSERT_TRUE(boosts && menu);
    EXPECT_LE(Top(card), LowestOf(boosts)) << shot;
    EXPECT_GE(Bottom(card), HighestOf(menu)) << shot;
    Node* strip = runtime->scene().FindActive("ComMsgBar");
    if (strip) {
      EXPECT_LE(Top(card), Bottom(strip)) << shot << ": the scrolling message stays readable";
    }
    for (const char* part : {"Feedback.notice.title", "Feedback.notice.name"}) {
      Node* t = card->FindChild(part);
      ASSERT_NE(t, nullptr);
      EXPECT_FALSE(t->Get<Text>()->text.empty()) << shot << " " << part;
      EXPECT_LE(Top(t), Top(card)) << shot << " " << part;
      EXPECT_GE(Bottom(t), Bottom(card)) << shot << " " << part;
    }
    if (const char* dir = std::getenv("MK_NOTICE_SHOTS")) {
      sdl::Offscreen off(Game::pictures());
      ASSERT_TRUE(off.ok()) << off.error();
      std::string err;
      EXPECT_TRUE(off.SavePng(runtime->scene(), *runtime, std::string(dir) + "/" + shot + ".png", &err)) << err;
    }
    Frames(int(Feedback::kNoticeTime * 60) + 2);  // gone before the next
  }
};

TEST_P(NoticeCardTest, EachNoticeSitsClearOfTheBoostRowAndTheBottomMenu) {
  Launch(GetParam());
  StartPlaying();
  Frames(30);  // the first look: what the game already had is no news
  const std::string lang = GetParam();
  auto& rnd = PopupManager::instance->LstRNDInfo;
  ASSERT_FALSE(rnd.empty());
  // The research with the longest item name: the one most likely to run out of room.
  size_t longest = 0;
  for (size_t i = 0; i < rnd.size(); ++i)
    if (rnd[i].itemidx >= 0 && size_t(rnd[i].itemidx) < ClsData::G_LangItem_S.size() &&
        ClsData::G_LangItem_S[size_t(rnd[i].itemidx)].size() > ClsData::G_LangItem_S[size_t(rnd[longest].itemidx)].size())
      longest = i;
  rnd[longest].state = 4;
  CheckCard("notice_research_" + lang);
  // A hint scrolling in the message strip (it runs just under the boost row) meanwhile.
  ShowMessageBar(runtime->scene(), true);
  Factory::instance->LstFactoryInfo.at(1).state = 1;
  CheckCard("notice_factory_" + lang);
  ASSERT_NE(runtime->scene().FindActive("ComMsgBar"), nullptr);
  Factory::instance->LstFactoryInfo.at(1).state = 2;
  Frames(30);
  Factory::instance->LstFactoryInfo.at(1).state = 3;
  CheckCard("notice_built_" + lang);
}

INSTANTIATE_TEST_SUITE_P(Languages, NoticeCardTest, ::testing::Values("en", "ko", "ja", "zh"));

}  // namespace
}  // namespace mk::test
