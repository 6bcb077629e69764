#include "game/ui/Feedback.h"

#include <gtest/gtest.h>

#include "game/Automation.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class FeedbackTest : public GameFixture {};

TEST_F(FeedbackTest, SalesAtOneOutputRiseAsOneFigureThatAddsUp) {
  Launch();
  StartPlaying();
  ASSERT_NE(Feedback::instance, nullptr);
  const int cols = Factory::instance->CellCols;
  const int output = 2 * cols + 6;  // in view on the first floor
  Feedback::instance->Sale(output, Decimal(200));
  Feedback::instance->Sale(output, Decimal(200));
  Feedback::instance->Sale(output, Decimal(50));
  EXPECT_EQ(Feedback::instance->figuresAlive(), 1);
  Node* fig = runtime->scene().FindActive("Feedback.figure");
  ASSERT_NE(fig, nullptr);
  EXPECT_EQ(fig->Get<Text>()->text, "+450");
  // Far off the view (the last cell of the floor) nothing is drawn; a bad cell is ignored.
  Feedback::instance->Sale(Factory::instance->CellRows * cols - 1, Decimal(200));
  Feedback::instance->Sale(-1, Decimal(200));
  Feedback::instance->Sale(1 << 30, Decimal(200));
  EXPECT_EQ(Feedback::instance->figuresAlive(), 1);
  Frames(int(Feedback::kRise * 60) + 2);
  EXPECT_EQ(Feedback::instance->figuresAlive(), 0) << "gone once risen";
  Feedback::instance->Sale(output, Decimal(200));
  EXPECT_EQ(Feedback::instance->figuresAlive(), 1) << "the next sale starts a new figure";
}

TEST_F(FeedbackTest, NoticesShowOneAfterAnother) {
  Launch();
  StartPlaying();
  Feedback::instance->Notice("A", "first", "factory.1");
  Feedback::instance->Notice("B", "second", "factory.2");
  Node* title = runtime->scene().FindActive("Feedback.notice.title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Get<Text>()->text, "A");
  EXPECT_EQ(Feedback::instance->noticesWaiting(), 1);
  Frames(int(Feedback::kNoticeTime * 60) + 2);
  EXPECT_EQ(title->Get<Text>()->text, "B");
  Frames(int(Feedback::kNoticeTime * 60) + 2);
  EXPECT_EQ(runtime->scene().FindActive("Feedback.notice.title"), nullptr) << "the card leaves when none waits";
}

TEST_F(FeedbackTest, AFactoryThatCanNowBeBuiltIsNews) {
  Launch();
  StartPlaying();
  Frames(30);  // the first look: what the game already had is no news
  Factory::instance->LstFactoryInfo.at(1).state = 1;
  Frames(30);
  Node* name = runtime->scene().FindActive("Feedback.notice.name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Get<Text>()->text, Factory::instance->LstFactoryInfo.at(1).name);
}

}  // namespace
}  // namespace mk::test
