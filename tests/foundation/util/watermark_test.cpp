// Laying a watermark over a picture's lower-left corner.

#include <gmock/gmock.h>

#include "engine/assets/texture.h"
#include "foundation/util/watermark.h"

namespace velnari_test {
namespace {

using Velnari::Utils::Watermark;

// Fills a picture with one colour, four bytes to a pixel in the order red, green, blue, alpha.
engine::Texture Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b, a});
  return engine::Texture("solid", width, height, std::move(pixels));
}

TEST(WatermarkTest, BlendsOverTheLowerLeftBlock) {
  const engine::Texture mark = Solid(2, 1, 255, 0, 0, 128);  // half-transparent red
  engine::Texture target = Solid(3, 2, 0, 0, 255, 64);       // a mostly clear blue page
  Watermark::Combine(mark, target);
  const auto& p = target.pixels();
  // With the mark's alpha at 128 / 255 = 0.502, red is 255 × 0.502 = 128 and blue 255 × 0.498 =
  // 127. The colours mix by the mark's alpha alone, whatever the page's own.
  const std::uint8_t expected_lower_left[] = {128, 0, 127, 160};  // alpha: 0.502 + 0.251 × 0.498
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(p[c], expected_lower_left[c], 1) << "channel " << c;
  EXPECT_EQ(p[4 * 2 + 2], 255) << "outside the block's width: unchanged";
  // Pixel 3 of a picture 3 wide starts the second row, so rows are stored from the bottom up.
  EXPECT_EQ(p[4 * 3 + 2], 255) << "the upper row: unchanged";
}

}  // namespace
}  // namespace velnari_test
