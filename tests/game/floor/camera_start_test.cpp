// The floor opens with the game's own view, the first time as after every factory switch.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/floor/CameraMove.h"
#include "game/floor/Factory.h"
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

// Zoomed out to the limit and panned to any corner of a floor, the view sees floor colour,
// never the clear colour around the background picture.
TEST_F(CameraStartTest, TheFloorsColourReachesPastTheFarthestView) {
  Launch("en");
  StartPlaying();
  Factory* f = Factory::instance;
  ASSERT_NE(f, nullptr);
  const Node* surround = runtime->scene().Find("CellBGSurround");
  ASSERT_NE(surround, nullptr);
  const Vec2 c = surround->WorldPosition();
  const float halfW = surround->size.x / 2, halfH = surround->size.y / 2;
  const float viewHalfH = CameraMove::kMaxSize, viewHalfW = viewHalfH * 850.f / 1540.f;
  for (int factory = 0; factory < Factory::kFactoryCount; ++factory) {
    SCOPED_TRACE(factory);
    CameraMove::Limits lim;
    ASSERT_TRUE(CameraMove::LimitsFor(factory, lim));
    for (float x : {lim.xMin, lim.xMax})
      for (float y : {lim.yMin, lim.yMax}) {
        EXPECT_LE(c.x - halfW, x - viewHalfW);
        EXPECT_GE(c.x + halfW, x + viewHalfW);
        EXPECT_LE(c.y - halfH, y - viewHalfH);
        EXPECT_GE(c.y + halfH, y + viewHalfH);
      }
  }
  EXPECT_LT(surround->Get<Sprite>()->order, f->TrnsCellBG->Get<Sprite>()->order) << "it lies under the picture";
}

}  // namespace
}  // namespace mk::test
