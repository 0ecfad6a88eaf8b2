#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ar_capture/capture/capture_waits.h"
#include "ar_capture/capture/recorder_control.h"
#include "avatar/animation/animation_extensions.h"
#include "engine/animation/animation.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/graphic.h"
#include "foundation/resources/scenario.h"

namespace Velnari {

/// A movie request's answer: the finished file's path, or "" after a
/// failure or a refusal.
using MovieResult = std::function<void(const std::string&)>;

/// One movie request: who asked and where its file goes. It outlives its
/// maker when the maker goes while the recorder finishes, and it is
/// answered once, whoever answers it.
struct MovieRequest {
  std::uint64_t id = 0;
  MovieResult result;
  std::string folder;  // the host's output folder, or a GIF file's own path
  bool gif = false;
  bool answered = false;
  void Answer(const std::string& path);
};

/// What the two movie makers share: a request's road from the layout to
/// the finished file. The maker template's canvas shows, in its square or
/// its 16:9 layout, what the scenario's camera draws into a 1024 x 1024
/// target; the movie camera films that layout into its own target (720 x
/// 720 or 720 x 1280) and the recorder keeps two thirds of it (480 x 480,
/// 480 x 853, or a GIF of 240 x 240 from the main camera, which the movie
/// camera is while a GIF is made). The clip is stepped one 1/15 s step a
/// frame, three passes for an MP4 and one for a GIF, and the recorder's
/// clock steps with it. When the recorder has finished, the file is moved
/// to the host's folder as "share.mp4" or "share.gif" (or to the folder
/// path itself when a GIF request's path ends in ".gif") and the request
/// is answered with that path. Each failure is reported to the host through
/// `_margeGifFromNativeError` and answers "". One request at a time: a
/// second one while one runs is refused. A maker stopped or destroyed while
/// its recorder runs still finishes, moves and answers that request, once;
/// what it made (avatars, scenario objects, render targets) goes with it.
/// Engine thread only.
class MovieMakerBase : public engine::Component {
 public:
  using GifScenario = Resources::GifScenario;
  /// The host texts of one maker.
  struct Texts {
    const char* folderEmpty;
    const char* noTemplate;
    const char* noScenario;
    const char* noRecordCamera;
    const char* noCameraRecorder;
    const char* recorderMissing;  // console line, the scenario's name after it
    const char* noStand;
    const char* renderError;
  };

  static constexpr int FRAME_RATE = 15;
  static constexpr double OFFSET_UNIT = 10.0;
  static constexpr double Z_OSSFET = -100.0;
  static constexpr const char* KEY_TASK_FINISHED = "GIF_TASK_FINISHED";
  /// The target the scenario's camera draws into, shown by the layout.
  static constexpr int kSceneTarget = 1024;
  /// The layout's side and the 16:9 layout's height, in pixels.
  static constexpr int kLayoutSide = 720;
  static constexpr int kWideLayoutHeight = 1280;
  static constexpr int kGifBase = 360;
  /// Recorded sizes are the base size times 480 / 720.
  static constexpr int kRecordNumerator = 480;
  static constexpr int kRecordDenominator = 720;
  static constexpr float kGifFrameDuration = 15.0f;
  /// The record camera's clip planes while a movie is made.
  static constexpr float kNearClip = 0.8f;
  static constexpr float kFarClip = 1000;

  // Authored on the maker template.
  engine::Ref<engine::Camera> movieCamera;
  engine::Ref<engine::Object> mObject1_1;
  engine::Ref<engine::Object> mObject16_9;
  engine::Ref<engine::RawImage> movieImage1_1;
  engine::Ref<engine::RawImage> movieImage16_9;
  engine::Ref<engine::Object> mWaterMark;

  std::unique_ptr<RecorderControl> recorderControl;
  std::vector<engine::Ref<engine::Camera>> cameras;
  bool mBMakeMP4Now = false;  // a request runs
  bool mBStartRecordingVideoNow = false;
  bool mBUseForGIF = false;
  bool mRender16_9Now = false;
  bool mIsRecording = false;
  int mRenderWidth = kLayoutSide, mRenderHeight = kLayoutSide;
  int mRecordWidth = kLayoutSide, mRecordHeight = kLayoutSide;
  engine::Ref<GifScenario> mRecordingScenario;
  engine::Ref<engine::Animation> movieAnimation;
  std::string currGifName, currSaveGifFolder, mStrPathMySelf, unityTestGIFName;
  int mFrameCount = 0;

  /// Stops a running recording: the recorder finishes the file (the request
  /// is answered when it has), the avatars' stepping stops and the scenario
  /// objects go. Nothing when no recorder runs.
  void StopMP4Recording();
  /// The latest request, or nullptr before the first.
  const MovieRequest* request() const { return request_.get(); }

  template <class T>
  static void DescribeMaker(engine::Describer<T>& d) {
    d.Field("movieCamera", &MovieMakerBase::movieCamera)
        .Field("mObject1_1", &MovieMakerBase::mObject1_1)
        .Field("mObject16_9", &MovieMakerBase::mObject16_9)
        .Field("movieImage1_1", &MovieMakerBase::movieImage1_1)
        .Field("movieImage16_9", &MovieMakerBase::movieImage16_9)
        .Field("mWaterMark", &MovieMakerBase::mWaterMark);
  }

 protected:
  enum class Layout { kSquare, kWide };
  /// What the host answered for the scenario: its bundle and the output folder.
  struct HostAnswers {
    std::string bundlePath;
    std::string folder;
  };

  explicit MovieMakerBase(const Texts& texts) : texts_(texts) {}

  /// Starts a request: refused with `busy` while one
  /// runs; otherwise the layout, then BuildAvatars.
  void StartRequest(Layout layout, bool gif, const char* busy, MovieResult result);

  // The makers' own steps.
  /// Assembles the avatar(s); calls AvatarsReady(id) once they are placed.
  virtual void BuildAvatars(std::uint64_t id) = 0;
  /// Loads and checks the scenario(s), places the avatar(s) and steps the
  /// clip with StepCallback(id); Fail ends it.
  virtual void Record(std::uint64_t id) = 0;
  /// The object the scenario's stand carries: the avatar or the stage.
  virtual engine::Object* Placed() = 0;
  /// StopMP4Recording's share: the stepping stops, scenario objects go.
  virtual void StopScene() = 0;
  /// Everything the maker made for its requests goes (when it is destroyed).
  virtual void ClearScene() = 0;
  /// When the first step records (the movie camera has its target).
  virtual void OnFirstRecordedStep() {}
  /// Whether the output folder is made when the file is saved.
  virtual bool CreatesFolderOnSave() const { return false; }

  /// True while request `id` is the one that runs.
  bool Current(std::uint64_t id) const { return request_ && request_->id == id && mBMakeMP4Now; }
  bool Assembling(std::uint64_t id) const { return Current(id) && assembling_; }
  /// Assembly is over: after `settle` engine seconds, Record(id).
  void AvatarsReady(std::uint64_t id, double settle);
  /// Ends the running request: the text to the host, then the answer "".
  void Fail(const char* text);
  /// The five queries of a scenario, in the host's order: bundle path,
  /// folder, frame rate, width and height (the last three are not used).
  HostAnswers QueryHost();
  /// Refuses an empty folder; makes it unless this is a GIF file's own path.
  bool PrepareFolder(const std::string& folder);
  /// The template named `name` in the bundle at `bundlePath`, instantiated
  /// in the active scene; nullptr when it cannot be had.
  engine::Object* LoadScenario(const std::string& bundlePath, const std::string& name);
  /// Checks the scenario's record camera and its CameraRecorder, and sets
  /// the camera's clip planes; false (failed) when one is missing.
  bool CheckRecordCamera(GifScenario& scenario, const std::string& name);
  /// A scenario's name: its bundle path after the last "/" (all of it without one).
  static std::string AfterLastSlash(const std::string& path);
  /// The stand of the scenario's first avatar slot, or nullptr.
  static engine::Object* Stand(GifScenario& scenario);
  /// The scenario's first active camera draws into a 1024 x 1024
  /// target that the active layout shows.
  void ShowMovie(engine::Object& scenarioObject, bool setClipPlanes);
  /// The per-step callback of request `id`.
  Resources::OnUpdateFrame StepCallback(std::uint64_t id);
  static void SetClipPlanes(engine::Camera& camera);
  /// Destroys an object the maker made, if it is still there.
  static void DestroyIfAlive(engine::Ref<engine::Object>& object);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine AssemblyDeadline(std::uint64_t id);
  engine::Routine RecordAfter(std::uint64_t id, double settle);
  void ChooseLayout(Layout layout, bool gif);
  void RecordMP4End(std::uint64_t id, bool hasNextFrame);
  void StartRecorder();
  void MakeMovieCameraMain();
  void GiveMainCameraBack();
  void ReleaseTargets();
  /// The recorder's completion for `request`: the file moved to its place
  /// and the request answered.
  static void SaveMovie(const std::shared_ptr<MovieRequest>& request, bool createFolder,
                        const engine::media::RecordingResult& result);

  const Texts& texts_;
  std::shared_ptr<MovieRequest> request_;
  std::uint64_t lastRequest_ = 0;
  bool assembling_ = false;
  std::shared_ptr<engine::RenderTexture> sceneTarget_;
  std::shared_ptr<engine::RenderTexture> movieTarget_;
  // The main cameras set aside while the movie camera is the main one.
  std::vector<engine::Ref<engine::Camera>> setAside_;
  bool movieCameraWasMain_ = false;
  bool madeMain_ = false;
};

}  // namespace Velnari
