// What canvases draw: sprites sliced and filled, masks, mirrored elements,
// overlays over the cameras, and a canvas drawn into a render target.

#include <gmock/gmock.h>

#include "engine/render/render_texture.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/pointer_events.h"
#include "support/golden.h"
#include "ui_fixture.h"

namespace velnari_test {
namespace {

constexpr glm::u8vec4 kRed{255, 0, 0, 255};
constexpr glm::u8vec4 kBlue{0, 0, 255, 255};
constexpr glm::u8vec4 kGreen{0, 255, 0, 255};

// Reads a pixel with y counted upwards, as the interface does, from an image whose rows run from
// the top down. In a frame 120 high, y 30 is row 89.
glm::u8vec4 At(const Image& image, int x, int y_from_bottom) {
  const std::uint8_t* p = image.at(x, image.height - 1 - y_from_bottom);
  return {p[0], p[1], p[2], p[3]};
}

/// An 8 x 8 sprite with a red border two texels wide round a blue centre.
std::shared_ptr<engine::Sprite> FramedSprite() {
  // Columns and rows 0, 1, 6 and 7 are red, which leaves a blue square of 4 x 4 texels.
  auto texture = TextureOf(8, 8, [](int x, int y) { return x < 2 || y < 2 || x > 5 || y > 5 ? kRed : kBlue; });
  auto sprite = std::make_shared<engine::Sprite>("frame", texture, glm::vec4(0, 0, 8, 8));
  sprite->border = {2, 2, 2, 2};
  return sprite;
}

// The screen is 160 x 120, so an element at {0, 0} is centred on pixel (80, 60), and the pixel
// ranges noted in the tests count from there. The canvas is made after the base class has set up
// the screen.
class Draw : public UiTest {
 protected:
  Draw() : UiTest(160, 120) {}
  engine::Canvas& canvas_ = AddCanvas();
};

TEST_F(Draw, ASlicedSpriteKeepsItsBordersCrisp) {
  engine::Image& image = ImageAt("Panel", canvas_.object(), {0, 0}, {100, 60});  // x 30..129, y 30..89
  image.sprite = FramedSprite();
  image.type = engine::ImageType::kSliced;
  Frames(1);
  const Image frame = Screen();
  WriteForReview("ui_sliced", frame);
  // One texel of border covers one pixel here, so the two red columns stay two wide while the
  // centre stretches from 4 texels to 96 pixels. The probes sit on both sides of each seam, where
  // an error of one pixel shows.
  const struct {
    int x, y;
    glm::u8vec4 expected;
    const char* what;
  } cases[] = {
      {30, 60, kRed, "left border, outer column"}, {31, 60, kRed, "left border, inner column"},
      {32, 60, kBlue, "first centre column"},      {127, 60, kBlue, "last centre column"},
      {128, 60, kRed, "right border"},             {129, 60, kRed, "right border, outer column"},
      {80, 30, kRed, "bottom border"},             {80, 32, kBlue, "above the bottom border"},
      {80, 89, kRed, "top border"},                {80, 87, kBlue, "below the top border"},
      {30, 30, kRed, "a corner"},                  {29, 60, {0, 0, 0, 255}, "outside"},
  };
  for (const auto& c : cases) EXPECT_EQ(At(frame, c.x, c.y), c.expected) << c.what;

  // The left and right borders add up to 120 on a panel 100 wide. Unless they shrink they would
  // cross over, so both outermost columns must still show red.
  image.sprite->border = {40, 2, 80, 2};  // wider than the panel: they shrink to meet
  Frames(1);
  const Image squeezed = Screen();
  EXPECT_EQ(At(squeezed, 30, 60), kRed);
  EXPECT_EQ(At(squeezed, 129, 60), kRed);
}

TEST_F(Draw, APixelPerfectCanvasPutsASpriteOffTheGridBackOnIt) {
  // Half a unit to the right puts the left edge at x 30.5, so column 30 is only half covered and
  // mixes with the black behind it.
  engine::Image& image = ImageAt("Panel", canvas_.object(), {0.5f, 0.25f}, {100, 60});
  image.sprite = FramedSprite();
  image.type = engine::ImageType::kSliced;
  Frames(1);
  EXPECT_NE(At(Screen(), 30, 60), kRed) << "half a pixel off, its edge is blended";
  // Snapping moves the edge from 30.5 to 31. The border is then columns 31 and 32, at full colour,
  // and column 30 is left black.
  canvas_.pixelPerfect = true;
  Frames(1);
  const Image frame = Screen();
  EXPECT_EQ(At(frame, 31, 60), kRed);
  EXPECT_EQ(At(frame, 32, 60), kRed);
  EXPECT_EQ(At(frame, 33, 60), kBlue);
  EXPECT_EQ(At(frame, 30, 60), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(Draw, FilledImagesShowTheirFillAmount) {
  engine::Image& bar = ImageAt("Bar", canvas_.object(), {0, 30}, {100, 20}, {0, 1, 0, 1});  // x 30..129, y 80..99
  bar.type = engine::ImageType::kFilled;
  bar.fillMethod = engine::FillMethod::kHorizontal;
  // A quarter of 100 units fills x 30..54, so the probe at 40 lies inside and the one at 60
  // outside.
  bar.fillAmount = 0.25f;
  engine::Image& ring = ImageAt("Ring", canvas_.object(), {0, -20}, {40, 40});  // x 60..99, y 20..59
  ring.type = engine::ImageType::kFilled;
  ring.fillMethod = engine::FillMethod::kRadial360;
  ring.fillOrigin = 2;  // from the top, clockwise: a quarter is the upper right
  // The ring's centre is (80, 40), and the quarter covers x 80..99 and y 40..59. The probes at
  // (70, 50) and (90, 30) stand in the two neighbouring quarters, so a wrong origin or direction
  // lights one of them.
  ring.fillAmount = 0.25f;
  Frames(1);
  const Image frame = Screen();
  WriteForReview("ui_filled", frame);
  EXPECT_EQ(At(frame, 40, 90), kGreen) << "inside the first quarter of the bar";
  EXPECT_EQ(At(frame, 60, 90)[1], 0) << "past it";
  EXPECT_EQ(At(frame, 90, 50), glm::u8vec4(255)) << "upper right of the ring";
  EXPECT_EQ(At(frame, 70, 50)[0], 0) << "upper left";
  EXPECT_EQ(At(frame, 90, 30)[0], 0) << "lower right";

  ring.fillAmount = 1;
  // Filled from the right, the same quarter is x 105..129, so the two ends of the bar change
  // places.
  bar.fillOrigin = 1;  // from the right
  Frames(1);
  const Image full = Screen();
  EXPECT_EQ(At(full, 70, 30), glm::u8vec4(255)) << "a full ring is the whole square";
  EXPECT_EQ(At(full, 120, 90), kGreen);
  EXPECT_EQ(At(full, 40, 90)[1], 0);
}

TEST_F(Draw, AMaskClipsWhatLiesBelowIt) {
  engine::Image& window = ImageAt("Window", canvas_.object(), {0, 0}, {40, 40}, {0, 0, 1, 1});  // x 60..99
  // The window's own blue is not drawn, yet its rectangle still clips.
  window.object().AddComponent<engine::Mask>().showMaskGraphic = false;
  // The poster would reach x 10..149 and y 10..109 without the mask. The three black probes all
  // lie inside that range, so it is the clipping that keeps them black.
  ImageAt("Poster", window.object(), {0, 0}, {140, 100}, {1, 0, 0, 1});
  Frames(1);
  const Image frame = Screen();
  WriteForReview("ui_mask", frame);
  EXPECT_EQ(At(frame, 80, 60), kRed);
  EXPECT_EQ(At(frame, 59, 60), glm::u8vec4(0, 0, 0, 255)) << "left of the mask";
  EXPECT_EQ(At(frame, 100, 60), glm::u8vec4(0, 0, 0, 255)) << "right of it";
  EXPECT_EQ(At(frame, 80, 100), glm::u8vec4(0, 0, 0, 255)) << "above it";
}

TEST_F(Draw, ANegativeScaleMirrorsAnElement) {
  auto halves = TextureOf(2, 1, [](int x, int) { return x == 0 ? kRed : kGreen; });
  // The image covers x 60..99, one texel to each half. The probes at 65 and 95 keep well away from
  // the middle, where filtering could mix the two colours.
  engine::Image& image = ImageAt("Halves", canvas_.object(), {0, 0}, {40, 20});
  image.sprite = std::make_shared<engine::Sprite>("halves", halves, glm::vec4(0, 0, 2, 1));
  Frames(1);
  EXPECT_EQ(At(Screen(), 65, 60), kRed);
  // The scale turns the picture about the centred pivot, so the same pixels stay covered. It also
  // reverses the winding of the quad, so the element would vanish if back faces were culled.
  image.transform().SetLocalScale({-1, 1, 1});
  Frames(1);
  EXPECT_EQ(At(Screen(), 65, 60), kGreen);
  EXPECT_EQ(At(Screen(), 95, 60), kRed);
}

TEST_F(Draw, OverlaysDrawAfterEveryCameraOfTheScreen) {
  auto& camera = engine::Object::Create("Camera").AddComponent<engine::Camera>();
  // The camera clears the whole screen to green. The badge can survive that only if the overlay is
  // drawn after it, whatever the camera's depth.
  camera.backgroundColor = {0, 1, 0, 1};
  camera.depth = 5;
  ImageAt("Badge", canvas_.object(), {0, 0}, {20, 20}, {1, 0, 0, 1});
  Frames(1);
  const Image frame = Screen();
  EXPECT_EQ(At(frame, 80, 60), kRed);
  EXPECT_EQ(At(frame, 5, 5), kGreen);
}

TEST_F(Draw, ACanvasDrawnIntoATargetShowsInARawImageFlippedByItsUvRect) {
  // A camera draws its canvas into a target: red in its upper half over black.
  auto target = std::make_shared<engine::RenderTexture>("framing", 40, 40);
  auto& camera = engine::Object::Create("Framing camera").AddComponent<engine::Camera>();
  camera.targetTexture = target;
  camera.backgroundColor = {0, 0, 0, 1};
  engine::Canvas& framing = AddCanvas("Framing canvas");
  framing.renderMode = engine::CanvasRenderMode::kScreenSpaceCamera;
  framing.worldCamera = &camera;
  engine::RectTransform& top = ImageAt("Upper half", framing.object(), {0, 0}, {0, 20}, {1, 0, 0, 1}).object().
                               GetComponent<engine::RectTransform>()[0];
  // Anchored along the whole upper edge and hung from it by the pivot, the strip is as wide as the
  // target, since its size delta is 0 across, and 20 high: the upper half of 40.
  top.anchorMin = {0, 1};
  top.anchorMax = {1, 1};
  top.pivot = {0.5f, 1};

  auto& shown = Element("Picture", canvas_.object(), {0, 0}, {40, 40}).object().AddComponent<engine::RawImage>();  // x 60..99, y 40..79
  shown.texture = target;
  // A uv rect is an origin and a size. With {0, 1, 1, -1}, v starts at 1 on the picture's lower
  // edge and falls to 0 at its upper one, which turns the picture upside down.
  const struct {
    glm::vec4 uvRect;
    glm::u8vec4 upper, lower;
  } cases[] = {
      {{0, 0, 1, 1}, kRed, {0, 0, 0, 255}},
      {{0, 1, 1, -1}, {0, 0, 0, 255}, kRed},
  };
  for (const auto& c : cases) {
    shown.uvRect = c.uvRect;
    Frames(1);
    const Image frame = Screen();
    WriteForReview(c.uvRect.w < 0 ? "ui_target_flipped" : "ui_target", frame);
    EXPECT_EQ(At(frame, 80, 75), c.upper) << "upper half, uv rect height " << c.uvRect.w;
    EXPECT_EQ(At(frame, 80, 45), c.lower) << "lower half";
  }
  EXPECT_FALSE(framing.onScreen()) << "touches on the screen never reach it";
}

TEST_F(Draw, AWorldCanvasIsAPanelInTheSceneThatItsCameraTouches) {
  auto& camera = engine::Object::Create("Camera").AddComponent<engine::Camera>();
  camera.transform().SetPosition({0, 0, -5});
  camera.backgroundColor = {0, 0, 0, 1};
  engine::Canvas& panel = AddCanvas("Panel");
  panel.renderMode = engine::CanvasRenderMode::kWorldSpace;
  panel.worldCamera = &camera;
  panel.object().AddComponent<engine::RectTransform>().sizeDelta = {200, 100};
  // 200 x 100 canvas units at a hundredth become 2 x 1 in the scene.
  panel.transform().SetLocalScale({0.01, 0.01, 0.01});  // two units by one
  panel.transform().SetLocalEulerAngles({0, 30, 0});   // turned away on its right
  // Centred at -50 and 100 wide, the face covers the panel's left half, from -100 to 0.
  engine::Image& face = ImageAt("Face", panel.object(), {-50, 0}, {100, 100}, {1, 0, 0, 1});
  auto& events = face.object().AddComponent<engine::PointerEvents>();
  std::vector<glm::vec2> clicks;
  events.onClick.Subscribe(events, [&](const engine::PointerEventData& e) { clicks.push_back(e.position); });
  Frames(1);
  const Image frame = Screen();
  WriteForReview("ui_world", frame);
  // The turn and the camera's projection both move this point, so its pixel is computed from the
  // panel's pose and not written down.
  const glm::dvec3 left_centre = camera.WorldToScreenPoint(panel.transform().TransformPoint({-50, 0, 0}));
  EXPECT_EQ(At(frame, int(left_centre.x), int(left_centre.y)), kRed);
  EXPECT_EQ(At(frame, 120, 60), glm::u8vec4(0, 0, 0, 255)) << "the right half has no image";

  // Both taps land on the screen but one finds the image. The click reports the position in screen
  // pixels, although its canvas stands in the scene.
  Tap(glm::vec2(left_centre));
  Tap({120, 60});
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], glm::vec2(left_centre));
}

// One picture holds a sliced, tinted panel, two kinds of fill and a rotated, partly transparent
// image, so a change in how they are shaped, stacked or blended shows in the comparison.
TEST_F(Draw, AScreenOfWidgetsMatchesItsGolden) {
  engine::Image& panel = ImageAt("Panel", canvas_.object(), {0, 0}, {150, 110}, {0.9f, 0.9f, 1, 1});
  panel.sprite = FramedSprite();
  panel.type = engine::ImageType::kSliced;
  panel.pixelsPerUnitMultiplier = 0.5f;  // borders of 4 units
  engine::Image& bar = ImageAt("Progress", panel.object(), {0, 35}, {120, 12}, {0.2f, 0.8f, 0.3f, 1});
  bar.type = engine::ImageType::kFilled;
  bar.fillMethod = engine::FillMethod::kHorizontal;
  bar.fillAmount = 0.6f;
  engine::Image& spinner = ImageAt("Spinner", panel.object(), {-40, -15}, {40, 40}, {1, 0.6f, 0, 1});
  spinner.type = engine::ImageType::kFilled;
  spinner.fillAmount = 0.7f;
  engine::Image& tilted = ImageAt("Tilted", panel.object(), {30, -15}, {40, 24}, {0.3f, 0.3f, 0.9f, 0.8f});
  tilted.transform().SetLocalEulerAngles({0, 0, 20});
  Frames(1);
  EXPECT_TRUE(MatchesGolden("ui_widgets", Screen()));
}

}  // namespace
}  // namespace velnari_test
