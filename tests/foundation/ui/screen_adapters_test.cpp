// The shared adapters to screen shapes: the tall-screen adapters, the
// interface's stretch to the screen's aspect and the square background.

#include <string>

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/ui/iphone_x_adapter.h"
#include "foundation/ui/multi_screen_adapt.h"
#include "foundation/ui/scale_back_ground_size.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using Velnari::IPhoneXAdapter;
using Velnari::IPhoneXReferenceAdapter;
using Velnari::MultiScreenAdapt;
using Velnari::ScaleBackGroundSize;

// Starts engines on screens of chosen sizes, shows objects carrying the adapters and checks the
// sizes, scales and console lines that result. MultiScreen repeats one test for each Shape, while
// the ScreenOf fixtures fix one screen and search the console. The adapters act when first shown,
// so an object whose fields matter is kept inactive until they are set. The two notched-phone
// adapters are expected to change nothing here, so their tests look for an untouched rectangle and
// for the lines that show what ran.
constexpr float kDesignWidth = 750, kDesignHeight = 1334;
// The expected scales below are rounded to at most six decimals, so an exact comparison would
// fail.
constexpr double kScaleTolerance = 1e-4;

// One case: the screen to start with and the outcome expected on it.
struct Shape {
  int width, height;
  float match;      // the scaler's match afterwards
  glm::dvec3 scale;  // the object's, and the GUI camera's
};

/// A root overlay canvas.
engine::Object& NewCanvas() {
  engine::Object& canvas = engine::Object::Create("Canvas");
  canvas.AddComponent<engine::Canvas>();
  return canvas;
}

// GoogleTest finds this by the type's namespace and prints a failing case as 1080x1920 instead of
// raw bytes, so it must stay beside Shape.
void PrintTo(const Shape& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class MultiScreen : public EngineTest, public testing::WithParamInterface<Shape> {
 protected:
  // The parameter is already set when the fixture is constructed, so each case starts its engine
  // at its own size.
  MultiScreen() : EngineTest(GetParam().width, GetParam().height) {}
};

TEST_P(MultiScreen, MatchesTheSideTheDesignKeepsAndStretchesTheOther) {
  const Shape& c = GetParam();
  engine::Object& camera = engine::Object::Create("GUI Camera");
  camera.AddComponent<engine::Camera>();
  engine::Object& root = engine::Object::Create("UIRoot");
  root.SetActive(false);  // set up before it first shows
  root.AddComponent<engine::Canvas>();
  auto& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaleMode::kScaleWithScreenSize;
  scaler.referenceResolution = {kDesignWidth, kDesignHeight};
  // Neither 0 nor 1, the two expected results, so a match left unwritten by the adapter would
  // fail.
  scaler.matchWidthOrHeight = 0.5f;
  auto& adapt = root.AddComponent<MultiScreenAdapt>();
  adapt.guiCamera = camera.GetComponent<engine::Camera>();
  root.SetActive(true);

  EXPECT_EQ(adapt.canvasScaler.get(), &scaler) << "the scaler already there";
  EXPECT_EQ(adapt.designWidth, kDesignWidth) << "the design is the reference resolution";
  EXPECT_EQ(adapt.designHeight, kDesignHeight);
  EXPECT_EQ(scaler.matchWidthOrHeight, c.match);
  // The interface and its camera must end with the same scale.
  for (const engine::Object* scaled : {&root, &camera})
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(scaled->transform().localScale()[axis], c.scale[axis], kScaleTolerance)
          << scaled->name() << " axis " << axis;
}

// The stretch is the ratio of the two aspects. 750/1334 is 0.56222; 1080/1920 is 0.5625, wider by
// 1.0005, which goes to x with match 1. 1125/2436 is 0.46182, narrower by 1.217391, which goes to
// y with match 0. An equal aspect counts with the wider ones: match 1 and no stretch.
INSTANTIATE_TEST_SUITE_P(Screens, MultiScreen,
                         testing::Values(Shape{1080, 1920, 1, {1.0005, 1, 1}},      // a hair wider than the design
                                         Shape{1125, 2436, 0, {1, 1.217391, 1}},   // narrower: the width is kept
                                         Shape{1920, 1080, 1, {3.162074, 1, 1}},   // lying on its side
                                         Shape{750, 1334, 1, {1, 1, 1}}));         // the design itself

/// An engine on a screen of one size, and what its console wrote.
class ScreenOf : public EngineTest {
 protected:
  ScreenOf(int width, int height) : EngineTest(width, height) {}
  // Searches everything written since the engine started, so a line from an earlier step of the
  // same test also counts.
  bool Wrote(const std::string& text) {
    for (const std::string& line : engine().console().lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

class PhoneScreen : public ScreenOf {
 protected:
  PhoneScreen() : ScreenOf(1080, 1920) {}
};

TEST_F(PhoneScreen, AMultiScreenAdaptLeavesAConstantPixelSizeAndAFlatReferenceAlone) {
  engine::Object& root = engine::Object::Create("UIRoot");
  // The object is already active, so the adapter runs as it is added. The scaler it adds is not in
  // the mode that scales with the screen, so match and scale keep their defaults.
  auto& adapt = root.AddComponent<MultiScreenAdapt>();
  ASSERT_NE(adapt.canvasScaler.get(), nullptr) << "a scaler is added";
  EXPECT_EQ(root.GetComponent<engine::CanvasScaler>(), adapt.canvasScaler.get());
  EXPECT_EQ(adapt.canvasScaler->matchWidthOrHeight, 0);
  EXPECT_EQ(root.transform().localScale(), glm::dvec3(1));

  engine::Object& flat = engine::Object::Create("Flat");
  auto& scaler = flat.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaleMode::kScaleWithScreenSize;
  // A height of zero gives no aspect to divide by; the scale must stay 1 rather than become
  // infinite or NaN.
  scaler.referenceResolution = {kDesignWidth, 0};
  flat.AddComponent<MultiScreenAdapt>();
  EXPECT_EQ(flat.transform().localScale(), glm::dvec3(1)) << "no shape to fit";
}

TEST_F(PhoneScreen, TheBackgroundBecomesASquareAsWideAsTheScreen) {
  engine::Object& canvas = NewCanvas();
  engine::Object& bg = canvas.AddChild(engine::Object::CreateDetached("Bg"));
  auto& rect = bg.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};  // stretched over the canvas: the size must still come out square
  auto& image = bg.AddComponent<engine::Image>();
  // Hidden so that bg_image is set before the component first acts.
  canvas.SetActive(false);
  canvas.AddComponent<ScaleBackGroundSize>().bg_image = &image;
  canvas.SetActive(true);
  // Reads the laid-out rectangle, not sizeDelta. With stretched anchors sizeDelta is added to the
  // canvas's own size, so a height of 1080 on a canvas 1920 high takes a sizeDelta of -840.
  const engine::UiRect laid = rect.rect();
  EXPECT_FLOAT_EQ(laid.size.x, 1080);
  EXPECT_FLOAT_EQ(laid.size.y, 1080);

  // On an active object the component runs before an image could be given, which leads to the
  // message.
  engine::Object::Create("Lost").AddComponent<ScaleBackGroundSize>();
  EXPECT_TRUE(Wrote("no bg_image"));
}

/// The notched phone's own screen: only the platform keeps the adapters
/// from acting on it.
class NotchedScreen : public ScreenOf {
 protected:
  // Takes the size from the adapter's own constants, so the screen's shape cannot be the reason
  // that nothing happens.
  NotchedScreen() : ScreenOf(IPhoneXAdapter::SCREEN_WIDTH, IPhoneXAdapter::SCREEN_HEIGHT) {}

  /// An interface element with a rectangle of its own.
  engine::RectTransform& Element(const std::string& name, glm::vec2 size) {
    engine::Object& object = canvas_.AddChild(engine::Object::CreateDetached(name));
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    return rect;
  }

  // Needs a running engine, which the base class has started by the time members are initialised.
  engine::Object& canvas_ = NewCanvas();
};

TEST_F(NotchedScreen, TheTallScreenAdapterLeavesTheRectangleAsItIsHere) {
  engine::RectTransform& bar = Element("Top bar", {1125, 120});
  bar.object().SetActive(false);
  bar.object().AddComponent<IPhoneXAdapter>().EXTRA_HEIGHT = 88;
  bar.object().SetActive(true);
  EXPECT_EQ(bar.sizeDelta, glm::vec2(1125, 120)) << "no notched screen on this platform";
  // Proves that the adapter did run: an unchanged rectangle alone would look the same if it had
  // never been shown.
  EXPECT_TRUE(Wrote("Screen 1125 x 2436")) << "the shape test says what it looked at";

  engine::Object& bare = engine::Object::Create("No rectangle");
  bare.AddComponent<IPhoneXAdapter>();
  EXPECT_TRUE(Wrote("RectTransform is missing!"));
}

TEST_F(NotchedScreen, TheReferenceAdapterCopiesNothingHereAndSaysWhenItHasNoReference) {
  engine::RectTransform& reference = Element("Reference", {300, 400});
  // Size, pivot and position all differ from the panel's, so copying any one of them would fail a
  // check below.
  reference.pivot = {0, 1};
  reference.anchoredPosition = {10, -20};
  engine::RectTransform& panel = Element("Panel", {100, 100});
  panel.object().SetActive(false);
  panel.object().AddComponent<IPhoneXReferenceAdapter>().reference = &reference;
  panel.object().SetActive(true);
  EXPECT_EQ(panel.sizeDelta, glm::vec2(100, 100));
  EXPECT_EQ(panel.pivot, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(panel.anchoredPosition, glm::vec2(0, 0));
  // Must come before the element without a reference is made, since Wrote searches the whole
  // console.
  EXPECT_FALSE(Wrote("Reference is missing!"));

  Element("Unreferenced", {100, 100}).object().AddComponent<IPhoneXReferenceAdapter>();
  EXPECT_TRUE(Wrote("Reference is missing!"));
}

}  // namespace
}  // namespace velnari_test
