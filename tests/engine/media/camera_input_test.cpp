// The camera input: what the cameras drew, stamped by engine time or by
// fixed steps, thinned by the frame skip, and the picture a real scene
// leaves in the file.

#include <gmock/gmock.h>

#include <numeric>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/media/camera_input.h"
#include "engine/media/media_probe.h"
#include "engine/media/recorder.h"
#include "support/meshes.h"
#include "support/render_fixture.h"

namespace velnari_test {
namespace {

using engine::media::CameraInput;
using engine::media::Recorder;
using engine::media::RecordClock;
using engine::media::RecordingResult;

constexpr int kTarget = 480;
constexpr double kSamePicture = 34;  // dB; see TheRecordedPictureIsTheRenderedOne

/// A lit sphere in front of a coloured wall, filmed into a target of
/// `kTarget` pixels a side; `Move` shifts the sphere a little each frame.
class CameraInputTest : public RenderTest {
 protected:
  CameraInputTest() {
    target = std::make_shared<engine::RenderTexture>("record", kTarget, kTarget);
    engine::Camera& camera = AddCamera("Record", {0, 0, -4});
    camera.targetTexture = target;
    camera.backgroundColor = {0.9f, 0.85f, 0.6f, 1};
    cameraRef = engine::Ref<engine::Camera>(&camera);
    ball = &AddRenderer("Ball", Sphere(1), Lit({0.8f, 0.2f, 0.3f, 1}), {0, 0, 0}).object();
    AddRenderer("Wall", Quad(3), Lit({0.2f, 0.4f, 0.9f, 1}), {0.8, 0.6, 2});
    input = &engine::Object::Create("Input").AddComponent<CameraInput>();
  }
  void Move(int frame) { ball->transform().SetPosition({std::sin(frame * 0.2) * 0.6, 0, 0}); }
  RecordingResult Finish() {
    input->Detach();
    recorder->Dispose();
    recorder.reset();
    EXPECT_TRUE(FramesUntil([&] { return !results.empty(); }));
    Frames(3);
    EXPECT_EQ(results.size(), 1u);
    return results.empty() ? RecordingResult{} : results.front();
  }
  engine::media::RecordingDone Count() {
    return [this](const RecordingResult& r) { results.push_back(r); };
  }

  std::shared_ptr<engine::RenderTexture> target;
  engine::Ref<engine::Camera> cameraRef;
  engine::Object* ball = nullptr;
  CameraInput* input = nullptr;
  std::shared_ptr<Recorder> recorder;
  std::vector<RecordingResult> results;
};

TEST_F(CameraInputTest, AGifByEngineTimeAtAFrameSkipPlaysAtTheClipsSpeed) {
  recorder = Recorder::CreateGif({.file = dir() / "clip.gif", .width = 240, .height = 240}, Count());
  input->Attach(recorder, {cameraRef}, 4);
  // Frames of uneven length, as a host's are: every one is stamped, one in
  // four is kept.
  const double lengths[] = {1 / 60.0, 1 / 45.0, 1 / 75.0, 1 / 60.0, 1 / 30.0};
  std::vector<double> times;  // engine time of each frame's end
  for (int i = 0; i < 120; ++i) {
    Move(i);
    engine().Frame(lengths[i % std::size(lengths)]);
    times.push_back(engine().time());
  }
  EXPECT_EQ(input->framesStamped(), 120u);
  EXPECT_EQ(input->framesKept(), 30u);
  const RecordingResult result = Finish();
  ASSERT_TRUE(result.ok()) << result.error;

  const StreamProbe gif = Probe(result.file);
  EXPECT_EQ(gif.codec, "gif");
  EXPECT_EQ(gif.width, 240);
  EXPECT_EQ(gif.height, 240);
  EXPECT_EQ(GifLoops(result.file), 0) << "looping forever";
  const std::vector<int> delays = GifDelaysOf(result.file);
  ASSERT_EQ(delays.size(), 30u);
  // The kept frames were shown from frame 0 to frame 116's end, and the
  // last for as long as the gap before it.
  const double shown = (times[116] - times[0]) + (times[116] - times[112]);
  const int sum = std::accumulate(delays.begin(), delays.end(), 0);
  EXPECT_LE(std::abs(sum - shown * 100), *std::max_element(delays.begin(), delays.end())) << "within one delay";
  const std::vector<Image> frames = DecodeFrames(result.file);
  ASSERT_EQ(frames.size(), 30u);
  WritePng(dir() / "gif_frame.png", frames[10]);
  EXPECT_GT(Psnr(frames[0], frames[10]), 0);
}

TEST_F(CameraInputTest, TheFixedClockStampsExactStepsWhateverTheFramesLast) {
  recorder = Recorder::CreateMp4({.file = dir() / "fixed.mp4", .width = 240, .height = 240}, Count());
  input->Attach(recorder, {cameraRef});
  const double lengths[] = {0.003, 1 / 60.0, 0.25, 1 / 24.0, 0.07};
  for (int i = 0; i < 30; ++i) {
    // Engine time for the first ten frames, then fixed steps: the stamps
    // go on from where engine time left them.
    input->clock = i < 10 ? RecordClock::kEngineTime : RecordClock::kFixedSteps;
    Move(i);
    engine().Frame(i < 10 ? 1 / 15.0 : lengths[i % std::size(lengths)]);
  }
  const RecordingResult result = Finish();
  ASSERT_TRUE(result.ok()) << result.error;
  const StreamProbe video = Probe(result.file);
  ASSERT_EQ(video.stamps.size(), 30u);
  for (std::size_t i = 0; i < video.stamps.size(); ++i)
    EXPECT_DOUBLE_EQ(video.stamps[i], i / 15.0) << "frame " << i;
}

TEST_F(CameraInputTest, TheRecordedPictureIsTheRenderedOne) {
  recorder = Recorder::CreateMp4({.file = dir() / "scene.mp4", .width = kTarget, .height = kTarget}, Count());
  input->Attach(recorder, {cameraRef});
  std::vector<Image> drawn;
  for (int i = 0; i < 20; ++i) {
    Move(i);
    Frames(1);
    drawn.push_back(Read(*target));
  }
  const RecordingResult result = Finish();
  ASSERT_TRUE(result.ok()) << result.error;
  const std::vector<Image> decoded = DecodeFrames(result.file);
  ASSERT_EQ(decoded.size(), drawn.size());
  double worst = 99;
  for (std::size_t i = 0; i < decoded.size(); ++i) worst = std::min(worst, Psnr(decoded[i], drawn[i]));
  WritePng(dir() / "drawn.png", drawn[12]);
  WritePng(dir() / "decoded.png", decoded[12]);
  // Measured: the worst frame 37.3 dB at the makers' bit rate, a frame
  // against the one drawn before it 24.9 dB. 34 dB leaves the encoder 3 dB
  // of play and still catches a frame out of step, flipped or scaled wrong.
  const double early = Psnr(decoded[12], drawn[11]);
  std::printf("recorded against rendered: worst frame %.2f dB, against the frame before %.2f dB\n", worst, early);
  EXPECT_GT(worst, kSamePicture) << "worst frame " << worst << " dB; pictures in " << (dir() / "").string();
  EXPECT_LT(early, kSamePicture) << "the frames are in step";
}

TEST_F(CameraInputTest, ACameraWithoutATargetLaysTheScreenOverTheCamerasBefore) {
  // The screen's camera sees only a green badge at the top left, over a
  // clear background; the record camera sees all but the badge.
  constexpr int kBadgeLayer = 3;
  cameraRef->cullingMask = ~(1 << kBadgeLayer);
  engine::Camera& screen = AddCamera("Screen", {0, 0, -4});
  screen.backgroundColor = {0, 0, 0, 0};
  screen.cullingMask = 1 << kBadgeLayer;
  AddRenderer("Badge", Quad(1), Flat({0, 1, 0, 1}), {-1.5, 1.5, 0}).object().SetLayer(kBadgeLayer);
  recorder = Recorder::CreateMp4({.file = dir() / "layers.mp4", .width = 96, .height = 96}, Count());
  input->Attach(recorder, {cameraRef, engine::Ref<engine::Camera>(&screen)});
  Frames(3);
  EXPECT_EQ(input->framesKept(), 3u);
  const RecordingResult result = Finish();
  ASSERT_TRUE(result.ok()) << result.error;
  const std::vector<Image> frames = DecodeFrames(result.file);
  ASSERT_EQ(frames.size(), 3u);
  const Image& f = frames.back();
  EXPECT_GT(f.at(16, 16)[1], 200) << "the badge, from the screen";
  EXPECT_LT(f.at(16, 16)[0], 60);
  EXPECT_GT(f.at(48, 48)[0], 150) << "the ball, from the target, where the screen is clear";
  EXPECT_LT(f.at(48, 48)[1], 100);
}

TEST_F(CameraInputTest, AFrameSkipBelowOneIsRefused) {
  recorder = Recorder::CreateMp4({.file = dir() / "x.mp4", .width = 64, .height = 64}, Count());
  EXPECT_THROW(input->Attach(recorder, {cameraRef}, 0), std::invalid_argument);
  EXPECT_FALSE(input->attached());
}

}  // namespace
}  // namespace velnari_test
