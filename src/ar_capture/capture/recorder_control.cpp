/*
 * Runs the engine's recorders for one maker and passes each result on. A start stores the
 * callback, raises the serial, creates a recorder on a temporary file and attaches it to the
 * host's camera input; a stop detaches the input and disposes the recorder, which completes later.
 * Because a new recording may begin before the last one's completion arrives, that completion
 * carries its own serial and callback. It reaches the control through a weak pointer to a cell
 * that the destructor clears.
 */
#include "ar_capture/capture/recorder_control.h"

#include <system_error>

#include <fmt/format.h>

#include "ar_capture/capture/capture_texts.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"
#include "foundation/framework/log.h"
#include "foundation/framework/singleton.h"

namespace Velnari {
namespace {

namespace fs = std::filesystem;
using engine::media::Recorder;
using engine::media::RecordingResult;

/// Where recordings wait, below the persistent data folder, until their
/// maker moves them to the host's folder.
constexpr const char* kRecordingFolder = "Recordings";

/// The running engine's count of temporary files named, so that two makers
/// recording at once never share one.
struct RecordingNames {
  std::uint64_t next = 0;
};

}  // namespace

RecorderControl::RecorderControl(engine::Object& host)
    : host_(&host), self_(std::make_shared<RecorderControl*>(this)) {}

// The cell is cleared before anything is disposed, so a completion finds no control to touch from
// here on, yet still calls its own callback.
RecorderControl::~RecorderControl() {
  *self_ = nullptr;
  // The files finish; their completions still come, to whoever waits for them.
  if (cameraInput) cameraInput->Detach();
  if (videoRecorder) videoRecorder->Dispose();
  if (gifRecorder) gifRecorder->Dispose();
}

fs::path RecorderControl::TemporaryFile(const char* extension) {
  engine::Engine& running = engine::Engine::Current();
  const fs::path folder = running.settings().persistent_data / kRecordingFolder;
  std::error_code ignored;
  fs::create_directories(folder, ignored);  // a folder that cannot be made fails the recording, which says so
  // The count is shared by both formats and goes up with each name: "recording-0.mp4" may be
  // followed by "recording-1.gif".
  return folder / fmt::format("recording-{}{}", running.Local<RecordingNames>().next++, extension);
}

// Copies the serial and the callback as they are now, so a start must set both before calling
// this.
engine::media::RecordingDone RecorderControl::Completion() {
  return [self = std::weak_ptr<RecorderControl*>(self_), serial = serial_,
          saved = RecordEndAndFileSaved](const RecordingResult& result) {
    // If recording 1 is stopped and 2 started before 1 completes, serial 1 no longer matches 2 and
    // `isVideoInit` stays true for the running one.
    if (auto control = self.lock(); control && *control && (*control)->serial_ == serial)
      (*control)->isVideoInit = false;
    if (result.ok()) DIradi::Log::Info(fmt::format(MovieTexts::kSavedRecording, result.file.string()));
    else DIradi::Log::Error(fmt::format(MovieTexts::kRecordingFailed, result.error));
    // Outside the test above, so the result is delivered even for an older recording or after the
    // control has gone.
    if (saved) saved(result);
  };
}

void RecorderControl::Attach(std::shared_ptr<Recorder> recorder, std::vector<engine::Ref<engine::Camera>> cameras,
                             int frameSkip) {
  engine::Object* host = host_.get();
  if (!host) return;
  auto* input = host->GetComponent<engine::media::CameraInput>();
  // One camera input is added to the host and reused by later recordings.
  if (!input) input = &host->AddComponent<engine::media::CameraInput>();
  cameraInput = engine::Ref<engine::media::CameraInput>(input);
  // Sets the clock before the recorder is attached, so the first frame is already timed by the
  // right one.
  FollowRenderFlag();
  input->Attach(std::move(recorder), std::move(cameras), frameSkip);
}

void RecorderControl::StartMp4Recoder(int width, int height, int framerate,
                                      std::vector<engine::Ref<engine::Camera>> cameras, Saved recordEndAndFileSaved) {
  // The new callback is dropped uncalled here, so a caller that needs an answer must check
  // Isrecord first, as StartRecorder does.
  if (isVideoInit) return;
  RecordEndAndFileSaved = std::move(recordEndAndFileSaved);
  ++serial_;
  engine::media::VideoSettings settings;
  settings.file = TemporaryFile(".mp4");
  settings.width = width;
  settings.height = height;
  settings.frameRate = framerate;
  settings.bitRate = engine::media::kMovieBitRate;
  settings.keyFrameSeconds = engine::media::kKeyFrameSeconds;
  settings.audioSampleRate = settings.audioChannels = 0;
  videoRecorder = Recorder::CreateMp4(std::move(settings), Completion());
  isVideoInit = true;
  Attach(videoRecorder, std::move(cameras), 1);
}

void RecorderControl::StartGifRecoder(int width, int height, float frameDuration,
                                      std::vector<engine::Ref<engine::Camera>> /*cameras*/, Saved recordEndAndFileSaved) {
  if (isVideoInit) return;
  RecordEndAndFileSaved = std::move(recordEndAndFileSaved);
  ++serial_;
  engine::media::GifSettings settings;
  settings.file = TemporaryFile(".gif");
  settings.width = width;
  settings.height = height;
  settings.duration = frameDuration;
  gifRecorder = Recorder::CreateGif(std::move(settings), Completion());
  std::vector<engine::Ref<engine::Camera>> main;
  // The main camera is looked up once, at the start; a later change of main camera does not alter
  // this list. Without one the list stays empty.
  if (engine::Camera* camera = engine::MainCamera()) main.emplace_back(camera);
  Attach(gifRecorder, std::move(main), kGifFrameSkip);
  isVideoInit = true;
}

void RecorderControl::Stop(std::shared_ptr<Recorder>& recorder) {
  // Detached first, so the input feeds no more frames to a recorder that is finishing.
  if (engine::media::CameraInput* input = cameraInput.get()) input->Detach();
  // The member is emptied before Dispose runs, so it no longer names the recorder being finished.
  if (recorder) std::exchange(recorder, nullptr)->Dispose();
}

void RecorderControl::StopMp4Recoder() {
  if (!isVideoInit) return;
  Stop(videoRecorder);
  // Cleared at the stop, not at the completion, so the next recording may start while this file is
  // still being finished.
  isVideoInit = false;
}

void RecorderControl::StopGifRecoder() {
  // There is no test for a running recording here; with no recorder, Stop only detaches the input.
  isVideoInit = false;
  Stop(gifRecorder);
}

void RecorderControl::FollowRenderFlag() {
  engine::media::CameraInput* input = cameraInput.get();
  // There is no input until the first recording is attached, and the Ref may also have lost its
  // component since.
  if (!input) return;
  input->clock = Singleton::GetInstance().mBGIFRenderNow ? engine::media::RecordClock::kFixedSteps
                                                        : engine::media::RecordClock::kEngineTime;
}

}  // namespace Velnari
