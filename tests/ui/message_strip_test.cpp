// Where the message strip runs: never over the top bar, the boost row while it shows, or the
// title bar and close button of the panel that is open.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScriptNodes.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsMssage.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// One screen to test: how to open it from the floor and which nodes the strip must not cover
// there.
struct StripCase {
  const char* screen;
  void (ClsBtnClick::*open)();  // nullptr: the floor screen
  std::vector<std::string> keepClear;  // each must be on screen
};
// GoogleTest finds this by its name and prints the screen for a failing parameter instead of the
// raw bytes of the struct.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.screen; }

// The buttons of the boost row. Only the floor, boost and upgrade cases list them; the other
// panels check their own header, title and close button.
const std::vector<std::string> kBoostRow = {
    "ClsBtnClick.BtnAdClick", "ClsBtnClick.BtnAdDoubleClick", "ClsBtnClick.BtnAdSpeedDoubleClick",
    "ClsBtnClick.BtnUP1Click", "ClsBtnClick.BtnUP2Click"};

// Takes the first list by value and appends to that copy, so kBoostRow and the test parameter stay
// unchanged.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class MessageStripTest : public GameFixture, public ::testing::WithParamInterface<StripCase> {
 protected:
  // Looks among active nodes only: a name that is hidden or missing fails the test and yields an
  // empty rectangle.
  CanvasRect Rect(const std::string& name) {
    Node* n = runtime->scene().FindActive(name);
    EXPECT_NE(n, nullptr) << name;
    return n ? RectOnCanvas(runtime->scene(), *n) : CanvasRect{};
  }
};

// x and y are the centre of a rectangle, so half the size is taken on either side. Edges that
// merely touch do not overlap: heights of 40 at y 100 and y 60 meet at 80 and count as clear.
bool Overlap(const CanvasRect& a, const CanvasRect& b) {
  return a.x - a.w / 2 < b.x + b.w / 2 && b.x - b.w / 2 < a.x + a.w / 2 && a.y - a.h / 2 < b.y + b.h / 2 &&
         b.y - b.h / 2 < a.y + a.h / 2;
}

// Opens the screen, starts a long message and compares the strip with every node to keep clear,
// once it has had frames to take its place.
TEST_P(MessageStripTest, RunsWhereItHidesNothingOneReads) {
  const StripCase& c = GetParam();
  Launch("en");
  StartPlaying();
  if (c.open) (ClsBtnClick::main->*c.open)();
  Frames(2);
  ClsMssage::instance->ReveiveMsg(1, "A message that runs across the whole width of the screen");
  Frames(3);
  // The message must be running, since the strip is hidden when the bar is free.
  ASSERT_EQ(ClsData::G_MsgFlag, 2);
  const CanvasRect strip = Rect("ComMsgBar");
  // Guards against a collapsed strip, which would overlap nothing and pass without proof.
  ASSERT_GT(strip.h, 30.f);
  // The top bar is added here because it has to stay readable on all of the screens.
  for (const std::string& name : With(c.keepClear, {"pan0201Top"})) {
    SCOPED_TRACE(name);
    const CanvasRect r = Rect(name);
    ASSERT_GT(r.w, 0.f);
    EXPECT_FALSE(Overlap(strip, r)) << "strip y " << strip.y << " h " << strip.h << ", node y " << r.y << " h " << r.h;
  }
  // The strip stays where it started while the message runs.
  Frames(20);
  // Reads the height again after 20 more frames, so a strip that drifts once the message is under
  // way is caught.
  EXPECT_FLOAT_EQ(Rect("ComMsgBar").y, strip.y);
}

// The function at the end names each test after its screen, so these strings must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, MessageStripTest,
    ::testing::Values(
        StripCase{"floor", nullptr, kBoostRow},
        StripCase{"research", &ClsBtnClick::Popuppan02040004Click,
                  {"pan02040004.header", "pan02040004.title", "ClsBtnClick.Popuppan02040004CancelClick"}},
        StripCase{"factories", &ClsBtnClick::Popuppan02040001Click,
                  {"pan02040001.header", "pan02040001.title", "ClsBtnClick.Popuppan02040001CancelClick"}},
        StripCase{"settings", &ClsBtnClick::Btn0202SetClick,
                  {"pan0202Set.header", "pan0202Set.title",
                   "PopupManager.PopManagerPopuppan02040004CancelClick.pan0202Set"}},
        StripCase{"help", &ClsBtnClick::Btn02040006Click,
                  {"pan02040006.header", "pan02040006.title",
                   "PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006"}},
        StripCase{"boost", &ClsBtnClick::BtnAdDoubleClick,
                  With(kBoostRow, {"pan0202Money.header", "pan0202Money.title", "ClsBtnClick.BtnMoneyCancel.pan0202Money"})},
        StripCase{"upgrade", &ClsBtnClick::BtnUP1Click,
                  With(kBoostRow, {"pan0202UP.header", "pan0202UP.title", "ClsBtnClick.BtnMoneyCancel.pan0202UP"})},
        StripCase{"information", &ClsBtnClick::Btn0202InfoClick,
                  {"ClsInfoClick.Btn0202Info01Click", "ClsInfoClick.Btn0202Info04Click", "ClsInfoHelp.EscRun"}}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace mk::test
