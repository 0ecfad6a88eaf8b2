/*
 * Checks the two colour conversions against tables of known colours. HSB2RGB takes a hue in
 * degrees from 0 to 360 with saturation and brightness from 0 to 1, and gives parts from 0 to 1,
 * or nothing when an input is out of range. RGB2HSB takes parts from 0 to 255 and always gives a
 * result. The scales of the two differ, so the output of one cannot go straight into the other.
 */
#include "foundation/framework/color_utils.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Velnari::DIradi {
namespace {

using ::testing::FloatNear;
using ::testing::Pointwise;

constexpr float kTolerance = 1e-5f;
// Ordinary range tests such as "less than 0" are false for a NaN, so it needs its own case to show
// that it is refused too.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
using Rgb = std::array<float, 3>;

TEST(ColorUtils, HsbToRgb) {
  const struct {
    float h, s, v;
    std::optional<Rgb> expected;
  } cases[] = {
      {0, 0, 1, Rgb{1, 1, 1}},        // white
      {0, 0, 0, Rgb{0, 0, 0}},        // black
      {0, 1, 1, Rgb{1, 0, 0}},        // red
      {30, 1, 1, Rgb{1, 0.5f, 0}},    // between sectors
      {60, 1, 1, Rgb{1, 1, 0}},       // yellow
      {120, 1, 1, Rgb{0, 1, 0}},      // green
      {240, 1, 0.5f, Rgb{0, 0, 0.5f}},
      {300, 1, 1, Rgb{1, 0, 1}},      // magenta, the last sector
      {360, 1, 1, Rgb{1, 0, 0}},      // the hue wraps to red
      {0, 1.5f, 1, std::nullopt},     // saturation out of range
      {-1, 1, 1, std::nullopt},
      {361, 1, 1, std::nullopt},
      {0, 1, 1.01f, std::nullopt},
      {kNaN, 1, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto rgb = ColorUtils::HSB2RGB(c.h, c.s, c.v);
    const std::string label = "HSB(" + std::to_string(c.h) + ", " + std::to_string(c.s) + ", " +
                              std::to_string(c.v) + ")";
    // This must stop the test on a mismatch: the comparison below reads the expected value, which
    // is empty for refused inputs.
    ASSERT_EQ(rgb.has_value(), c.expected.has_value()) << label;
    if (rgb) {
      EXPECT_THAT(*rgb, Pointwise(FloatNear(kTolerance), *c.expected)) << label;
    }
  }
}

// With red largest, the hue is 60 times green minus blue over the spread: (255, 128, 0) gives 60 *
// 128 / 255, about 30.1 degrees. A negative result wraps round, so (255, 0, 255) gives 300 and not
// -60.
TEST(ColorUtils, RgbToHsb) {
  const struct {
    float r, g, b;
    std::array<float, 3> expected;
  } cases[] = {
      {255, 0, 0, {0, 1, 1}},
      {0, 255, 0, {120, 1, 1}},
      {0, 0, 255, {240, 1, 1}},
      {255, 0, 255, {300, 1, 1}},                // red is largest and green below blue
      {255, 128, 0, {60 * 128 / 255.f, 1, 1}},
      {128, 128, 128, {0, 0, 128 / 255.f}},      // a grey has hue 0
      {255, 255, 255, {0, 0, 1}},
      {0, 0, 0, {0, 0, 0}},                      // black has saturation 0
  };
  for (const auto& c : cases) {
    const auto hsb = ColorUtils::RGB2HSB(c.r, c.g, c.b);
    // A grey has no spread and black has no largest part either, so a plain division would be
    // nought by nought.
    for (float part : hsb) EXPECT_FALSE(std::isnan(part));
    EXPECT_THAT(hsb, Pointwise(FloatNear(kTolerance), c.expected))
        << "RGB(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
}

}  // namespace
}  // namespace Velnari::DIradi
