// The promotion bubble: its blink and its store page.

#include <gtest/gtest.h>

#include <string>

#include "game/ui/Quorrel.h"
#include "game/services/ServiceSettings.h"
#include "game/state/ClsData.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// Checks the promotion bubble by game time: when its picture shows, what a touch opens, and that
// no address means no bubble. The address is a static setting, replaced before each test and put
// back once the game is torn down. Each test launches the game itself, since the address has to be
// settled before the bubble is built.
class QuorrelTest : public GameFixture {
 protected:
  void SetUp() override { ServiceSettings::promoUrl = "https://promo.example/other-app"; }
  void TearDown() override {
    GameFixture::TearDown();
    ServiceSettings::promoUrl = savedUrl_;
  }
  // The game with the bubble; returns the game time at which the bubble started.
  double LaunchWithBubble() {
    Launch();
    bubble = BuildQuorrelBubble(runtime->scene());
    Frames(1);  // the bubble starts
    return runtime->time();
  }
  // Can overshoot by up to a frame, so the times asked for should keep clear of a blink.
  void RunUntil(double t) {
    while (runtime->time() < t) Frames(1);
  }
  bool PictureShown() { return bubble->FindChild("Quorrel.B1")->ActiveInHierarchy(); }

  Node* bubble = nullptr;

 private:
  // Initialised while the fixture is constructed, before SetUp replaces the address, so it holds
  // the value to restore.
  const std::string savedUrl_ = ServiceSettings::promoUrl;
};

TEST_F(QuorrelTest, BlinksEverySecond) {
  const double start = LaunchWithBubble();
  ASSERT_NE(bubble, nullptr);
  struct Step {
    double after;
    bool shown;
  };
  // Samples fall in the middle of a second. The picture shows in even seconds and is hidden in odd
  // ones: 10.5 lies in second 10, shown; 11.5 in second 11, hidden.
  const Step steps[] = {{0.5, true}, {1.5, false}, {2.5, true}, {3.5, false}, {4.5, true}, {10.5, true}, {11.5, false}};
  for (const Step& s : steps) {
    RunUntil(start + s.after);
    EXPECT_EQ(PictureShown(), s.shown) << s.after << " s after the start";
  }
}

TEST_F(QuorrelTest, TouchOpensThePromotedAppAndChangesNothingElse) {
  LaunchWithBubble();
  // 1.2 s lies in the first hidden second.
  RunUntil(runtime->time() + 1.2);
  ASSERT_FALSE(PictureShown());
  const int level = ClsData::G_LevelMode;
  const Decimal money = ClsData::G_Money;
  Tap("Quorrel.ShowBubble");  // the picture blinks, the button stays
  EXPECT_EQ(host->openedUrls, (std::vector<std::string>{"https://promo.example/other-app"}));
  EXPECT_EQ(ClsData::G_LevelMode, level);
  EXPECT_EQ(ClsData::G_Money, money);
  EXPECT_FALSE(host->quitCalled);
}

TEST_F(QuorrelTest, NoAddressNoBubble) {
  ServiceSettings::promoUrl.clear();
  Launch();
  EXPECT_EQ(BuildQuorrelBubble(runtime->scene()), nullptr);
  EXPECT_EQ(runtime->scene().Find("Quorrel"), nullptr);
}

}  // namespace
}  // namespace mk::test
