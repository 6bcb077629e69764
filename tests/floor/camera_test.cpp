// Dragging and zooming the floor camera, and pinch-scaling the information picture, driven by
// touches through the headless runtime.

#include <gtest/gtest.h>

#include <cmath>

#include "game/state/Engine.h"
#include "game/floor/CameraMove.h"
#include "game/state/ClsData.h"
#include "platform/runtime.h"
#include "platform/wallclock.h"

namespace mk::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
using K = InputEvent::Kind;

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClsData::ResetDefaults();
    Engine::runtime = &runtime;
    camera().position = {0, 0};
    camera().orthographicSize = 12;
    mover = &runtime.scene().world().AddChild("Main Camera")->Add<CameraMove>();
    picture = runtime.scene().canvas().AddChild("InfoImage");
    mover->InfoImage = picture;
    Frames(1);
  }
  void TearDown() override {
    Engine::runtime = nullptr;
    ClsData::ResetDefaults();
  }
  Camera& camera() { return runtime.scene().camera; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
  }
  void Push(K kind, int id, Vec2 pos, float factor = 1.f) { runtime.Push({kind, id, pos, factor}); }

  // One finger down, `moves` frames each moving it by `step`, then lifted.
  void Drag(Vec2 step, int moves) {
    Vec2 p{0, 0};
    Push(K::TouchDown, 0, p);
    Frames(1);
    for (int i = 0; i < moves; ++i) {
      p += step;
      Push(K::TouchMove, 0, p);
      Frames(1);
    }
    Push(K::TouchUp, 0, p);
    Frames(1);
  }
  // Two fingers 200 units apart; in the next frame their distance shrinks by `closer`
  // (negative: they spread).
  void Pinch(float closer) {
    Push(K::TouchDown, 0, {-100, 0});
    Push(K::TouchDown, 1, {100, 0});
    Frames(1);
    Push(K::TouchMove, 1, {100 - closer, 0});
    Frames(1);
    Push(K::TouchUp, 0, {-100, 0});
    Push(K::TouchUp, 1, {100 - closer, 0});
    Frames(1);
  }

  ManualClock clock{LocalDateTime::FromFields(2026, 1, 2, 3, 4, 5)};
  Runtime runtime{&clock};
  CameraMove* mover = nullptr;
  Node* picture = nullptr;
};

TEST_F(CameraTest, TheFloorFollowsTheFingerOneFrameLate) {
  ClsData::G_CurrFactoryIdx = 2;
  // 60 units a frame at 60 frames a second is one world unit a frame; the first move only
  // sets the reference point.
  Drag({0, 60}, 3);
  EXPECT_NEAR(camera().position.x, 0.f, 1e-4f);
  EXPECT_NEAR(camera().position.y, -2.f, 1e-4f);  // finger up: the view goes down
  Drag({60, 0}, 4);
  EXPECT_NEAR(camera().position.x, -3.f, 1e-4f);  // finger right: the view goes left
  EXPECT_NEAR(camera().orthographicSize, 12.f, 1e-5f);
}

TEST_F(CameraTest, DragsStayWithinTheFactorysLimits) {
  const struct {
    int factory;
    Vec2 fingerStep;
    Vec2 expected;
  } cases[] = {
      {0, {-600, 0}, {7, 0}},      // view right
      {0, {600, 0}, {-7, 0}},
      {0, {0, 600}, {0, -2}},      // view down
      {0, {0, -600}, {0, 7}},
      {4, {-600, 0}, {40, 0}},
      {4, {0, 600}, {0, -13}},
      {5, {600, -600}, {-40, 20}},
      {6, {-600, 0}, {90, 0}},     // no limits beyond the sixth factory
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "factory " << c.factory << " step " << c.fingerStep.x << "," << c.fingerStep.y);
    ClsData::G_CurrFactoryIdx = c.factory;
    camera().position = {0, 0};
    Drag(c.fingerStep, 10);  // nine steps of ten world units
    EXPECT_NEAR(camera().position.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(camera().position.y, c.expected.y, 1e-3f);
  }
}

TEST_F(CameraTest, PinchZoomStaysWithinTheSizeLimits) {
  // size step = (previous distance - current distance) x 0.3 x 0.3
  const struct {
    float startSize;
    float closer;
    float expected;
  } cases[] = {
      {12, -100.f / 9.f * 4.f, 9},         // would reach 8
      {12, -100.f / 9.f * 2.f, 10.f},      // spread 22.2: 12 - 2
      {12, 100.f / 9.f * 2.f, 14.f},       // pinched 22.2: zooms out
      {60, 100.f / 9.f * 10.f, 65},        // would reach 70
      {9, 0, 9},                           // fingers held still
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startSize << " closer " << c.closer);
    camera().orthographicSize = c.startSize;
    Pinch(c.closer);
    EXPECT_NEAR(camera().orthographicSize, c.expected, 1e-3f);
    EXPECT_EQ(camera().position, Vec2(0, 0));  // two fingers never drag
  }
}

TEST_F(CameraTest, AWheelNotchZoomsLikeTheMatchingPinch) {
  // One notch is a factor of 1.1: as two fingers 300 apart spreading to 330.
  camera().orthographicSize = 20;
  Push(K::Pinch, 0, {0, 0}, 1.1f);
  Frames(1);
  float wheel = camera().orthographicSize;
  EXPECT_NEAR(wheel, 20.f - 30.f * 0.09f, 1e-3f);

  camera().orthographicSize = 20;
  Push(K::TouchDown, 0, {-150, 0});
  Push(K::TouchDown, 1, {150, 0});
  Frames(1);
  Push(K::TouchMove, 1, {180, 0});
  // The backend also reports two-finger pinches as a factor: it must not zoom twice.
  Push(K::Pinch, 0, {0, 0}, 1.1f);
  Frames(1);
  EXPECT_NEAR(camera().orthographicSize, wheel, 1e-3f);
  Push(K::TouchUp, 0, {-150, 0});
  Push(K::TouchUp, 1, {180, 0});
  Frames(1);

  camera().orthographicSize = 60;
  for (int i = 0; i < 5; ++i) {
    Push(K::Pinch, 0, {0, 0}, 1.f / 1.1f);
    Frames(1);
  }
  EXPECT_NEAR(camera().orthographicSize, 65.f, 1e-4f);
}

TEST_F(CameraTest, AnOpenPopupHoldsTheCameraStill) {
  ClsData::G_PopUpFlag = true;
  Drag({-60, 60}, 5);
  Pinch(-40);
  Push(K::Pinch, 0, {0, 0}, 1.5f);
  Frames(1);
  EXPECT_EQ(camera().position, Vec2(0, 0));
  EXPECT_EQ(camera().orthographicSize, 12.f);
}

TEST_F(CameraTest, ADragInterruptedByAPopupResumesWithoutAJump) {
  ClsData::G_CurrFactoryIdx = 5;
  Push(K::TouchDown, 0, {0, 0});
  Frames(1);
  ClsData::G_PopUpFlag = true;
  Push(K::TouchMove, 0, {0, 600});
  Frames(1);
  ClsData::G_PopUpFlag = false;
  Push(K::TouchMove, 0, {0, 660});
  Frames(1);
  EXPECT_EQ(camera().position, Vec2(0, 0));  // the finger's earlier way is not made up for
  Push(K::TouchMove, 0, {0, 720});
  Frames(1);
  EXPECT_NEAR(camera().position.y, -1.f, 1e-4f);
  Push(K::TouchUp, 0, {0, 720});
  Frames(1);
}

TEST_F(CameraTest, PictureModeScalesTheInfoPictureInSteps) {
  ClsData::G_ZoomFlag = 2;
  ClsData::G_PopUpFlag = true;  // the panel that asked for picture mode is a popup
  // d = (previous - current distance) x 0.3, limited to 0.1; the scale grows by -d.
  const struct {
    float start;
    float closer;
    float expected;
  } cases[] = {
      {2.05f, -100, 2.05f},  // beyond 2.0: no longer grows
      {1.95f, -100, 2.05f},  // at most 0.1 a frame
      {2.0f, -100, 2.1f},    // the largest reachable scale
      {1.0f, -0.1f / 0.3f, 1.1f},
      {1.0f, 0.05f / 0.3f, 0.95f},
      {0.35f, 100, 0.3f},    // a step below 0.3 lands on it
      {0.25f, 100, 0.3f},    // too small already: lifted to 0.3 as soon as two fingers rest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " closer " << c.closer);
    picture->scale = {c.start, c.start};
    Pinch(c.closer);
    EXPECT_NEAR(picture->scale.x, c.expected, 1e-4f);
    EXPECT_NEAR(picture->scale.y, c.expected, 1e-4f);
  }
  Drag({-60, 60}, 5);
  EXPECT_EQ(camera().position, Vec2(0, 0));
  EXPECT_EQ(camera().orthographicSize, 12.f);
}

TEST_F(CameraTest, PinchZoomKeepsItsPictureBetweenItsOwnLimits) {
  ClsData::G_ZoomFlag = 1;
  Node* other = runtime.scene().canvas().AddChild("Blueprint");
  auto& zoom = other->Add<PinchZoom>();
  zoom.InfoImage = other;
  const struct {
    float start;
    float closer;
    float expected;
  } cases[] = {
      {0.75f, 100, 0.7f},
      {0.65f, 100, 0.7f},  // too small already: lifted to its limit
      {2.05f, -100, 2.05f},
      {1.5f, -100, 1.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " closer " << c.closer);
    other->scale = {c.start, c.start};
    Pinch(c.closer);
    EXPECT_NEAR(other->scale.x, c.expected, 1e-4f);
  }
}

}  // namespace
}  // namespace mk::test
