// The shared interface widgets that need no canvas: the loading indicator's
// rings, the panel that hides itself and the 3D camera's screen adapter.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/animation/tweener.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer_components.h"
#include "foundation/ui/camera_3d_scale.h"
#include "foundation/ui/hide_self.h"
#include "foundation/ui/loading_view.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using Velnari::Camera3DScale;
using Velnari::HideSelf;
using Velnari::LoadingView;

class WidgetsTest : public EngineTest {};

/// The turn of a ring about z, read from its rotation (so a whole turn is 0).
double TurnOf(const engine::Object& ring) { return glm::degrees(glm::roll(ring.transform().localRotation())); }

TEST_F(WidgetsTest, TheLoadingRingsSpinWhileShownAndOnlyOnePairRuns) {
  engine::Object& view = engine::Object::Create("Loading");
  engine::Object& bg = view.AddChild(engine::Object::CreateDetached("Bg"));
  engine::Object& inner = bg.AddChild(engine::Object::CreateDetached("ImgInner"));
  engine::Object& outer = bg.AddChild(engine::Object::CreateDetached("ImgOut"));
  LoadingView& loading = view.AddComponent<LoadingView>();
  ASSERT_EQ(loading._rfInner.get(), &inner);
  ASSERT_EQ(loading._rfOut.get(), &outer);
  Frames(15);  // a quarter of a second: a quarter turn
  EXPECT_NEAR(TurnOf(inner), -90, 1.5) << "the inner ring turns clockwise";
  EXPECT_NEAR(TurnOf(outer), 90, 1.5);
  EXPECT_EQ(engine::Tweens().size(), 2u);

  loading.SetActive(false);
  const double stopped = TurnOf(inner);
  Frames(10);
  EXPECT_EQ(engine::Tweens().size(), 0u);
  EXPECT_DOUBLE_EQ(TurnOf(inner), stopped) << "stopped where it was";

  loading.SetActive(true);
  loading.SetActive(false);
  loading.SetActive(true);
  Frames(2);
  EXPECT_EQ(engine::Tweens().size(), 2u) << "one pair, however often it is shown";
  Frames(60);
  EXPECT_NE(TurnOf(inner), stopped) << "spinning again";
}

TEST_F(WidgetsTest, AMissingRingIsReportedAndTheOtherStillSpins) {
  engine::Object& view = engine::Object::Create("Loading");
  engine::Object& outer = view.AddChild(engine::Object::CreateDetached("Bg")).AddChild(engine::Object::CreateDetached("ImgOut"));
  view.AddComponent<LoadingView>();
  Frames(15);
  EXPECT_NEAR(TurnOf(outer), 90, 1.5);
  bool reported = false;
  for (const std::string& line : engine().console().lines()) reported = reported || line.find("Bg/ImgInner") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(WidgetsTest, APanelHidesItselfAfterAWholeShowing) {
  engine::Object& panel = engine::Object::Create("Panel");
  panel.AddComponent<HideSelf>();
  Frames(12);  // 0.2 s
  ASSERT_TRUE(panel.activeSelf());
  panel.SetActive(false);  // hidden before its time
  panel.SetActive(true);
  Frames(12);
  EXPECT_TRUE(panel.activeSelf()) << "shown again for a fresh 0.3 s";
  Frames(7);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(WidgetsTest, TheCameraWidensItsViewOnlyOnScreensNarrowerThanTheDesign) {
  // The test screen is square (64 x 64).
  const struct {
    bool orthographic;
    float width, height;
    float expected;
  } cases[] = {
      {false, 750, 1334, 40},   // a tall design: the square screen is wider, the view stays
      {false, 2000, 1000, 80},  // a wide design: the view widens by 2
      {true, 750, 1334, 3},
      {true, 2000, 1000, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.orthographic ? " orthographic" : ""));
    engine::Object& view = engine::Object::Create("View");
    view.SetActive(false);  // set up before it first shows
    engine::Camera& camera = view.AddComponent<engine::Camera>();
    Camera3DScale& scale = view.AddComponent<Camera3DScale>();
    scale.isOrthographic = c.orthographic;
    scale.designWidth = c.width;
    scale.designHeight = c.height;
    scale.initFieldOfView = 40;
    scale.initOrthographicSize = 3;
    view.SetActive(true);
    EXPECT_FLOAT_EQ(c.orthographic ? camera.orthographicSize : camera.fieldOfView, c.expected);
    view.SetActive(false);
    camera.fieldOfView = camera.orthographicSize = 1;
    view.SetActive(true);
    EXPECT_EQ(c.orthographic ? camera.orthographicSize : camera.fieldOfView, 1) << "adapts when first shown only";
  }
}

}  // namespace
}  // namespace velnari_test
