// The recorder's files, read back as a player reads them: MP4 stamps, key
// frames and layout, even sizes, the audio track, and how a recording ends
// when it is let go early, cut off by the engine's stop or cannot be
// written; GIF delays and the laying of cameras' pictures as plain
// functions. (GIF files are read back in camera_input_test.cpp.)

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <numbers>

#include "engine/media/media_probe.h"
#include "engine/media/media_sink.h"
#include "engine/media/recorder.h"
#include "engine/media/recorder_texts.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using engine::media::FrameLayer;
using engine::media::Recorder;
using engine::media::RecordingResult;

constexpr double kStep = 1.0 / 15.0;

/// A picture that changes from frame to frame: a gradient with a bar that
/// moves `frame` pixels, bottom row first.
FrameLayer Moving(int width, int height, int frame) {
  FrameLayer layer{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &layer.rgba[(std::size_t(y) * width + x) * 4];
      const bool bar = std::abs(x - (frame * 5) % width) < 12;
      p[0] = bar ? 240 : static_cast<std::uint8_t>(x * 200 / width);
      p[1] = static_cast<std::uint8_t>(y * 200 / height);
      p[2] = bar ? 30 : 120;
      p[3] = 255;
    }
  return layer;
}

class RecorderTest : public EngineTest {
 protected:
  /// A recorder whose completions are counted into `results`.
  engine::media::RecordingDone Count() {
    return [this](const RecordingResult& r) { results.push_back(r); };
  }
  /// Disposes and runs frames until the completion has come, then a few more.
  RecordingResult Finish(std::shared_ptr<Recorder>& recorder) {
    recorder->Dispose();
    recorder.reset();
    EXPECT_TRUE(FramesUntil([&] { return !results.empty(); })) << "no completion";
    Frames(5);
    EXPECT_EQ(results.size(), 1u) << "one completion";
    return results.empty() ? RecordingResult{} : results.front();
  }
  std::filesystem::path Out(const std::string& name) const { return dir() / name; }

  std::vector<RecordingResult> results;
};

TEST_F(RecorderTest, AMovieOfNinetyStepsIsSixSecondsOfH264WithKeyFramesEveryThreeAndItsIndexFirst) {
  auto recorder = Recorder::CreateMp4({.file = Out("square.mp4"), .width = 480, .height = 480}, Count());
  for (int i = 0; i < 90; ++i) {
    FrameLayer layer = Moving(480, 480, i);
    // A hard cut at frame 30 (2 s), where an encoder left to itself would
    // start a key frame: every colour turned over.
    if (i >= 30)
      for (std::size_t k = 0; k < layer.rgba.size(); k += 4)
        for (int c = 0; c < 3; ++c) layer.rgba[k + c] = static_cast<std::uint8_t>(255 - layer.rgba[k + c]);
    recorder->CommitFrame({std::move(layer)}, i * kStep);
  }
  const RecordingResult result = Finish(recorder);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.file, Out("square.mp4"));
  EXPECT_FALSE(std::filesystem::exists(Out("square.mp4.part"))) << "the temporary name is gone";

  const StreamProbe video = Probe(result.file);
  EXPECT_EQ(video.codec, "h264");
  EXPECT_EQ(video.pixelFormat, "yuv420p");
  EXPECT_EQ(video.width, 480);
  EXPECT_EQ(video.height, 480);
  ASSERT_EQ(video.stamps.size(), 90u);
  for (std::size_t i = 0; i < video.stamps.size(); ++i)
    EXPECT_DOUBLE_EQ(video.stamps[i], i * kStep) << "frame " << i;
  EXPECT_DOUBLE_EQ(video.duration, 6.0);
  EXPECT_THAT(video.keyStamps, ::testing::ElementsAre(0.0, 3.0)) << "every 3 s, none at cuts";
  const std::vector<std::string> boxes = Mp4Boxes(result.file);
  const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  ASSERT_NE(moov, boxes.end());
  EXPECT_LT(moov, mdat) << "the index comes before the media, so playing starts at once";
  EXPECT_FALSE(Probe(result.file, StreamKind::kAudio).found) << "no audio was asked for";
}

TEST_F(RecorderTest, KeyFramesFollowTheStampsNotTheFrameCount) {
  // Frames by engine time, 30 a second into a 15-a-second movie: 45
  // frames are 1.5 s, and the key frames still come at 0, 3 and 6 s.
  const struct {
    double step;
    int frames;
    std::vector<double> keys;
  } cases[] = {{1 / 30.0, 200, {0, 3, 6}}, {0.25, 28, {0, 3, 6}}};
  for (const auto& c : cases) {
    results.clear();
    const auto file = Out(fmt::format("keys{}.mp4", c.frames));
    auto recorder = Recorder::CreateMp4({.file = file, .width = 96, .height = 96}, Count());
    for (int i = 0; i < c.frames; ++i) recorder->CommitFrame({Moving(96, 96, i)}, i * c.step);
    const RecordingResult result = Finish(recorder);
    ASSERT_TRUE(result.ok()) << result.error;
    const StreamProbe video = Probe(file);
    ASSERT_EQ(video.keyStamps.size(), c.keys.size()) << c.step;
    for (std::size_t k = 0; k < c.keys.size(); ++k) EXPECT_NEAR(video.keyStamps[k], c.keys[k], 1e-6) << c.step;
  }
}

TEST_F(RecorderTest, AnOddSideIsMadeEvenByRepeatingTheLastRowOrColumn) {
  const struct {
    int width, height, fileWidth, fileHeight;
  } cases[] = {{480, 853, 480, 854}, {853, 480, 854, 480}, {31, 17, 32, 18}};
  for (const auto& c : cases) {
    results.clear();
    const auto file = Out(fmt::format("odd{}x{}.mp4", c.width, c.height));
    auto recorder = Recorder::CreateMp4({.file = file, .width = c.width, .height = c.height}, Count());
    // Grey, with the last row (the bottom: the first in memory) and the last
    // column saturated red.
    FrameLayer layer{c.width, c.height, std::vector<std::uint8_t>(std::size_t(c.width) * c.height * 4, 128)};
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (y == 0 || x == c.width - 1) {
          std::uint8_t* p = &layer.rgba[(std::size_t(y) * c.width + x) * 4];
          p[0] = 255, p[1] = 0, p[2] = 0;
        }
    for (int i = 0; i < 3; ++i) recorder->CommitFrame({layer}, i * kStep);
    const RecordingResult result = Finish(recorder);
    ASSERT_TRUE(result.ok()) << result.error;
    const std::vector<Image> frames = DecodeFrames(file);
    ASSERT_FALSE(frames.empty());
    const Image& f = frames.front();
    ASSERT_EQ(f.width, c.fileWidth) << c.width;
    ASSERT_EQ(f.height, c.fileHeight) << c.height;
    // Away from the corner, the added row and column are as red as the
    // ones they repeat (chroma is shared by pixel pairs, so only red).
    const int midX = f.width / 2, midY = f.height / 2;
    if (c.fileHeight > c.height) {
      EXPECT_GT(f.at(midX, f.height - 1)[0], 200) << "the added row, " << c.height;
    }
    if (c.fileWidth > c.width) {
      EXPECT_GT(f.at(f.width - 1, midY)[0], 200) << "the added column, " << c.width;
    }
    EXPECT_LT(std::abs(f.at(midX, midY)[0] - 128), 12) << "the grey stays grey";
  }
}

TEST_F(RecorderTest, TheAudioTrackOfAToneDecodesToThatPitch) {
  const struct {
    int rate, channels;
  } cases[] = {{48000, 1}, {44100, 2}};
  constexpr double kPitch = 440;
  constexpr double kSeconds = 2;
  for (const auto& c : cases) {
    results.clear();
    const auto file = Out(fmt::format("tone{}.mp4", c.rate));
    auto recorder = Recorder::CreateMp4(
        {.file = file, .width = 64, .height = 64, .audioSampleRate = c.rate, .audioChannels = c.channels}, Count());
    const int samples = static_cast<int>(kSeconds * c.rate);
    const int perFrame = c.rate / 15;
    for (int frame = 0; frame * perFrame < samples; ++frame) {
      recorder->CommitFrame({Moving(64, 64, frame)}, frame * kStep);
      std::vector<float> chunk;
      for (int i = frame * perFrame; i < std::min(samples, (frame + 1) * perFrame); ++i)
        for (int ch = 0; ch < c.channels; ++ch)
          chunk.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * kPitch * i / c.rate)));
      recorder->CommitAudio(chunk);
    }
    const RecordingResult result = Finish(recorder);
    ASSERT_TRUE(result.ok()) << result.error;
    const StreamProbe audio = Probe(file, StreamKind::kAudio);
    EXPECT_EQ(audio.codec, "aac");
    EXPECT_EQ(audio.sampleRate, c.rate);
    EXPECT_EQ(audio.channels, c.channels);
    const std::vector<float> decoded = DecodeAudio(file);
    EXPECT_NEAR(double(decoded.size()), samples, 2048) << "about the samples given";
    // Rising zero crossings over the middle second, away from the edges.
    int crossings = 0;
    const std::size_t from = c.rate / 2, to = from + c.rate;
    ASSERT_GT(decoded.size(), to);
    for (std::size_t i = from + 1; i < to; ++i) crossings += decoded[i - 1] < 0 && decoded[i] >= 0;
    EXPECT_NEAR(crossings, kPitch, 2) << c.rate << " Hz";
  }
}

TEST_F(RecorderTest, ARecorderLetGoWithFramesStillEncodingFinishesItsFileAndReportsOnce) {
  for (const bool disposeFirst : {true, false}) {
    results.clear();
    const auto file = Out(disposeFirst ? "disposed.mp4" : "dropped.mp4");
    auto recorder = Recorder::CreateMp4({.file = file, .width = 320, .height = 320}, Count());
    for (int i = 0; i < 60; ++i) recorder->CommitFrame({Moving(320, 320, i)}, i * kStep);
    // Within the frame that committed them: the last few still wait.
    if (disposeFirst) recorder->Dispose();
    recorder.reset();
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
    Frames(10);
    ASSERT_EQ(results.size(), 1u) << disposeFirst;
    ASSERT_TRUE(results[0].ok()) << results[0].error;
    EXPECT_EQ(Probe(file).stamps.size(), 60u) << "every frame is in the file";
  }
}

// Frames come far faster than an encoder takes them; the caller waits
// rather than the queue growing, and every frame still reaches the file.
TEST_F(RecorderTest, AFastCallerWaitsForTheEncoderSoFewFramesAreHeldAtOnce) {
  constexpr int kFrames = 40;
  const auto file = Out("paced.mp4");
  auto recorder = Recorder::CreateMp4({.file = file, .width = 640, .height = 640}, Count());
  std::size_t most = 0;
  for (int i = 0; i < kFrames; ++i) {
    recorder->CommitFrame({Moving(640, 640, i)}, i * kStep);
    most = std::max(most, recorder->framesWaiting());
  }
  EXPECT_LE(most, Recorder::kMostWaitingFrames);
  const RecordingResult result = Finish(recorder);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(Probe(file).stamps.size(), std::size_t(kFrames));
}

TEST_F(RecorderTest, AnEngineStoppedWhileARecordingFinishesLeavesTheFileWholeOrNone) {
  const auto file = Out("stopped.mp4");
  auto recorder = Recorder::CreateMp4({.file = file, .width = 320, .height = 320}, Count());
  for (int i = 0; i < 30; ++i) recorder->CommitFrame({Moving(320, 320, i)}, i * kStep);
  recorder->Dispose();
  recorder.reset();
  StopEngine();  // waits for a worker's running job, drops the rest
  EXPECT_TRUE(results.empty()) << "no completion after the engine is gone";
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part")) << "no temporary file is left";
  if (std::filesystem::exists(file)) {
    EXPECT_EQ(Probe(file).stamps.size(), 30u) << "a finished file is whole";
  }
}

TEST_F(RecorderTest, AFailedRecordingReportsWhyOnceAndLeavesNoFile) {
  const auto missing = dir() / "no such folder";
  const struct {
    const char* what;
    bool gif;
    std::filesystem::path file;
    int width;
    int frames;
    const char* text;
  } cases[] = {
      {"an MP4 into a missing folder", false, missing / "a.mp4", 64, 3, engine::RecorderTexts::kCannotOpen},
      {"a GIF into a missing folder", true, missing / "a.gif", 64, 3, engine::RecorderTexts::kCannotOpen},
      {"an MP4 of no size", false, dir() / "none.mp4", 0, 3, engine::RecorderTexts::kBadSize},
      {"a GIF without frames", true, dir() / "empty.gif", 64, 0, engine::RecorderTexts::kNoFrames},
      {"an MP4 without frames", false, dir() / "empty.mp4", 64, 0, engine::RecorderTexts::kNoFrames},
  };
  for (const auto& c : cases) {
    results.clear();
    auto recorder = c.gif ? Recorder::CreateGif({.file = c.file, .width = c.width, .height = 64}, Count())
                          : Recorder::CreateMp4({.file = c.file, .width = c.width, .height = 64}, Count());
    for (int i = 0; i < c.frames; ++i) recorder->CommitFrame({Moving(64, 64, i)}, i * kStep);
    const RecordingResult result = Finish(recorder);
    const std::string start = std::string(c.text).substr(0, std::string(c.text).find('{'));
    EXPECT_THAT(result.error, ::testing::StartsWith(start)) << c.what;
    EXPECT_TRUE(result.file.empty()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(c.file)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(c.file.string() + ".part")) << c.what;
    bool logged = false;
    for (const std::string& line : engine().console().lines()) logged |= line.find(result.error) != std::string::npos;
    EXPECT_TRUE(logged) << c.what << ": the console has it";
  }
}

TEST_F(RecorderTest, AGifKeepsNoMoreThanItsDurationOfTheClip) {
  auto recorder = Recorder::CreateGif({.file = Out("short.gif"), .width = 48, .height = 48, .duration = 1.0}, Count());
  for (int i = 0; i < 30; ++i) recorder->CommitFrame({Moving(48, 48, i)}, i * kStep);
  const RecordingResult result = Finish(recorder);
  ASSERT_TRUE(result.ok()) << result.error;
  const std::vector<int> delays = GifDelaysOf(result.file);
  EXPECT_EQ(delays.size(), 15u) << "the frames stamped in the first second";
  EXPECT_EQ(std::accumulate(delays.begin(), delays.end(), 0), 100);
  // Unscaled frames pass as read back, bottom row first: the file is the
  // right way up (green grows towards the top).
  const std::vector<Image> frames = DecodeFrames(result.file);
  ASSERT_FALSE(frames.empty());
  EXPECT_GT(frames[0].at(30, 0)[1], 150);
  EXPECT_LT(frames[0].at(30, 47)[1], 50);
}

TEST(GifDelays, FollowTheStampsWithTheRemainderCarried) {
  using engine::media::GifDelays;
  const struct {
    const char* what;
    std::vector<double> stamps;
    std::vector<int> delays;
  } cases[] = {
      {"fifteen a second", {0, 1 / 15.0, 2 / 15.0, 3 / 15.0}, {7, 6, 7, 7}},
      {"uneven", {0, 0.1, 0.35, 0.36, 0.5}, {10, 25, 2, 13, 14}},  // 1 cs is raised to 2, then made up
      {"a lone frame", {0.4}, {7}},
      {"close stamps", {0, 0.001, 0.002, 0.003}, {2, 2, 2, 2}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(GifDelays(c.stamps, 1 / 15.0), c.delays) << c.what;
}

TEST(ComposeFrame, LaysLaterCamerasOverByTheirAlphaAndScalesEach) {
  using engine::media::ComposeFrame;
  auto filled = [](int w, int h, auto colour) {
    FrameLayer layer{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::array<std::uint8_t, 4> c = colour(x, y, w, h);
        std::copy(c.begin(), c.end(), &layer.rgba[(std::size_t(y) * w + x) * 4]);
      }
    return layer;
  };
  // The base: red, its bottom row (first in memory) green, alpha 0 (a
  // target cleared to a transparent colour still shows).
  FrameLayer base = filled(8, 8, [](int, int y, int, int) {
    return y == 0 ? std::array<std::uint8_t, 4>{0, 255, 0, 0} : std::array<std::uint8_t, 4>{255, 0, 0, 0};
  });
  // Over it, at twice the size: blue on the right half, nothing on the left.
  FrameLayer over = filled(16, 16, [](int x, int, int w, int) {
    return x >= w / 2 ? std::array<std::uint8_t, 4>{0, 0, 255, 255} : std::array<std::uint8_t, 4>{9, 9, 9, 0};
  });
  const engine::media::Picture p = ComposeFrame({base, over}, 8, 8);
  ASSERT_FALSE(p.bottomFirst);
  auto at = [&](int x, int y) { return std::vector<int>(&p.rgba[(y * 8 + x) * 4], &p.rgba[(y * 8 + x) * 4] + 3); };
  EXPECT_THAT(at(1, 2), ::testing::ElementsAre(255, 0, 0)) << "the base shows through, whatever its alpha";
  EXPECT_THAT(at(6, 2), ::testing::ElementsAre(0, 0, 255)) << "the layer over it";
  EXPECT_THAT(at(1, 7), ::testing::ElementsAre(0, 255, 0)) << "the bottom row comes last";
  const engine::media::Picture lone = ComposeFrame({base}, 8, 8);
  EXPECT_TRUE(lone.bottomFirst) << "one layer of the size passes as read back";
  EXPECT_EQ(lone.rgba, base.rgba);
}

}  // namespace
}  // namespace velnari_test
