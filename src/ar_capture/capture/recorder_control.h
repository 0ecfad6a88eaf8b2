#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/media/camera_input.h"
#include "engine/media/recorder.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace Velnari {

/// Runs one movie maker's recordings, one at a time: an MP4 or a GIF
/// recorder of the engine, fed by a camera input on the maker's object,
/// into a temporary file of the persistent data folder. The camera input
/// steps its clock by exactly 1/15 s while `Singleton.mBGIFRenderNow` is
/// set and follows engine time otherwise. Stopping (or destroying the
/// control) finishes the file; the completion given at the start then
/// comes once, on the engine's thread at a later frame, even when the
/// control is gone by then, with the temporary file or the recorder's
/// reason for having none.
/// Owned by its maker. Engine thread only.
class RecorderControl {
 public:
  using Saved = std::function<void(const engine::media::RecordingResult&)>;

  /// `host` carries the camera input; it must be active while recording.
  explicit RecorderControl(engine::Object& host);
  ~RecorderControl();
  RecorderControl(const RecorderControl&) = delete;
  RecorderControl& operator=(const RecorderControl&) = delete;

  /// An MP4 of `cameras` (no audio, the makers' bit rate and key frames).
  /// Nothing while a recording runs.
  void StartMp4Recoder(int width, int height, int framerate, std::vector<engine::Ref<engine::Camera>> cameras,
                       Saved recordEndAndFileSaved);
  /// A GIF of the scene's main camera as it is now (`cameras` is not used),
  /// one frame kept in every `kGifFrameSkip`, none stamped `frameDuration`
  /// seconds or more after the first. Nothing while a recording runs.
  void StartGifRecoder(int width, int height, float frameDuration, std::vector<engine::Ref<engine::Camera>> cameras,
                       Saved recordEndAndFileSaved);
  void StopMp4Recoder();
  void StopGifRecoder();
  bool Isrecord() const { return isVideoInit; }
  /// Sets the camera input's clock from `Singleton.mBGIFRenderNow`; the
  /// maker calls it every frame, so a flag changed mid-recording counts.
  void FollowRenderFlag();

  /// The GIF keeps the first frame and one in every 4 after it: at 15
  /// steps a second, a picture every 4/15 s.
  static constexpr int kGifFrameSkip = 4;

  std::shared_ptr<engine::media::Recorder> videoRecorder;
  std::shared_ptr<engine::media::Recorder> gifRecorder;
  engine::Ref<engine::media::CameraInput> cameraInput;
  Saved RecordEndAndFileSaved;
  bool isVideoInit = false;  // a recorder runs
  bool bForARRecord = false;

 private:
  /// A fresh temporary file for a recording, its folder made.
  static std::filesystem::path TemporaryFile(const char* extension);
  /// The recorder's completion: clears the mark when it is still this
  /// recording's, and hands the result on.
  engine::media::RecordingDone Completion();
  void Attach(std::shared_ptr<engine::media::Recorder> recorder, std::vector<engine::Ref<engine::Camera>> cameras,
              int frameSkip);
  void Stop(std::shared_ptr<engine::media::Recorder>& recorder);

  engine::Ref<engine::Object> host_;
  /// Which recording runs; a completion of an older one changes nothing here.
  std::uint64_t serial_ = 0;
  std::shared_ptr<RecorderControl*> self_;  // read by completions; cleared when the control goes
};

}  // namespace Velnari
