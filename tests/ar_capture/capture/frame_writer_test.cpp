// The capture frame writer: frames written whole on its workers, failures
// told, and nothing of a cancelled sequence landing after the cancel.

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "ar_capture/capture/frame_writer.h"
#include "support/images.h"
#include "support/temp_dir.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using Velnari::Capture::FrameWriter;
using ::testing::HasSubstr;

constexpr int kWidth = 6, kHeight = 4;
constexpr std::size_t kThreads = 3;

/// Engine pixels, bottom row first: the bottom row red, the rest `shade` grey.
std::vector<std::uint8_t> Pixels(std::uint8_t shade) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool bottom = y == 0;
      rgba.insert(rgba.end(), {bottom ? std::uint8_t{255} : shade, bottom ? std::uint8_t{0} : shade,
                               bottom ? std::uint8_t{0} : shade, 255});
    }
  return rgba;
}

std::size_t FilesIn(const fs::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

TEST(FrameWriter, WritesEveryFrameTheRightWayUpBeforeFinishReturns) {
  TempDir dir;
  FrameWriter writer(kThreads);
  constexpr int kFrames = 12;
  for (int i = 0; i < kFrames; ++i)
    writer.Add((dir / (std::to_string(i) + ".png")).string(), kWidth, kHeight, Pixels(static_cast<std::uint8_t>(i * 10)));
  ASSERT_TRUE(writer.Finish());
  EXPECT_EQ(FilesIn(dir.path()), static_cast<std::size_t>(kFrames)) << "no temporary file is left";
  for (int i = 0; i < kFrames; ++i) {
    const Image png = ReadPng(dir / (std::to_string(i) + ".png"));
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);
    EXPECT_EQ(png.at(0, kHeight - 1)[0], 255) << "the engine's bottom row is the file's last";
    EXPECT_EQ(png.at(0, 0)[0], i * 10) << "frame " << i << " holds its own pixels";
  }
}

TEST(FrameWriter, AFailedFrameIsToldByFinishAndClearedByTheNextSequence) {
  TempDir dir;
  FrameWriter writer(kThreads);
  writer.Add((dir / "0.png").string(), kWidth, kHeight, Pixels(0));
  writer.Add((dir / "missing/1.png").string(), kWidth, kHeight, Pixels(0));
  EXPECT_FALSE(writer.Finish());
  EXPECT_TRUE(writer.failed());
  EXPECT_THAT(writer.TakeFailure(), HasSubstr("missing/1.png"));
  EXPECT_EQ(writer.TakeFailure(), "") << "told once";

  writer.Begin();
  EXPECT_FALSE(writer.failed());
  writer.Add((dir / "2.png").string(), kWidth, kHeight, Pixels(0));
  EXPECT_TRUE(writer.Finish());
}

TEST(FrameWriter, NoFrameOfACancelledSequenceLandsAfterTheCancel) {
  TempDir dir;
  fs::create_directories(dir / "old");
  FrameWriter writer(1);
  constexpr int kQueued = 40;
  for (int i = 0; i < kQueued; ++i)
    writer.Add((dir / "old" / (std::to_string(i) + ".png")).string(), kWidth, kHeight, Pixels(0));
  writer.Cancel();
  const std::size_t landed = FilesIn(dir / "old");
  // The one worker takes tasks in order, so once the new sequence's frame
  // is written every old task has been taken, and dropped.
  writer.Add((dir / "new.png").string(), kWidth, kHeight, Pixels(0));
  ASSERT_TRUE(writer.Finish());
  EXPECT_EQ(FilesIn(dir / "old"), landed);
  EXPECT_TRUE(fs::exists(dir / "new.png"));
}

}  // namespace
}  // namespace velnari_test
