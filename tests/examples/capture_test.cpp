// The capture examples as a phone app drives them: velnari-host asks the
// capture scene for a PNG sequence, a square and a 16:9 MP4 and a GIF file
// of the default female waving (capture), or of her high-fiving the default
// male (capture-double). The files are read back as a player reads them.

#include <filesystem>
#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "media_probe.h"
#include "support/golden.h"
#include "support/images.h"
#include "support/play_example.h"

namespace velnari_test {
namespace {

constexpr int kFrame = 512;        // the host's frame size
constexpr int kPngFrames = 21;     // a 2 s clip, two of every three steps, and the last
constexpr double kStep = 1.0 / 15; // the movies' frame step
constexpr int kMp4Frames = 90;     // three passes over the 2 s clip

/// Whether the pixel at (x, y) is part of an avatar: the frames are clear
/// where nothing stands.
bool Drawn(const Image& image, int x, int y) { return image.at(x, y)[3] > 200; }

/// The share of drawn pixels in the columns [from, to) of the picture.
double DrawnShare(const Image& image, int from, int to) {
  int drawn = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = from; x < to; ++x) drawn += Drawn(image, x, y);
  return double(drawn) / (double(to - from) * image.height);
}

struct Example {
  const char* name;
  bool two;  // two avatars, left and right
};

class CaptureExample : public ::testing::TestWithParam<Example> {
 protected:
  std::filesystem::path Out() const { return std::filesystem::path(VELNARI_TEST_EXAMPLES_OUT) / GetParam().name; }
  void SetUp() override {
    const std::filesystem::path script = std::filesystem::path(VELNARI_TEST_EXAMPLES_DIR) / GetParam().name / "script.json";
    ASSERT_TRUE(PlayExample(VELNARI_TEST_HOST, script, Out())) << "velnari-host did not play " << script;
  }
};

TEST_P(CaptureExample, WritesFilesThatPlayersOpen) {
  // The PNG sequence: "0.png" to "20.png" of the host's size, the avatar
  // in the middle (two: one in each half), nothing at the edges.
  for (int i = 0; i < kPngFrames; ++i) {
    const Image frame = ReadPng(Out() / "png" / (std::to_string(i) + ".png"));
    ASSERT_EQ(frame.width, kFrame);
    ASSERT_EQ(frame.height, kFrame);
    if (GetParam().two) {
      EXPECT_GT(DrawnShare(frame, kFrame / 8, kFrame / 2), 0.08) << "frame " << i << ": the user on the left";
      EXPECT_GT(DrawnShare(frame, kFrame / 2, kFrame * 7 / 8), 0.08) << "frame " << i << ": the friend on the right";
    } else {
      EXPECT_TRUE(Drawn(frame, kFrame / 2, kFrame / 2)) << "frame " << i;
    }
    EXPECT_LT(DrawnShare(frame, 0, 4), 0.01) << "frame " << i << ": not cropped at the left";
    EXPECT_LT(DrawnShare(frame, kFrame - 4, kFrame), 0.01) << "frame " << i << ": not cropped at the right";
  }
  EXPECT_FALSE(std::filesystem::exists(Out() / "png" / (std::to_string(kPngFrames) + ".png")));

  // The MP4s: H.264 yuv420p, 90 frames exactly 1/15 s apart, key frames at 0 and 3 s only.
  for (const auto& [folder, width, height] : {std::tuple{"square", 480, 480}, std::tuple{"wide", 480, 854}}) {
    const StreamProbe mp4 = Probe(Out() / folder / "share.mp4");
    ASSERT_TRUE(mp4.found) << folder;
    EXPECT_EQ(mp4.codec, "h264") << folder;
    EXPECT_EQ(mp4.pixelFormat, "yuv420p") << folder;
    EXPECT_EQ(mp4.width, width) << folder;
    EXPECT_EQ(mp4.height, height) << folder;
    ASSERT_NEAR(double(mp4.stamps.size()), kMp4Frames, 1) << folder;
    for (std::size_t i = 0; i < mp4.stamps.size(); ++i) EXPECT_NEAR(mp4.stamps[i], i * kStep, 1e-3) << folder << " frame " << i;
    ASSERT_EQ(mp4.keyStamps.size(), 2u) << folder;
    EXPECT_NEAR(mp4.keyStamps[0], 0, 1e-3);
    EXPECT_NEAR(mp4.keyStamps[1], 3, 1e-3);
    // One picture from the middle, written for review beside the goldens' output.
    const std::vector<Image> pictures = DecodeFrames(Out() / folder / "share.mp4");
    ASSERT_FALSE(pictures.empty());
    WriteForReview(std::string(GetParam().name) + "_" + folder, pictures[pictures.size() / 2]);
  }

  // The GIF: 240 x 240, looping, its delays adding up to the 2 s clip within one delay.
  const StreamProbe gif = Probe(Out() / "gif" / "share.gif");
  ASSERT_TRUE(gif.found);
  EXPECT_EQ(gif.codec, "gif");
  EXPECT_EQ(gif.width, 240);
  EXPECT_EQ(gif.height, 240);
  EXPECT_EQ(GifLoops(Out() / "gif" / "share.gif"), 0);
  const std::vector<int> delays = GifDelaysOf(Out() / "gif" / "share.gif");
  ASSERT_GT(delays.size(), 2u);
  const int total = std::accumulate(delays.begin(), delays.end(), 0);
  EXPECT_NEAR(total, 200, delays.back()) << "centiseconds";
}

INSTANTIATE_TEST_SUITE_P(Examples, CaptureExample, ::testing::Values(Example{"capture", false}, Example{"capture-double", true}),
                         [](const auto& info) { return info.param.two ? std::string("Double") : std::string("Single"); });

}  // namespace
}  // namespace velnari_test
