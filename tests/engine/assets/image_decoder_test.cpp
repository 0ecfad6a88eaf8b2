/*
 * Encodes a picture of six texels in memory, decodes it again and checks row order, size, pixel
 * budget and refusals. One test hands the encoded bytes straight to the decoder with a budget of
 * its own. The other writes them to a temporary folder and loads them by path, where a side limit
 * applies and a refusal arrives as a BundleError.
 */
#include <gmock/gmock.h>

#include "engine/assets/bundle_errors.h"
#include "engine/assets/image_decoder.h"
#include "support/bundle_builder.h"
#include "support/temp_dir.h"

namespace velnari_test {
namespace {

constexpr int kWidth = 3;
constexpr int kHeight = 2;

/// Top row red, bottom row blue, as files store them.
std::vector<std::uint8_t> TwoRows() {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < kWidth; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
  for (int i = 0; i < kWidth; ++i) rgba.insert(rgba.end(), {0, 0, 255, 255});
  return rgba;
}

TEST(ImageDecoder, PngAndJpegComeOutBottomRowFirst) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int tolerance;
  } cases[] = {
      {"png", EncodePng(kWidth, kHeight, TwoRows()), 0},
      {"jpeg", EncodeJpeg(kWidth, kHeight, TwoRows()), 40},  // lossy
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh budget for each case, so the last check sees the cost of one image: 3 x 2 = 6,
    // counted in pixels and not in bytes.
    engine::PixelBudget budget;
    auto texture = engine::DecodeImage(c.bytes, c.name, budget);
    ASSERT_EQ(texture->width(), kWidth);
    ASSERT_EQ(texture->height(), kHeight);
    // Four bytes a texel and no padding between rows: 3 * 2 * 4 = 24.
    ASSERT_EQ(texture->pixels().size(), std::size_t{kWidth * kHeight * 4});
    const auto& p = texture->pixels();
    EXPECT_NEAR(p[2], 255, c.tolerance);  // first row in memory: the bottom one, blue
    EXPECT_NEAR(p[0], 0, c.tolerance);
    EXPECT_NEAR(p[kWidth * 4], 255, c.tolerance);  // then the top, red
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(budget.left, engine::kBundlePixelBudget - kWidth * kHeight);
  }
}

TEST(ImageDecoder, FilesDecodeUnderTheSameLimits) {
  TempDir dir;
  const auto png = EncodePng(kWidth, kHeight, TwoRows());
  // The texture is named after the file without its folder and extension.
  auto texture = engine::LoadImageFile(dir.Write("star.png", std::string(png.begin(), png.end())));
  EXPECT_EQ(texture->name(), "star");
  EXPECT_EQ(texture->height(), kHeight);

  // One texel over the limit, in width alone. The message below spells out 8193, so it matches
  // only while kMaxImageSide is 8192.
  const auto wide = EncodePng(engine::kMaxImageSide + 1, 1, std::vector<std::uint8_t>((engine::kMaxImageSide + 1) * 4, 0));
  try {
    engine::LoadImageFile(dir.Write("wide.png", std::string(wide.begin(), wide.end())));
    ADD_FAILURE() << "an image wider than the limit decoded";
  } catch (const engine::BundleError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("wide.png: image \"wide\" is 8193x1"));
  }
  EXPECT_THROW(engine::LoadImageFile(dir.Write("text.jpg", "not a picture")), engine::BundleError);
  EXPECT_THROW(engine::LoadImageFile(dir / "missing.png"), engine::BundleError);
}

}  // namespace
}  // namespace velnari_test
