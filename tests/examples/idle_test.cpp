// The idle example as a user plays it: velnari-host plays the female
// avatar's breathing idle and saves her whole every half second over one
// cycle, then her face every 1/30 s across the blink in it. The lids close
// and open again, the breath moves the body and comes back, and the strip
// of all sixteen stays close to its golden; after an intended change of the
// motion or the art, write it again and look at it:
//
//   VELNARI_UPDATE_GOLDEN=1 ctest --test-dir build -R examples.idle

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/golden.h"
#include "support/images.h"
#include "support/picture_checks.h"
#include "support/play_example.h"

namespace velnari_test {
namespace {

const std::filesystem::path kOut = VELNARI_TEST_IDLE_OUT;
constexpr int kView = 512;
constexpr int kOther = 40;  // a channel's change that is another picture, not noise
/// The irises of the default eyeballs: blue, well saturated (the background,
/// also bluish, is nearly grey). Shut lids leave at most this share of the
/// open eyes' iris pixels, an eye open again at least this share. Measured:
/// 2,335 open, 1,786 and 786 half shut, 0 shut, 2,327 open again.
constexpr float kIrisHue = 210, kHueNear = 25, kIrisSaturation = 0.3f;
constexpr double kShutShare = 0.1;
constexpr double kOpenShare = 0.9;
/// The deepest breath moves the outline of shoulders, arms and head by a
/// pixel or two: at least this many pixels change (measured: 6,385 at the
/// deepest, 3,328 half a second from the start).
constexpr int kBreathMoves = 2000;
/// The strip, shrunk by two, against its golden: limits well above what
/// a run on another machine of the same software draws (nothing) and well
/// below what an eye closed at another step would give.
constexpr GoldenLimits kStripLimits{/*maxDifference=*/64, /*meanDifference=*/0.5};

int Changed(const Image& a, const Image& b) { return Compare(a, b).Over(kOther); }

/// The pixels of the irises' blue: what open eyes show and shut lids hide.
int IrisPixels(const Image& face) {
  int count = 0;
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x) {
      const auto [hue, saturation] = HueSaturation(Rgb(face.at(x, y)));
      count += HueTurn(hue, kIrisHue) <= kHueNear && saturation >= kIrisSaturation;
    }
  return count;
}

class IdleExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    played_ = PlayExample(VELNARI_TEST_HOST, VELNARI_TEST_IDLE_SCRIPT, kOut);
  }
  void SetUp() override { ASSERT_TRUE(played_) << "velnari-host did not play the idle example; play it by hand to see why"; }

  static Image Shot(const std::string& name) {
    Image image = ReadPng(kOut / (name + ".png"));
    EXPECT_EQ(image.width, kView);
    EXPECT_EQ(image.height, kView);
    return image;
  }

  static bool played_;
};
bool IdleExample::played_ = false;

TEST_F(IdleExample, TheLidsCloseAndOpenAgain) {
  const int open = IrisPixels(Shot("blink_1"));
  EXPECT_LE(IrisPixels(Shot("blink_4")), kShutShare * open);
  EXPECT_LE(IrisPixels(Shot("blink_5")), kShutShare * open);
  EXPECT_GE(IrisPixels(Shot("blink_8")), kOpenShare * open);
}

TEST_F(IdleExample, TheBreathMovesTheBodyAndComesBack) {
  // breath_4 is half a cycle in, the deepest breath; breath_8 a whole cycle,
  // the pose breath_1 leaves half a second before.
  EXPECT_GE(Changed(Shot("breath_8"), Shot("breath_4")), kBreathMoves);
  EXPECT_LE(Changed(Shot("breath_8"), Shot("breath_1")), Changed(Shot("breath_8"), Shot("breath_4")));
}

TEST_F(IdleExample, TheStripStaysCloseToItsGolden) {
  EXPECT_TRUE(MatchesGolden("idle_strip", Shrink(ReadPng(kOut / "idle_strip.png"), 2), kStripLimits));
}

}  // namespace
}  // namespace velnari_test
