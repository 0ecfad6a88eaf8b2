// Cameras: clearing, depth order, viewport rectangles, layers, alpha and
// when the screen is drawn.

#include <functional>

#include <gmock/gmock.h>

#include "support/meshes.h"
#include "support/render_fixture.h"

namespace velnari_test {
namespace {

using engine::CameraClear;

// Builds small scenes with cameras and quads, then checks single pixels to see what was cleared,
// drawn or hidden. A test changes cameras or objects, advances with Frames, and reads the screen
// with Screen or a render texture with Read; Rgba and Dominant then judge the pixel. A second
// screen read within a frame reuses the first picture, so a test that wants a fresh one calls
// Frames in between. Pixel rows count from the top, while camera rectangles and world y count from
// the bottom.
constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Takes a pointer to four channel bytes and lets each be off by up to 2, so a blend of 0.5 passes
// as 128 whether it was rounded to 127 or 128. The listener casts to int because a byte would
// print as a character.
MATCHER_P4(Rgba, r, g, b, a, "") {
  const int want[4] = {r, g, b, a};
  for (int c = 0; c < 4; ++c)
    if (std::abs(int(arg[c]) - want[c]) > 2) {
      *result_listener << "is (" << int(arg[0]) << ", " << int(arg[1]) << ", " << int(arg[2]) << ", " << int(arg[3])
                       << ")";
      return false;
    }
  return true;
}

/// 'r', 'g' or 'b' for a pixel where one channel stands out, 'w' for white
/// (any alpha), 'k' for black, '?' otherwise.
char Dominant(const std::uint8_t* p) {
  // White and black are settled first, so the later tests see pixels that are neither very bright
  // nor very dark in all three channels.
  const int r = p[0], g = p[1], b = p[2];
  if (r > 200 && g > 200 && b > 200) return 'w';
  if (r < 40 && g < 40 && b < 40) return 'k';
  // The leading channel must exceed twice the next one plus 40, so shaded colours still count:
  // 180, 60, 60 gives 'r' because 180 > 160, while 150, 60, 60 gives '?'.
  if (r > 2 * std::max(g, b) + 40) return 'r';
  if (g > 2 * std::max(r, b) + 40) return 'g';
  if (b > 2 * std::max(r, g) + 40) return 'b';
  return '?';
}

class CameraDraw : public RenderTest {};

TEST_F(CameraDraw, EveryShaderCompilesInEveryVariant) {
  EXPECT_THAT(renderer().CompileAllShaders(), ::testing::IsEmpty());
  // A list of compile failures says nothing about a shader that is absent, so the names that
  // materials rely on are looked up as well.
  for (const char* name : {"Velnari/Body", "Velnari/Eye", "Velnari/Eye3D", "Velnari/Eyelash3D", "Velnari/Hair3D",
                           "Velnari/ClearOrNot", "Unlit/Transparent", "Sprites/Default", "UI/Default"})
    EXPECT_TRUE(renderer().HasShader(name)) << name;
}

TEST_F(CameraDraw, HigherDepthDrawsLaterInsideItsRectangle) {
  engine::Camera& whole = AddCamera("Whole", {0, 0, -5});
  whole.backgroundColor = kBlue;
  engine::Camera& corner = AddCamera("Corner", {0, 0, -5});
  corner.backgroundColor = kGreen;
  corner.rect = {0, 0, 0.5f, 0.5f};  // the bottom-left quarter
  corner.depth = 1;
  Frames(1);
  Image screen = Screen();
  // Column 10 and row 50 of the 64 x 64 screen lie in the left half and the lower half (rows 32 to
  // 63), which is where the rectangle from 0 to 0.5 lands.
  EXPECT_THAT(screen.at(10, 50), Rgba(0, 255, 0, 255)) << "bottom left (top row first)";
  EXPECT_THAT(screen.at(50, 50), Rgba(0, 0, 255, 255));
  EXPECT_THAT(screen.at(10, 10), Rgba(0, 0, 255, 255));

  // The order of creation stays the same, so the changed pixel comes from depth alone.
  corner.depth = -1;  // now the whole view clears over it
  Frames(1);
  screen = Screen();
  EXPECT_THAT(screen.at(10, 50), Rgba(0, 0, 255, 255));
}

TEST_F(CameraDraw, ClearFlagsKeepWhatTheyShould) {
  // The first camera clears to blue and draws a near opaque quad; the
  // second clears by its flags and draws a far quad behind the near one.
  auto target = std::make_shared<engine::RenderTexture>("target", 32, 32);
  engine::Camera& first = AddCamera("First", {0, 0, -5});
  first.targetTexture = target;
  first.backgroundColor = kBlue;
  // Bit n of a mask stands for layer n. First sees layer 1 and Second layer 2, so neither draws
  // the other's quad.
  first.cullingMask = 1 << 1;
  AddRenderer("Near", Quad(2), Lit(kRed), {0, 0, 0}).object().SetLayer(1);
  // It stands exactly where First does, so the depths First leaves in the shared target compare
  // directly with its own: the near quad is 5 away, the far one 6.
  engine::Camera& second = AddCamera("Second", {0, 0, -5});
  second.targetTexture = target;
  second.depth = 1;
  // White is used by no quad and not by First, so a white pixel proves that this camera cleared
  // the colour.
  second.backgroundColor = {1, 1, 1, 0};
  second.cullingMask = 1 << 2;
  AddRenderer("Far", Quad(1), Lit(kGreen), {0, 0, 1}).object().SetLayer(2);

  const struct {
    CameraClear flags;
    char centre;  // where both quads are
    char edge;    // where neither is
  } cases[] = {
      {CameraClear::kColor, 'g', 'w'},    // all cleared: only the far quad
      {CameraClear::kDepth, 'g', 'b'},    // colour kept, depth cleared: the far quad shows
      {CameraClear::kNothing, 'r', 'b'},  // the near quad's depth hides the far one
  };
  // Both cameras draw again for each case, so First lays down its blue and its red quad afresh and
  // no case depends on the one before.
  for (const auto& c : cases) {
    second.clearFlags = c.flags;
    Frames(1);
    const Image image = Read(*target);
    EXPECT_EQ(Dominant(image.at(16, 16)), c.centre) << int(c.flags);
    EXPECT_EQ(Dominant(image.at(1, 16)), c.edge) << int(c.flags);
  }
}

TEST_F(CameraDraw, LayersOutsideTheMaskAreNotDrawn) {
  engine::Camera& camera = AddCamera("Camera", {0, 0, -5});
  camera.backgroundColor = {0, 0, 0, 1};
  engine::MeshRenderer& quad = AddRenderer("Quad", Quad(4), Flat(kRed), {0, 0, 0});
  quad.object().SetLayer(5);
  camera.cullingMask = ~(1 << 5);
  Frames(1);
  EXPECT_THAT(Screen().at(32, 32), Rgba(0, 0, 0, 255));
  // The same quad now shows, which proves that the black pixel above came from the mask and not
  // from a quad out of sight.
  camera.cullingMask = 1 << 5;
  Frames(1);
  EXPECT_THAT(Screen().at(32, 32), Rgba(255, 0, 0, 255));
}

TEST_F(CameraDraw, DrawsWhatIsEnabledAsItChanges) {
  engine::Camera& camera = AddCamera("Camera", {0, 0, -5});
  camera.backgroundColor = {0, 0, 0, 1};
  engine::MeshRenderer& quad = AddRenderer("Quad", Quad(4), Flat(kRed), {0, 0, 0});
  engine::Object& hidden = engine::Object::Create("Hidden");
  hidden.SetActive(false);
  // The steps run in order and each starts from the state the last one left. Destroying the parent
  // takes the quad with it, so `quad` must not be used after that step; the last one touches the
  // camera alone.
  const struct {
    const char* step;
    std::function<void()> change;
    char centre;
  } steps[] = {
      {"as made", [] {}, 'r'},
      {"object inactive", [&] { quad.object().SetActive(false); }, 'k'},
      {"object active again", [&] { quad.object().SetActive(true); }, 'r'},
      {"renderer disabled", [&] { quad.SetEnabled(false); }, 'k'},
      {"renderer enabled again", [&] { quad.SetEnabled(true); }, 'r'},
      {"under an inactive parent", [&] { quad.object().SetParent(&hidden); }, 'k'},
      {"the parent shown", [&] { hidden.SetActive(true); }, 'r'},
      {"the parent destroyed at once", [&] { engine::DestroyImmediate(hidden); }, 'k'},
      {"the camera disabled", [&] { camera.SetEnabled(false); }, 'k'},
  };
  for (const auto& s : steps) {
    // The change comes before the frame and the read after it, so the picture cannot be the one
    // drawn for the previous step.
    s.change();
    Frames(1);
    EXPECT_EQ(Dominant(Screen().at(32, 32)), s.centre) << s.step;
  }
  // A camera enabled later draws later among cameras of the same depth.
  camera.SetEnabled(true);
  // Made after the other camera was enabled again, so its green clear covers that camera's black.
  // Making it before would turn the order round.
  engine::Camera& later = AddCamera("Later", {0, 0, -5});
  later.backgroundColor = kGreen;
  Frames(1);
  EXPECT_EQ(Dominant(Screen().at(32, 32)), 'g');
}

TEST_F(CameraDraw, WhatShowsNothingIsNotDrawnOrRead) {
  engine::Camera& camera = AddCamera("Camera", {0, 0, -5});
  camera.backgroundColor = {0, 0, 0, 1};
  auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::make_shared<engine::Texture>("t", 1, 1, std::vector<std::uint8_t>{r, g, b, a});
  };
  // A blended quad whose picture is clear everywhere changes no pixel, so it is skipped.
  auto decal = Flat(kRed);
  decal->SetTexture("_MainTex", solid(255, 0, 0, 0));
  // One unit nearer to the camera than the lids, so it covers them once its picture shows.
  AddRenderer("Decal", Quad(4), decal, {0, 0, -1});
  // Eye lids in layers over green skin: a layer that is missing or clear is not read.
  auto lids = std::make_shared<engine::Material>("lids", "Velnari/Eye3D");
  lids->SetColor("_SkinColor", kGreen);
  AddRenderer("Lids", Quad(4), lids, {0, 0, 0});
  const struct {
    const char* step;
    std::shared_ptr<engine::Texture> eyelid;
    char centre;
    std::uint64_t draws;
  } steps[] = {
      {"no eyelid", nullptr, 'g', 1},
      {"a clear eyelid", solid(255, 0, 0, 0), 'g', 1},
      {"a red eyelid", solid(255, 0, 0, 255), 'r', 1},
  };
  for (const auto& s : steps) {
    lids->SetTexture("_EyelidTex", s.eyelid);
    // Taken before Screen because the read is what draws. The difference is the cost of this one
    // picture: 1 means the lids were drawn and the decal was not.
    const std::uint64_t before = renderer().stats().drawCalls;
    EXPECT_EQ(Dominant(Screen().at(32, 32)), s.centre) << s.step;
    EXPECT_EQ(renderer().stats().drawCalls - before, s.draws) << s.step;
    // Ends the frame, so the next read draws again with the next eyelid.
    Frames(1);
  }
  decal->SetTexture("_MainTex", solid(255, 0, 0, 255));
  // The lids are still red from the last step and the decal is red too, so here it is the count of
  // 2 that shows the decal was drawn.
  const std::uint64_t before = renderer().stats().drawCalls;
  EXPECT_EQ(Dominant(Screen().at(32, 32)), 'r');
  EXPECT_EQ(renderer().stats().drawCalls - before, 2u) << "a picture that shows is drawn";
}

TEST_F(CameraDraw, AlphaIsOneForOpaqueAndOverForBlended) {
  auto target = std::make_shared<engine::RenderTexture>("target", 16, 16);
  engine::Camera& camera = AddCamera("Camera", {0, 0, -5});
  camera.targetTexture = target;
  camera.backgroundColor = {0, 0, 0, 0};
  camera.orthographic = true;
  // The view spans -1 to 1 both ways, so 16 pixels give 8 to a unit. The opaque quad, halved in
  // width and centred on x = -0.5, covers columns 0 to 7.
  camera.orthographicSize = 1;
  // Left half: an opaque quad; right half: nothing. Over both, a quad of
  // alpha 0.5 across the top half.
  AddRenderer("Opaque", Quad(2), Lit({0, 0, 1, 0.2f}), {-0.5, 0, 1}).object().transform().SetLocalScale({0.5, 1, 1});
  engine::MeshRenderer& glass = AddRenderer("Glass", Quad(2), Flat({1, 0, 0, 0.5f}), {0, 0, 0});
  glass.object().transform().SetLocalScale({1, 0.5, 1});
  // Half as high and centred on y = 0.5, the glass spans y from 0 to 1, which is rows 0 to 7 from
  // the top.
  glass.object().transform().SetPosition({0, 0.5, 0});
  Frames(1);
  const Image image = Read(*target);
  EXPECT_EQ(image.at(4, 12)[3], 255) << "opaque writes 1 whatever its colour's alpha";
  EXPECT_EQ(image.at(12, 12)[3], 0) << "nothing drawn";
  // Alpha blends as source + destination x (1 - source): 0.5 + 0 x 0.5 is 128 here, and 0.5 + 1 x
  // 0.5 is 255 over the opaque quad.
  EXPECT_NEAR(image.at(12, 4)[3], 128, 2) << "0.5 over nothing";
  EXPECT_EQ(image.at(4, 4)[3], 255) << "0.5 over opaque";
  EXPECT_NEAR(image.at(12, 4)[0], 128, 2) << "colour by source alpha";
}

TEST_F(CameraDraw, BlendedObjectsDrawBackToFront) {
  engine::Camera& camera = AddCamera("Camera", {0, 0, -5});
  camera.backgroundColor = {0, 0, 0, 1};
  // Both orders of creation must give the same pixel. Drawn simply as made, the near quad first
  // would give red 64 and green 128.
  for (bool near_first : {true, false}) {
    engine::MeshRenderer* a = nullptr;
    engine::MeshRenderer* b = nullptr;
    if (near_first) {
      a = &AddRenderer("Near", Quad(2), Flat({1, 0, 0, 0.5f}), {0, 0, 0});
      b = &AddRenderer("Far", Quad(2), Flat({0, 1, 0, 0.5f}), {0, 0, 1});
    } else {
      b = &AddRenderer("Far", Quad(2), Flat({0, 1, 0, 0.5f}), {0, 0, 1});
      a = &AddRenderer("Near", Quad(2), Flat({1, 0, 0, 0.5f}), {0, 0, 0});
    }
    Frames(1);
    // Green over black, then red over that: red 128, green 64.
    EXPECT_THAT(Screen().at(32, 32), Rgba(128, 64, 0, 255)) << near_first;
    // Both quads go at once; left in the scene, they would blend into the second round's pixel.
    engine::DestroyImmediate(a->object());
    engine::DestroyImmediate(b->object());
  }
}

TEST_F(CameraDraw, TheScreenIsDrawnOnlyWhenRead) {
  AddCamera("Camera", {0, 0, -5}).backgroundColor = kRed;
  // The counter runs on across draws, so the test compares differences from this point.
  const auto before = renderer().stats().screenDraws;
  Frames(3);
  EXPECT_EQ(renderer().stats().screenDraws, before);
  EXPECT_THAT(Screen().at(0, 0), Rgba(255, 0, 0, 255));
  Screen();
  EXPECT_EQ(renderer().stats().screenDraws, before + 1) << "a second read in the same frame draws nothing";
  Frames(1);
  Screen();
  EXPECT_EQ(renderer().stats().screenDraws, before + 2);
}

TEST_F(CameraDraw, RenderDrawsATargetNowAndEveryFrame) {
  auto target = std::make_shared<engine::RenderTexture>("target", 8, 8);
  engine::Camera& camera = AddCamera("Camera", {0, 0, -5});
  camera.targetTexture = target;
  camera.backgroundColor = kGreen;
  // No frame has passed yet, so the green pixel can come from this call alone.
  camera.Render();
  EXPECT_THAT(Read(*target).at(4, 4), Rgba(0, 255, 0, 255)) << "drawn before any frame";
  camera.backgroundColor = kBlue;
  Frames(1);
  EXPECT_THAT(Read(*target).at(4, 4), Rgba(0, 0, 255, 255)) << "drawn at the frame without a read";
}

TEST_F(CameraDraw, AScreenWithoutCamerasIsOpaqueBlack) {
  // With no camera there is no background colour to clear with, yet alpha must still come out as
  // 255.
  EXPECT_THAT(Screen().at(5, 5), Rgba(0, 0, 0, 255));
}

}  // namespace
}  // namespace velnari_test
