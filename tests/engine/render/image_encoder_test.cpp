// The PNG and JPG encoders, checked by decoding with libpng and TurboJPEG.

#include <gmock/gmock.h>

#include "engine/assets/texture.h"
#include "engine/render/image_encoder.h"
#include "support/images.h"

namespace velnari_test {
namespace {

/// 8 x 4 engine pixels, bottom row first: the bottom row red, the rest
/// blue with alpha falling from left to right.
std::vector<std::uint8_t> Pattern() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      if (y == 0) rgba.insert(rgba.end(), {255, 0, 0, 255});
      else rgba.insert(rgba.end(), {0, 0, 255, std::uint8_t(255 - x * 30)});
    }
  return rgba;
}

TEST(ImageEncoder, PngKeepsEveryPixelAndAlphaTopRowFirst) {
  const std::vector<std::uint8_t> pixels = Pattern();
  for (const engine::PngSpeed speed : {engine::PngSpeed::kSmall, engine::PngSpeed::kFast}) {
    const Image png = DecodePng(engine::EncodePNG(8, 4, pixels.data(), speed));
    ASSERT_EQ(png.width, 8);
    ASSERT_EQ(png.height, 4);
    EXPECT_EQ(png.rgba, Image::FromBottomUp(8, 4, pixels).rgba);
    EXPECT_EQ(png.at(0, 3)[0], 255) << "the engine's bottom row is the file's last";
  }
}

TEST(ImageEncoder, JpgDecodesTopRowFirstAtTheGivenQuality) {
  std::vector<std::uint8_t> pixels;  // 16 x 16, bottom row first: red below, blue above
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      pixels.insert(pixels.end(), {std::uint8_t(y < 8 ? 255 : 0), 0, std::uint8_t(y < 8 ? 0 : 255), 255});
  const Image jpg = DecodeJpg(engine::EncodeJPG(16, 16, pixels.data()));
  ASSERT_EQ(jpg.width, 16);
  ASSERT_EQ(jpg.height, 16);
  EXPECT_GT(jpg.at(8, 13)[0], 200) << "red at the bottom";
  EXPECT_GT(jpg.at(8, 2)[2], 200) << "blue at the top";
  EXPECT_LT(engine::EncodeJPG(16, 16, pixels.data(), 10).size(), engine::EncodeJPG(16, 16, pixels.data(), 100).size());
  EXPECT_THROW(engine::EncodeJPG(16, 16, pixels.data(), 0), engine::EncodeError);
}

TEST(ImageEncoder, TexturesWithoutPixelsAreRefused) {
  engine::Texture gpu_only("target", 8, 8);
  EXPECT_THROW(engine::EncodePNG(gpu_only), engine::EncodeError);
  EXPECT_THROW(engine::EncodeJPG(gpu_only), engine::EncodeError);
  engine::Texture small("small", 8, 4, Pattern());
  EXPECT_EQ(DecodePng(engine::EncodePNG(small)).width, 8);
}

}  // namespace
}  // namespace velnari_test
