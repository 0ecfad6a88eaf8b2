// Which draws are skipped, which layers a material shows, and the order
// draws go in.

#include <gmock/gmock.h>

#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/render/draw_rules.h"

namespace velnari_test {
namespace {

std::string NoInclude(const std::string& file) { throw engine::ShaderError(file); }

/// A 2 x 1 texture with the given alphas.
std::shared_ptr<engine::Texture> Alphas(std::uint8_t left, std::uint8_t right) {
  return std::make_shared<engine::Texture>("t", 2, 1, std::vector<std::uint8_t>{255, 0, 0, left, 255, 0, 0, right});
}

// The draw's alpha comes from the picture, the colour and the mask together, so one of them at 0
// everywhere is enough to show nothing. The mask defaults to clear, so a material that sets none
// shows nothing either.
const engine::ShaderSource kBlended = engine::ParseShader("Test/Blended",
                                                          "#pragma blend\n"
                                                          "#pragma alpha_from _MainTex _Color _Mask\n"
                                                          "#pragma default _Color 1 1 1 1\n"
                                                          "#pragma default _Mask clear\n",
                                                          NoInclude);
// The two defaults differ on purpose: a clear texture equals the default of _Makeup but not that
// of _Picture, so the same texture counts for one layer and not for the other.
const engine::ShaderSource kLayered = engine::ParseShader("Test/Layered",
                                                          "#pragma layer _Picture\n"
                                                          "#pragma layer _Makeup\n"
                                                          "#pragma default _Picture white\n"
                                                          "#pragma default _Makeup clear\n",
                                                          NoInclude);

TEST(DrawRules, ABlendedDrawWithNothingToShowIsSkipped) {
  struct Case {
    const char* what;
    std::shared_ptr<engine::Texture> picture;
    glm::vec4 colour;
    bool mask;
    bool nothing;
  };
  // A single texel with alpha 1 of 255 is enough to keep the draw; the whole texture must be at 0
  // for a skip.
  const Case cases[] = {
      {"a picture with some alpha", Alphas(0, 1), glm::vec4(1), true, false},
      {"a picture clear everywhere", Alphas(0, 0), glm::vec4(1), true, true},
      {"a colour of alpha 0", Alphas(255, 255), glm::vec4(1, 1, 1, 0), true, true},
      {"no mask: its default is clear", Alphas(255, 255), glm::vec4(1), false, true},
      {"no picture: the default is white", nullptr, glm::vec4(1), true, false},
  };
  for (const Case& c : cases) {
    engine::Material material("m", "Test/Blended");
    if (c.picture) material.SetTexture("_MainTex", c.picture);
    material.SetColor("_Color", c.colour);
    // Faint but not 0, so a mask that is set is not the reason for a skip.
    if (c.mask) material.SetTexture("_Mask", Alphas(9, 9));
    EXPECT_EQ(engine::DrawsNothing(material, kBlended), c.nothing) << c.what;
  }
  // The bare material sets no mask, so with blending on its clear default would skip the draw. The
  // false result therefore comes from the blend state alone.
  engine::ShaderSource opaque = kBlended;
  opaque.state.blend = false;
  EXPECT_FALSE(engine::DrawsNothing(engine::Material("m", "Test/Opaque"), opaque)) << "opaque draws always show";
}

TEST(DrawRules, ALayerIsReadOnlyWhenItsTextureShows) {
  struct Case {
    const char* what;
    std::shared_ptr<engine::Texture> picture, makeup;
    unsigned layers;
  };
  const unsigned picture = engine::kVariantFirstLayer, makeup = engine::kVariantFirstLayer << 1;
  // A missing texture leaves its bit off even where the default is white, as "neither" shows for
  // _Picture.
  const Case cases[] = {
      {"neither", nullptr, nullptr, 0},
      {"both", Alphas(255, 255), Alphas(0, 40), picture | makeup},
      {"make-up clear everywhere: as if missing", nullptr, Alphas(0, 0), 0},
      {"a clear picture over a white default still shows", Alphas(0, 0), nullptr, picture},
  };
  for (const Case& c : cases) {
    engine::Material material("m", "Test/Layered");
    if (c.picture) material.SetTexture("_Picture", c.picture);
    if (c.makeup) material.SetTexture("_Makeup", c.makeup);
    EXPECT_EQ(engine::LayersShown(material, kLayered), c.layers) << c.what;
  }
  // The text gets a define for a layer whose bit is set, named HAS plus the property name, and
  // none for the other.
  EXPECT_THAT(engine::StageText(kLayered, "FRAGMENT", makeup), ::testing::HasSubstr("#define HAS_Makeup 1\n"));
  EXPECT_THAT(engine::StageText(kLayered, "FRAGMENT", makeup), ::testing::Not(::testing::HasSubstr("HAS_Picture")));
}

TEST(DrawRules, OpaqueGoesFrontToBackAndBlendedBackToFront) {
  const glm::dvec3 eye(0, 0, -10);
  engine::WorldBounds near, far;
  near.Encapsulate({-1, -1, -2});
  near.Encapsulate({1, 1, 2});  // its front at z = -2, 8 from the eye
  far.Encapsulate({-1, -1, 0});
  far.Encapsulate({1, 1, 1});
  // Opaque distance runs to the nearest point of the box. The eye is level with the box in x and
  // y, so z alone counts: -2 - (-10) = 8.
  EXPECT_DOUBLE_EQ(engine::SortDistance(near, 2000, eye), 8);
  EXPECT_DOUBLE_EQ(engine::SortDistance(near, 3000, eye), 10) << "blended: to the centre";
  EXPECT_DOUBLE_EQ(engine::SortDistance(near, 2000, {0, 0, 0}), 0) << "from inside the box";

  // The arguments are the queue and distance of one draw, then those of the other. At 2000 the
  // nearer goes first, at 3000 the farther.
  EXPECT_TRUE(engine::DrawsBefore(2000, 8, 2000, 10));
  EXPECT_FALSE(engine::DrawsBefore(2000, 10, 2000, 8));
  EXPECT_TRUE(engine::DrawsBefore(3000, 10, 3000, 8));
  EXPECT_TRUE(engine::DrawsBefore(2000, 50, 2450, 1)) << "the queue comes first";
  // Neither of two equal draws comes before the other, as a sort's comparison requires.
  EXPECT_FALSE(engine::DrawsBefore(2000, 8, 2000, 8)) << "ties keep their order";
}

TEST(DrawRules, TooManyLayersAreRefused) {
  std::string text;
  // The loop runs up to and including the limit, which makes one layer too many. The names differ,
  // so the count is what gets refused.
  for (std::size_t i = 0; i <= engine::kMaxShaderLayers; ++i) text += "#pragma layer _T" + std::to_string(i) + "\n";
  EXPECT_THROW(engine::ParseShader("Test/Many", text, NoInclude), engine::ShaderError);
}

}  // namespace
}  // namespace velnari_test
