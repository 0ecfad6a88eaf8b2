// The interface example as a user plays it: velnari-host shows the sample
// screen, taps the toggle that is off and then the Start button. The screen
// stays close to its golden, the tap changes only the toggles' marks, and
// Start shows its notice. After an intended change of the screen, write the
// golden again and look at it:
//
//   VELNARI_UPDATE_GOLDEN=1 ctest --test-dir build -R examples.interface

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/golden.h"
#include "support/images.h"
#include "support/picture_checks.h"
#include "support/play_example.h"

namespace velnari_test {
namespace {

const std::filesystem::path kOut = VELNARI_TEST_INTERFACE_OUT;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kOther = 24;  // a channel's change that is another picture, not noise
/// The toggles' row, top row first: x, y, width, height.
constexpr glm::ivec4 kToggles{60, 1088, 960, 110};
/// The notice Start shows, above it: dark, with a white label.
constexpr glm::ivec4 kNotice{230, 1590, 620, 100};
/// The screen, shrunk by two, against its golden: well above what another
/// machine of the same software draws (nothing) and well below a moved or
/// missing element or label.
constexpr GoldenLimits kScreenLimits{/*maxDifference=*/64, /*meanDifference=*/0.5};

class InterfaceExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { played_ = PlayExample(VELNARI_TEST_HOST, VELNARI_TEST_INTERFACE_SCRIPT, kOut); }
  void SetUp() override {
    ASSERT_TRUE(played_) << "velnari-host did not play the interface example; play it by hand to see why";
  }
  static Image Shot(const std::string& name) {
    Image image = ReadPng(kOut / (name + ".png"));
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    return image;
  }
  static bool played_;
};
bool InterfaceExample::played_ = false;

bool Inside(int x, int y, glm::ivec4 box) { return x >= box.x && x < box.x + box.z && y >= box.y && y < box.y + box.w; }

TEST_F(InterfaceExample, TheScreenStaysCloseToItsGolden) {
  EXPECT_TRUE(MatchesGolden("interface_screen", Shrink(Shot("interface"), 2), kScreenLimits));
}

TEST_F(InterfaceExample, ATapOnTheToggleThatIsOffChangesOnlyTheToggles) {
  const Image before = Shot("interface"), after = Shot("toggled");
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t *a = before.at(x, y), *b = after.at(x, y);
      const bool changed = std::abs(a[0] - b[0]) > kOther || std::abs(a[1] - b[1]) > kOther || std::abs(a[2] - b[2]) > kOther;
      (Inside(x, y, kToggles) ? inside : outside) += changed;
    }
  EXPECT_GT(inside, 500) << "one mark went, another came";
  EXPECT_EQ(outside, 0) << "the spinner made a whole turn between the two, and nothing else moves";
}

TEST_F(InterfaceExample, StartShowsItsNotice) {
  const Image before = Shot("toggled"), after = Shot("started");
  const glm::ivec2 middle(kNotice.x + 40, kNotice.y + kNotice.w / 2);  // inside the notice, left of its label
  EXPECT_GT(Rgb(before.at(middle.x, middle.y)).b, 0.8f) << "the list shows there first";
  EXPECT_LT(Rgb(after.at(middle.x, middle.y)).b, 0.3f) << "the dark notice over it";
}

}  // namespace
}  // namespace velnari_test
