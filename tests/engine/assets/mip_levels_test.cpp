// A bundle's textures come with their mip levels, made where they are
// decoded: each level the reduction of the one above, colour in linear
// light and data as plain numbers, so a texture seen from afar keeps its
// brightness and a normal map keeps its numbers.

#include <cmath>

#include <gmock/gmock.h>

#include "engine/assets/bundle.h"
#include "engine/assets/bundle_errors.h"
#include "engine/assets/mip_levels.h"
#include "engine/assets/texture.h"
#include "support/bundle_builder.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

constexpr int kWidth = 5;  // odd both ways: 5 x 3, then 2 x 1, then 1 x 1
constexpr int kHeight = 3;
constexpr int kEvenWidth = 6;  // even both ways, then odd: 6 x 4, 3 x 2, 1 x 1
constexpr int kEvenHeight = 4;
constexpr int kTrilinear = 9987;
constexpr int kLinear = 9729;

/// Left two columns opaque black, the rest white; the top row is clear
/// red; one green texel in the middle. Colour and alpha edges both ways.
std::vector<std::uint8_t> Fixture(int width, int height) {
  std::vector<std::uint8_t> rgba;  // top row first, as a file stores it
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (y == 0)
        rgba.insert(rgba.end(), {255, 0, 0, 0});
      else if (x == width / 2 && y == 1)
        rgba.insert(rgba.end(), {0, 255, 0, 255});
      else if (x < 2)
        rgba.insert(rgba.end(), {0, 0, 0, 255});
      else
        rgba.insert(rgba.end(), {255, 255, 255, 255});
    }
  return rgba;
}

double ToLinear(double byte) {
  const double v = byte / 255;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double ToSrgbByte(double light) {
  const double v = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
  return std::round(v * 255);
}

/// The reduction by its definition: every texel below covers a rectangle
/// of the level above, and averages the texels there by the area of each
/// inside it.
engine::MipLevel Reference(const engine::MipLevel& above, engine::TextureContent content) {
  engine::MipLevel below{std::max(1, above.width / 2), std::max(1, above.height / 2), {}};
  const double sx = double(above.width) / below.width, sy = double(above.height) / below.height;
  for (int y = 0; y < below.height; ++y)
    for (int x = 0; x < below.width; ++x) {
      double sum[4] = {};
      for (int v = 0; v < above.height; ++v)
        for (int u = 0; u < above.width; ++u) {
          const double wx = std::max(0.0, std::min(u + 1.0, (x + 1) * sx) - std::max(double(u), x * sx));
          const double wy = std::max(0.0, std::min(v + 1.0, (y + 1) * sy) - std::max(double(v), y * sy));
          const double w = wx * wy / (sx * sy);
          const std::uint8_t* p = &above.pixels[(std::size_t(v) * above.width + u) * 4];
          for (int c = 0; c < 4; ++c)
            sum[c] += w * (content == engine::TextureContent::kColor && c < 3 ? ToLinear(p[c]) : p[c]);
        }
      for (int c = 0; c < 4; ++c)
        below.pixels.push_back(static_cast<std::uint8_t>(
            content == engine::TextureContent::kColor && c < 3 ? ToSrgbByte(sum[c]) : std::round(sum[c])));
    }
  return below;
}

/// Each level as the reference reduces the texture's level above it, within
/// one step of rounding.
void ExpectReferenceLevels(const engine::Texture& texture, engine::TextureContent content) {
  const std::vector<engine::MipLevel>& levels = texture.mipLevels();
  ASSERT_EQ(levels.size(), 2u);
  engine::MipLevel above{texture.width(), texture.height(), texture.pixels()};
  for (const engine::MipLevel& level : levels) {
    SCOPED_TRACE(testing::Message() << "level " << level.width << " x " << level.height);
    const engine::MipLevel expected = Reference(above, content);
    ASSERT_EQ(level.width, expected.width);
    ASSERT_EQ(level.height, expected.height);
    ASSERT_EQ(level.pixels.size(), expected.pixels.size());
    for (std::size_t i = 0; i < level.pixels.size(); ++i)
      EXPECT_NEAR(level.pixels[i], expected.pixels[i], 1) << "byte " << i;
    above = level;
  }
}

class MipLevels : public EngineTest {
 protected:
  /// A bundle of the fixture image under a trilinear (or `min_filter`)
  /// sampler, with `extras` on the image and, when `slot` is given, a glTF
  /// material that uses the texture in that slot ("normalTexture", ...).
  std::shared_ptr<engine::Texture> Load(const Json& extras, const std::string& slot = "",
                                        int min_filter = kTrilinear, int width = kWidth, int height = kHeight) {
    BundleBuilder b;
    const std::vector<std::uint8_t> png = EncodePng(width, height, Fixture(width, height));
    const int image = b.AddImage("Fixture", png);
    if (!extras.is_null()) b.json()["images"][image]["extras"] = extras;
    b.Add("samplers", {{"magFilter", kLinear}, {"minFilter", min_filter}});
    const int texture = b.Add("textures", {{"source", image}, {"sampler", 0}});
    if (slot == "baseColorTexture")
      b.Add("materials", {{"name", "Look"}, {"pbrMetallicRoughness", {{slot, {{"index", texture}}}}}});
    else if (!slot.empty())
      b.Add("materials", {{"name", "Look"}, {slot, {{"index", texture}}}});
    bundle_ = engine::OpenBundle(b.Build(), "mips");
    return bundle_->Load<engine::Texture>("Fixture");
  }

  std::shared_ptr<engine::Bundle> bundle_;
};

TEST_F(MipLevels, BundleTexturesComeWithTheirLevelsReducedByWhatTheyHold) {
  using engine::TextureContent;
  const struct {
    const char* what;
    Json extras;
    const char* slot;
    TextureContent content;
  } cases[] = {
      {"a plain image", Json(), "", TextureContent::kColor},
      {"a base colour", Json(), "baseColorTexture", TextureContent::kColor},
      {"a normal map", Json(), "normalTexture", TextureContent::kData},
      {"an occlusion map", Json(), "occlusionTexture", TextureContent::kData},
      {"said to be linear", Json{{"colorSpace", "linear"}}, "", TextureContent::kData},
      {"a normal map said to be sRGB", Json{{"colorSpace", "srgb"}}, "normalTexture", TextureContent::kColor},
  };
  for (const auto& c : cases)
    for (const auto& [width, height] : {std::pair{kWidth, kHeight}, std::pair{kEvenWidth, kEvenHeight}}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << width << " x " << height);
      auto texture = Load(c.extras, c.slot, kTrilinear, width, height);
      ASSERT_TRUE(texture);
      EXPECT_EQ(texture->content, c.content);
      ExpectReferenceLevels(*texture, c.content);
    }
}

TEST_F(MipLevels, ColourAveragesLightAndDataAveragesNumbers) {
  // Black beside white is a grey of half the light: brighter in sRGB bytes
  // than the bytes' mean.
  const std::vector<std::uint8_t> black_white = {0, 0, 0, 255, 255, 255, 255, 255};
  const auto light = engine::ReduceToMipLevels(2, 1, black_white, engine::TextureContent::kColor);
  const auto data = engine::ReduceToMipLevels(2, 1, black_white, engine::TextureContent::kData);
  ASSERT_EQ(light.size(), 1u);
  EXPECT_THAT(light[0].pixels, testing::ElementsAre(188, 188, 188, 255));
  EXPECT_THAT(data[0].pixels, testing::ElementsAre(128, 128, 128, 255));

  auto colour = Load(Json());
  auto normals = Load(Json(), "normalTexture");
  EXPECT_NE(colour->mipLevels()[1].pixels, normals->mipLevels()[1].pixels)
      << "a normal map must not be averaged as light";
}

TEST_F(MipLevels, OnlyTexturesThatAskForMipmapsGetLevels) {
  auto texture = Load(Json(), "", kLinear);
  EXPECT_FALSE(texture->mipmaps);
  EXPECT_TRUE(texture->mipLevels().empty());
}

TEST_F(MipLevels, ChangedPixelsDropTheLevelsTheyNoLongerMatch) {
  auto texture = Load(Json());
  ASSERT_FALSE(texture->mipLevels().empty());
  const std::uint64_t version = texture->version();
  texture->SetPixels(2, 2, std::vector<std::uint8_t>(16, 7));
  EXPECT_TRUE(texture->mipLevels().empty());
  EXPECT_GT(texture->version(), version);

  engine::MakeMipLevels(*texture);
  ASSERT_EQ(texture->mipLevels().size(), 1u);
  EXPECT_THAT(texture->mipLevels()[0].pixels, testing::ElementsAre(7, 7, 7, 7));
}

TEST_F(MipLevels, ATextureTakesOnlyTheWholeChainForItsSize) {
  engine::Texture texture("t", 4, 2, std::vector<std::uint8_t>(32, 0));
  const engine::MipLevel two_by_one{2, 1, std::vector<std::uint8_t>(8, 0)};
  const engine::MipLevel one{1, 1, std::vector<std::uint8_t>(4, 0)};
  EXPECT_THROW(texture.SetMipLevels({two_by_one}), std::invalid_argument);       // stops short of 1 x 1
  EXPECT_THROW(texture.SetMipLevels({one, one}), std::invalid_argument);         // the wrong sizes
  EXPECT_THROW(texture.SetMipLevels({two_by_one, {1, 1, {}}}), std::invalid_argument);  // no pixels
  EXPECT_THROW(engine::ReduceToMipLevels(4, 2, std::vector<std::uint8_t>(31), engine::TextureContent::kColor),
               std::invalid_argument);
  texture.SetMipLevels({two_by_one, one});
  EXPECT_EQ(texture.mipLevels().size(), 2u);
}

TEST_F(MipLevels, AnUnknownColourSpaceIsRefused) {
  try {
    Load(Json{{"colorSpace", "gamma"}});
    ADD_FAILURE() << "the bundle opened";
  } catch (const engine::BundleError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("image \"Fixture\": \"colorSpace\" must be \"srgb\" or \"linear\""));
  }
}

}  // namespace
}  // namespace velnari_test
