#include "game/ui/Feedback.h"

#include <gtest/gtest.h>

#include "game/state/Automation.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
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

// The built-in floor's own first sale, as the item system makes it: the figure rises from the
// output it was sold at.
TEST_F(FeedbackTest, ASaleOnTheFloorRisesFromItsOutput) {
  Launch();
  StartPlaying();
  const Decimal before = ClsData::G_Money;
  for (int f = 0; f < 60 * 40 && ClsData::G_Money == before; ++f) Frames(1);
  ASSERT_GT(ClsData::G_Money, before) << "the built-in chain sells within 40 s";
  Node* fig = runtime->scene().FindActive("Feedback.figure");
  ASSERT_NE(fig, nullptr) << "no figure for the sale";
  const Factory& f = *Factory::instance;
  const int output = 2 * f.CellCols + 6;  // the built-in output, row 2 column 6
  ASSERT_EQ(f.LstClsCellInfo.at(size_t(output)).CellKind, Factory::kOutput);
  const Vec2 at = fig->WorldPosition();
  const Vec2 cell = runtime->scene().camera.WorldToCanvas(f.CellCenter(2, 6));
  EXPECT_NEAR(at.x, cell.x, 60.f) << "above its output";
  EXPECT_GE(at.y, cell.y - 60.f);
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
