// RecorderControl: what its recordings carry, stamped by the clock that
// the render flag chooses, and what their completions see.

#include <filesystem>
#include <optional>

#include <gmock/gmock.h>

#include "ar_capture/capture/recorder_control.h"
#include "engine/core/object.h"
#include "foundation/framework/singleton.h"
#include "media_probe.h"
#include "support/render_fixture.h"

namespace velnari_test {
namespace {

using engine::media::RecordingResult;
using Velnari::RecorderControl;
using Velnari::Singleton;

constexpr double kHostFrame = 1.0 / 30;
constexpr double kFixedStep = 1.0 / 15;

class RecorderControlTest : public RenderTest {
 protected:
  RecorderControlTest() {
    camera_ = &AddCamera("Movie", {0, 0, -5});
    camera_->targetTexture = std::make_shared<engine::RenderTexture>("movie", 48, 48);
    control_ = std::make_unique<RecorderControl>(camera_->object());
  }
  /// Frames until the completion came.
  void UntilSaved() { ASSERT_TRUE(FramesUntil([&] { return saved_.has_value(); })); }
  RecorderControl::Saved Keep() {
    return [this](const RecordingResult& result) { saved_ = result; };
  }

  engine::Camera* camera_;
  std::unique_ptr<RecorderControl> control_;
  std::optional<RecordingResult> saved_;
};

// The flag is read every frame: the stamps step by 1/15 s while it is set
// and follow the host's frames once another recorder clears it.
TEST_F(RecorderControlTest, TheRenderFlagChoosesTheClockFrameByFrame) {
  Singleton::GetInstance().mBGIFRenderNow = true;
  control_->StartMp4Recoder(48, 48, 15, {engine::Ref<engine::Camera>(camera_)}, Keep());
  EXPECT_TRUE(control_->Isrecord());
  for (int i = 0; i < 6; ++i) {
    if (i == 3) Singleton::GetInstance().mBGIFRenderNow = false;
    control_->FollowRenderFlag();
    Frames(1, kHostFrame);
  }
  control_->StopMp4Recoder();
  EXPECT_FALSE(control_->Isrecord());
  UntilSaved();
  ASSERT_TRUE(saved_->ok()) << saved_->error;
  const StreamProbe video = Probe(saved_->file);
  ASSERT_EQ(video.stamps.size(), 6u);
  for (std::size_t i = 1; i < 6; ++i)
    EXPECT_NEAR(video.stamps[i] - video.stamps[i - 1], i < 3 ? kFixedStep : kHostFrame, 1e-3) << "frame " << i;
}

// One recording at a time; the GIF films the main camera, whatever list it
// is given; a control destroyed while it records still finishes its file
// for the completion.
TEST_F(RecorderControlTest, AGoneControlStillFinishesItsGif) {
  camera_->main = true;
  control_->StartGifRecoder(24, 24, 15.0f, {}, Keep());
  control_->StartMp4Recoder(48, 48, 15, {}, [](const RecordingResult&) { FAIL() << "a second recording started"; });
  EXPECT_EQ(control_->videoRecorder, nullptr);
  Frames(9, kHostFrame);
  control_.reset();
  UntilSaved();
  ASSERT_TRUE(saved_->ok()) << saved_->error;
  const StreamProbe gif = Probe(saved_->file);
  EXPECT_EQ(gif.codec, "gif");
  EXPECT_EQ(gif.width, 24);
  EXPECT_EQ(GifDelaysOf(saved_->file).size(), 3u) << "frames 0, 4 and 8 of 9: frame skip 4";
}

}  // namespace
}  // namespace velnari_test
