// The floor opens with the game's own view, the first time as after every factory switch.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/floor/CameraMove.h"
#include "game/progress/FactoryBtn.h"
#include "game/state/ClsData.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class CameraStartTest : public GameFixture {};

TEST_F(CameraStartTest, EveryFloorOpensAtTheSameZoom) {
  Launch("en");
  struct Moment {
    const char* when;
    std::function<void()> reach;
  };
  const Moment moments[] = {
      {"first start", [&] {
         StartPlaying();
         Frames(2);
       }},
      {"after moving and zooming, entering another factory", [&] {
         Camera& ca = runtime->scene().camera;
         ca.orthographicSize = 30;
         ca.position = {3, 4};
         ClsData::G_TestMode = true;
         ASSERT_NE(FactoryBtn::main, nullptr);
         FactoryBtn::main->FClickRun(1);
         Frames(90);  // the new floor is laid out a second later
       }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.when);
    m.reach();
    const Camera& ca = runtime->scene().camera;
    EXPECT_FLOAT_EQ(ca.orthographicSize, CameraMove::kStartSize);
    EXPECT_FLOAT_EQ(ca.orthographicSize, 12.f);
    EXPECT_EQ(ca.position, (Vec2{0, 0}));
    // A floor cell (2.7 units) across the canvas: 770 canvas units show 12 world units.
    EXPECT_NEAR(ca.WorldToCanvas({2.7f, 0}).x - ca.WorldToCanvas({0, 0}).x, 2.7f * 770.f / 12.f, 0.01f);
  }
}

}  // namespace
}  // namespace mk::test
