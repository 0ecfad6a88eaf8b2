// Render targets and textures: used by materials, read back, shared and
// released, wrapped, filtered.

#include <gmock/gmock.h>

#include "support/meshes.h"
#include "support/render_fixture.h"

namespace velnari_test {
namespace {

/// A texture of one colour, or of two halves (left, right) when `right` is given.
std::shared_ptr<engine::Texture> Pixels(int width, int height, glm::u8vec4 left, glm::u8vec4 right) {
  // Each row is the same, so it does not matter here whether rows run up or down.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The half is an integer division: a width of 2 gives one texel of each colour, a width of 1
      // gives `right` alone.
      const glm::u8vec4 c = x < width / 2 ? left : right;
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  return std::make_shared<engine::Texture>("pixels", width, height, std::move(rgba));
}
std::shared_ptr<engine::Texture> Pixels(glm::u8vec4 colour) { return Pixels(4, 4, colour, colour); }

/// An unlit material showing `texture` whole.
std::shared_ptr<engine::Material> Showing(std::shared_ptr<engine::Texture> texture) {
  auto material = std::make_shared<engine::Material>("showing", "Unlit/Transparent");
  // The material now shares ownership of the texture, so a texture lives on after the test drops
  // its own pointer.
  material->SetTexture("_MainTex", std::move(texture));
  return material;
}

// Adds a viewer that sees layer 1 alone. Tests put what their own target cameras draw on layer 2,
// which keeps it off the screen.
class RenderTarget : public RenderTest {
 protected:
  /// A screen camera looking at a quad that fills its view.
  engine::MeshRenderer& ScreenQuad(std::shared_ptr<engine::Material> material) {
    // One test finds this camera again by its name, so the name must stay in step with that
    // lookup.
    engine::Camera& camera = AddCamera("Viewer", {0, 0, -5});
    camera.orthographic = true;
    camera.orthographicSize = 1;
    camera.backgroundColor = {0, 0, 0, 1};
    camera.cullingMask = 1 << 1;
    // An orthographic size of 1 shows 2 units of height, which a quad of side 2 fills exactly on
    // the square screen.
    engine::MeshRenderer& quad = AddRenderer("Screen quad", Quad(2), std::move(material), {0, 0, 0});
    quad.object().SetLayer(1);
    return quad;
  }
};

TEST_F(RenderTarget, ATargetDrawnInOneFrameIsATextureInTheNext) {
  auto target = std::make_shared<engine::RenderTexture>("mirror", 32, 32);
  engine::Camera& inner = AddCamera("Inner", {0, 0, -5});
  inner.targetTexture = target;
  inner.backgroundColor = {0, 1, 0, 1};
  // Nothing is on layer 2, so the target holds the plain clear colour. The mask also keeps this
  // camera from drawing the quad that shows its own target.
  inner.cullingMask = 1 << 2;
  ScreenQuad(Showing(target));
  Frames(1);
  EXPECT_EQ(Screen().at(32, 32)[1], 255) << "the screen shows the target's green";
  inner.backgroundColor = {1, 0, 0, 1};
  Frames(1);
  EXPECT_EQ(Screen().at(32, 32)[0], 255) << "and follows it";
}

TEST_F(RenderTarget, ANewTargetIsClearWhereverItIsReadBeforeACameraDrawsIt) {
  using ::testing::ElementsAre;
  // Copied to ints so that ElementsAre has a container to match and a failure prints numbers.
  auto pixel = [](const Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  auto unseen = std::make_shared<engine::RenderTexture>("unseen", 16, 16);
  EXPECT_THAT(pixel(Read(*unseen), 8, 8), ElementsAre(0, 0, 0, 0)) << "read back";
  engine::MeshRenderer& quad = ScreenQuad(Showing(unseen));
  quad.object().transform().SetLocalPosition({0, 0, 1});
  // The target's alpha of 0 must let this red through; any leftover content in the new target
  // would tint or hide it.
  engine().FindObject("Viewer")->GetComponent<engine::Camera>()->backgroundColor = {1, 0, 0, 1};
  Frames(1);
  EXPECT_THAT(pixel(Screen(), kScreen / 2, kScreen / 2), ElementsAre(255, 0, 0, 255)) << "sampled, over red";

  // A camera that clears nothing draws over the new target's clear colour
  // and depth: the far plane, so a quad anywhere in view shows.
  auto kept = std::make_shared<engine::RenderTexture>("kept", 16, 16);
  engine::Camera& keeper = AddCamera("Keeper", {0, 0, -5});
  keeper.targetTexture = kept;
  keeper.clearFlags = engine::CameraClear::kNothing;
  keeper.orthographic = true;
  keeper.orthographicSize = 1;
  keeper.cullingMask = 1 << 2;
  // The quad is 15 units from the camera, so it shows only if the depth starts at the far plane.
  // It covers the middle 8 of 16 pixels each way, so (8, 8) is inside and (0, 0) outside.
  AddRenderer("Half", Quad(1), Flat({0, 1, 0, 1}), {0, 0, 10}).object().SetLayer(2);
  keeper.Render();
  const Image drawn = Read(*kept);
  EXPECT_THAT(pixel(drawn, 8, 8), ElementsAre(0, 255, 0, 255)) << "the quad, in front of the cleared depth";
  EXPECT_THAT(pixel(drawn, 0, 0), ElementsAre(0, 0, 0, 0)) << "the clear colour around it";
}

TEST_F(RenderTarget, AnyTargetSizeDrawsAndReadsBack) {
  for (const glm::ivec2 size : {glm::ivec2(1, 1), glm::ivec2(37, 19), glm::ivec2(720, 1280)}) {
    auto target = std::make_shared<engine::RenderTexture>("odd", size.x, size.y);
    engine::Camera& camera = AddCamera("Camera", {0, 0, -5});
    camera.targetTexture = target;
    camera.backgroundColor = {0, 0, 1, 0.5f};
    camera.Render();
    // The last column and row, such as (36, 18) of 37 x 19, would be missed first if a size were
    // rounded down. An alpha of 0.5 reads as 128.
    const std::vector<std::uint8_t> corner = renderer().ReadPixels(target.get(), {size.x - 1, size.y - 1, 1, 1});
    EXPECT_THAT(corner, ::testing::ElementsAre(0, 0, 255, 128)) << size.x << " x " << size.y;
    EXPECT_EQ(target->depthBits(), 24);
    // Without this the camera would stay in the scene and keep its target alive through the next
    // sizes.
    engine().DestroyImmediate(camera.object());
  }
}

TEST_F(RenderTarget, ReadingARectangleGivesThoseRowsFromTheBottom) {
  auto target = std::make_shared<engine::RenderTexture>("halves", 16, 16);
  engine::Camera& top = AddCamera("Top", {0, 0, -5});
  top.targetTexture = target;
  top.backgroundColor = {1, 0, 0, 1};
  top.rect = {0, 0.5f, 1, 0.5f};
  engine::Camera& bottom = AddCamera("Bottom", {0, 0, -5});
  bottom.targetTexture = target;
  bottom.backgroundColor = {0, 0, 1, 1};
  bottom.rect = {0, 0, 1, 0.5f};
  Frames(1);
  // The rectangle is x, y, width and height with y from the bottom. The halves meet at row 8, so
  // rows 6 and 7 are blue, 8 and 9 red.
  const std::vector<std::uint8_t> rows = renderer().ReadPixels(target.get(), {2, 6, 3, 4});  // rows 6 to 9
  ASSERT_EQ(rows.size(), 3u * 4u * 4u);
  EXPECT_EQ(rows[2], 255) << "the first row read is the lowest: blue";
  // The last pixel begins 4 bytes before the end, so this is its red; index 2 above is the first
  // pixel's blue.
  EXPECT_EQ(rows[rows.size() - 4], 255) << "the last is red";
  // 10 + 8 = 18 passes the edge at 16, and that throws instead of returning a smaller rectangle.
  EXPECT_THROW(renderer().ReadPixels(target.get(), {10, 10, 8, 8}), std::invalid_argument);
}

TEST_F(RenderTarget, ASharedTextureOutlivesOneUsersRelease) {
  auto texture = Pixels({255, 0, 255, 255});
  auto first = Showing(texture), second = Showing(texture);
  engine::MeshRenderer& shown = ScreenQuad(second);
  AddRenderer("Other", Quad(1), first, {5, 0, 0}).object().SetLayer(1);  // off to the side
  Frames(1);
  Screen();
  // Counted after a draw, when the shared texture is already uploaded.
  const std::size_t live = renderer().stats().liveTextures;

  first->SetTexture("_MainTex", nullptr);  // one user lets go
  // The test's own pointer goes too, which leaves the second material as the one owner.
  texture.reset();
  Frames(1);
  const Image screen = Screen();
  EXPECT_THAT(std::vector<int>(screen.at(32, 32), screen.at(32, 32) + 3), ::testing::ElementsAre(255, 0, 255))
      << "the other material still draws it";
  EXPECT_EQ(renderer().stats().liveTextures, live);

  // The renderer's material is the same object as `second`, so this ends the texture itself.
  shown.sharedMaterials[0]->SetTexture("_MainTex", nullptr);  // the last user lets go
  second.reset();
  // The upload outlives the texture until this call, which must therefore come before the count is
  // compared.
  renderer().Sweep();
  EXPECT_EQ(renderer().stats().liveTextures, live - 1) << "freed at the next sweep";
}

TEST_F(RenderTarget, TextureMemoryIsCountedUntilTheSweepFreesIt) {
  // A copy takes every level of its texture; a target, its resolved colour.
  constexpr std::uint64_t kFourByFour = (16 + 4 + 1) * 4, kEightByEight = (64 + 16 + 4 + 1) * 4;
  // 16 x 8 pixels of 4 bytes are 512. The copies count their smaller levels as well: 21 texels or
  // 84 bytes for 4 x 4, and 85 texels or 340 bytes for 8 x 8.
  constexpr std::uint64_t kTarget = 16 * 8 * 4;
  auto kept = std::make_shared<engine::RenderTexture>("kept", 2, 2);  // counted throughout
  Read(*kept);
  Frames(1);
  Screen();
  // Taken after a first frame and screen read, so whatever those create is part of the baseline.
  // It is a copy, so later draws do not change it.
  const engine::RenderStats before = renderer().stats();
  // Pixels in main memory have a counter of their own, apart from the renderer's GPU count.
  const std::uint64_t pixels = engine::Texture::LiveBytes();
  auto texture = Pixels({255, 0, 0, 255});
  EXPECT_EQ(engine::Texture::LiveBytes() - pixels, 64u) << "its pixels; the upload makes its levels";
  engine::MeshRenderer& quad = ScreenQuad(Showing(texture));
  Frames(1);
  Screen();
  EXPECT_EQ(renderer().stats().liveTextures, before.liveTextures + 1);
  EXPECT_EQ(renderer().stats().liveTextureBytes - before.liveTextureBytes, kFourByFour);

  // 8 x 8 x 4 = 256 bytes. The larger picture replaces the old one in both counts, so the 84 bytes
  // of the first upload must be gone as well.
  texture->SetPixels(8, 8, std::vector<std::uint8_t>(256, 255));
  Frames(1);
  Screen();
  EXPECT_EQ(renderer().stats().liveTextures, before.liveTextures + 1) << "uploaded again into its copy";
  EXPECT_EQ(renderer().stats().liveTextureBytes - before.liveTextureBytes, kEightByEight);
  EXPECT_EQ(engine::Texture::LiveBytes() - pixels, 256u);
  auto target = std::make_shared<engine::RenderTexture>("counted", 16, 8);
  // Reading is enough to create the target on the GPU; no camera has drawn it.
  Read(*target);
  EXPECT_EQ(renderer().stats().liveTextureBytes - before.liveTextureBytes, kEightByEight + kTarget);

  // A skinned figure's bone texture is the renderer's own: it never counts.
  const Figure figure = MakeFigure({0, 0, 0}, Flat({1, 1, 1, 1}, "Velnari/Body"));
  // Out of the viewer's sight the figure would not be drawn, and the test would say nothing about
  // its bone texture.
  figure.renderer->object().SetLayer(1);  // in the viewer's sight
  Frames(1);
  Screen();
  engine().DestroyImmediate(*figure.root);
  Frames(1);  // its GPU state goes with its memory, after the frame
  // The material, then the two pointers of the test: all must let go before the texture and the
  // target can die.
  quad.sharedMaterials[0]->SetTexture("_MainTex", nullptr);
  texture.reset();
  target.reset();
  EXPECT_EQ(engine::Texture::LiveBytes(), pixels) << "the pixels go with the texture";
  EXPECT_EQ(renderer().stats().liveTextureBytes - before.liveTextureBytes, kEightByEight + kTarget)
      << "the GPU copies wait for the sweep";
  // The last two comparisons hold only after this, since the pixels go at once but the GPU copies
  // stay until the sweep.
  renderer().Sweep();
  EXPECT_EQ(renderer().stats().liveTextures, before.liveTextures);
  EXPECT_EQ(renderer().stats().liveTextureBytes, before.liveTextureBytes);
}

TEST_F(RenderTarget, ChangedPixelsAreUploadedAgain) {
  auto texture = Pixels({255, 0, 0, 255});
  ScreenQuad(Showing(texture));
  Frames(1);
  EXPECT_EQ(Screen().at(32, 32)[0], 255);
  // All 64 bytes are 0, alpha included, so the quad turns clear and the viewer's black background
  // shows.
  texture->SetPixels(4, 4, std::vector<std::uint8_t>(64, 0));
  Frames(1);
  EXPECT_EQ(Screen().at(32, 32)[0], 0);
}

TEST_F(RenderTarget, WrappedGlTextureDrawsLikeItsOwner) {
  auto owner = Pixels({0, 200, 100, 255});
  const std::uint32_t name = renderer().GlTextureOf(*owner);
  // OpenGL keeps the name 0 for no texture, so any other value means the texture was really
  // created.
  ASSERT_NE(name, 0u);
  // The wrapper gets a name and a size, no pixels. The test holds `owner` to the end, so the
  // texture behind the name stays alive while it is drawn.
  ScreenQuad(Showing(renderer().WrapTexture(name, 4, 4)));
  Frames(1);
  const Image screen = Screen();
  EXPECT_THAT(std::vector<int>(screen.at(32, 32), screen.at(32, 32) + 3), ::testing::ElementsAre(0, 200, 100));
}

TEST_F(RenderTarget, FilterAndWrapModesShowAsTheySay) {
  // A texture of two texels, black and white, stretched over the screen.
  auto texture = Pixels(2, 1, {0, 0, 0, 255}, {255, 255, 255, 255});
  // Leaves the two texels as the only ones that can be sampled, so each grey below comes from the
  // filter.
  texture->mipmaps = false;
  ScreenQuad(Showing(texture));
  const struct {
    engine::TextureFilter filter;
    engine::TextureWrap wrap;
    bool hard_edge;    // point sampling: no grey between the halves
    bool edge_blends;  // repeat: the left edge blends with the right texel
  } cases[] = {
      {engine::TextureFilter::kPoint, engine::TextureWrap::kClamp, true, false},
      {engine::TextureFilter::kBilinear, engine::TextureWrap::kClamp, false, false},
      {engine::TextureFilter::kBilinear, engine::TextureWrap::kRepeat, false, true},
  };
  for (const auto& c : cases) {
    // The pixels stay the same through all cases, so the new modes must take effect without
    // another upload.
    texture->filter = c.filter;
    texture->wrap = c.wrap;
    Frames(1);
    const Image screen = Screen();
    // Each texel covers 32 columns, with centres at 16 and 48. Column 28 lies about 0.39 of the
    // way from black to white: bilinear gives a clear grey, point sampling stays at 0.
    const int middle_left = screen.at(28, 32)[0];
    EXPECT_EQ(middle_left < 5, c.hard_edge) << middle_left;
    // Column 0 lies left of the black texel's centre. Repeat mixes in almost half of the white
    // texel from the other side, about 123; clamp stays black.
    EXPECT_EQ(screen.at(0, 32)[0] > 60, c.edge_blends) << int(screen.at(0, 32)[0]);
  }
}

TEST_F(RenderTarget, AMaterialWithAnUnknownShaderIsSkippedWithOneError) {
  ScreenQuad(std::make_shared<engine::Material>("lost", "Nowhere/Missing"));
  Frames(3);
  // The screen is drawn at each of the two reads, in different frames, so the error has two
  // chances to be logged.
  Screen();
  Frames(1);
  Screen();
  const std::string console = ConsoleText();
  const auto first = console.find("no shader named \"Nowhere/Missing\"");
  ASSERT_NE(first, std::string::npos);
  // The search goes on just past the first match, so a second message would be found.
  EXPECT_EQ(console.find("no shader named", first + 1), std::string::npos) << "said once";
}

TEST_F(RenderTarget, AMaterialFindsItsShaderAgainByName) {
  auto material = std::make_shared<engine::Material>("renamed", "Nowhere/Missing");
  material->SetColor("_Color", {0, 1, 0, 1});
  ScreenQuad(material);
  Frames(1);
  EXPECT_EQ(Screen().at(32, 32)[1], 0);
  // The same material object gets another name after a failed draw, so the failure must not be
  // remembered against the material.
  material->shaderName = "Unlit/Transparent";
  Frames(1);
  EXPECT_EQ(Screen().at(32, 32)[1], 255);
}

TEST_F(RenderTarget, AMeshWithAnIndexOutOfRangeIsRefusedNotDrawn) {
  auto mesh = Quad(2);
  // The quad has 4 vertices, so valid indices run from 0 to 3. This one sits in the second
  // triangle and leaves the first intact.
  mesh->subMeshes[0].indices[4] = 99;
  // The mesh is replaced before any frame, so the intact quad is never drawn.
  ScreenQuad(Lit({1, 1, 1, 1})).mesh = mesh;
  Frames(1);
  // Black means that nothing of the mesh was drawn; the message below gives the reason.
  EXPECT_EQ(Screen().at(32, 32)[0], 0);
  EXPECT_THAT(ConsoleText(), ::testing::HasSubstr("index 99 is beyond its 4 vertices"));
}

}  // namespace
}  // namespace velnari_test
