// The host-editor example as a phone host plays it: velnari-host opens
// "HostEditor" and sends one change at a time as the host's menus would,
// saving the avatar after each. Each picture differs from the one before,
// and where it differs is where its change lies on the avatar; the suit
// view shows the whole avatar.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/golden.h"
#include "support/images.h"
#include "support/picture_checks.h"
#include "support/play_example.h"

namespace velnari_test {
namespace {

const std::filesystem::path kOut = VELNARI_TEST_HOST_EDITOR_OUT;
constexpr int kWidth = 720, kHeight = 1280;
constexpr glm::vec3 kBackground{0.93f, 0.95f, 0.98f};
constexpr int kOther = 40;  // a channel's change that is another picture, not noise
/// Fewer changed pixels than this is no change an eye sees at this size.
constexpr int kSeen = 1500;

/// Where one change lies: the middle of its changed pixels, from the top of
/// the avatar's outline (0) to its bottom (1).
struct Shot {
  const char* file;
  double from, to;  // the range that middle lies in
};
/// A change of view or of avatar, which moves everything.
constexpr double kAnywhere = 1e9;

class HostEditorExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { played_ = PlayExample(VELNARI_TEST_HOST, VELNARI_TEST_HOST_EDITOR_SCRIPT, kOut); }
  void SetUp() override { ASSERT_TRUE(played_) << "velnari-host did not play the host-editor example; play it by hand to see why"; }
  static Image Load(const std::string& file) { return ReadPng(kOut / file); }

  static bool played_;
};
bool HostEditorExample::played_ = false;

TEST_F(HostEditorExample, EachChangeShowsWhereItLies) {
  // Face view (01 to 06): the outline runs from the hair to the screen's
  // bottom; suit view (07 to 10): the whole avatar.
  const Shot shots[] = {
      {"01-face.png", 0, 1},      {"02-hair.png", 0, 0.35},     {"03-hair-colour.png", 0, 0.35},
      {"04-eyes.png", 0.2, 0.45}, {"05-glasses.png", 0.2, 0.45}, {"06-skin.png", 0.2, 0.9},
      {"07-suit-view.png", -kAnywhere, kAnywhere}, {"08-top.png", 0.35, 0.65},   {"09-bottoms.png", 0.55, 0.85},
      {"10-shoes.png", 0.8, 1},   {"11-male.png", -kAnywhere, kAnywhere},        {"12-male-hair.png", 0, 0.35},
  };
  Image before = Load(shots[0].file);
  for (std::size_t i = 1; i < std::size(shots); ++i) {
    const Shot& shot = shots[i];
    SCOPED_TRACE(shot.file);
    const Image after = Load(shot.file);
    ASSERT_EQ(after.width, kWidth);
    ASSERT_EQ(after.height, kHeight);
    const ImageDifference change = Compare(before, after);
    EXPECT_GT(change.Over(kOther), kSeen);
    const Box outline = FindLayout(after, kBackground, glm::vec3(0)).silhouette;
    double sum = 0;
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (change.largest[std::size_t(y) * kWidth + x] > kOther) {
          sum += y;
          ++count;
        }
    const double middle = (sum / std::max(count, 1) - outline.y0) / std::max(outline.y1 - outline.y0, 1);
    EXPECT_GE(middle, shot.from);
    EXPECT_LE(middle, shot.to);
    before = after;
  }
}

TEST_F(HostEditorExample, TheSuitViewShowsTheWholeAvatar) {
  for (const char* file : {"07-suit-view.png", "10-shoes.png"}) {
    SCOPED_TRACE(file);
    const Box outline = FindLayout(Load(file), kBackground, glm::vec3(0)).silhouette;
    EXPECT_GT(outline.y0, 0) << "the hair is in the picture";
    EXPECT_LT(outline.y1, kHeight - 1) << "so are the feet";
    EXPECT_NEAR((outline.x0 + outline.x1) / 2.0, kWidth / 2.0, kWidth * 0.05) << "in the middle";
  }
}

}  // namespace
}  // namespace velnari_test
