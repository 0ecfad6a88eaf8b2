#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include <glm/glm.hpp>

#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/capture/capture_waits.h"
#include "ar_capture/capture/frame_writer.h"
#include "ar_capture/capture/movie_maker.h"
#include "engine/assets/template.h"
#include "engine/core/asset_link.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "foundation/framework/mono_singleton.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/scenario.h"
#include "foundation/shell/scene_load_event_handler.h"

namespace Velnari::Capture {

/// The host's answers to the five queries of one capture, read and checked.
struct Settings {
  std::string bundlePath;
  std::string folder;
  int frameRate = 0;
  int width = 0;
  int height = 0;
  /// The text to refuse the capture with, or nullptr when it may go on.
  const char* refusal = nullptr;
};

/// Frame sides the host may ask for.
inline constexpr int kMaxFrameSide = 4096;
inline constexpr float kRecordNear = 0.55f;
/// Most worker threads a generator encodes and writes its frames on.
inline constexpr unsigned kMostWriterThreads = 4;

/// Asks the host for bundle path, folder, frame rate, width and height, in
/// that order. An empty folder refuses the capture with the save-folder
/// text, a side that is not a whole decimal number from 1 to 4096 with
/// `frameSizeError`; a rate that does not read is logged and `defaultRate`
/// used.
Settings QuerySettings(const char* frameSizeError, int defaultRate);
/// The part of a bundle path after its last "/" (all of it without one).
std::string ScenarioName(const std::string& bundlePath);

/// Which report of a failure the host hears first.
enum class Order { kErrorFirst, kReloadFirst };
/// Tells the host the capture failed: `_margeGifFromNativeError(text)` and
/// `_unityReloadData("")` in `order`.
void Fail(const char* text, Order order = Order::kErrorFirst);
/// `_margeGifFromNativeError(text)` alone: a refusal.
void Refuse(const char* text);
/// A maker's answer: logged and passed on as `_unityReloadData(result)`.
void ReportMovieResult(const std::string& result);
/// What the host hears when a frame could not be written.
extern const char* const kWriteFrameError;

/// Makes `folder` when it is missing; false (logged) when that fails.
bool MakeFolder(const std::string& folder);
/// Hands the recorder's picture to `writer` as `folder`/`index`.png; false
/// (logged) when the recorder has none.
bool QueueFrame(CameraRecorder& recorder, FrameWriter& writer, const std::string& folder, int index);
/// Logs why a frame of `writer` failed.
void LogFailure(FrameWriter& writer);
/// The record camera as every capture films: near 0.55, far `farClip`, no
/// physical properties.
void PrepareRecordCamera(engine::Camera& camera, float farClip);

/// A copy of `original` at world position `at`, for a scenario or a maker.
engine::Object& InstantiateAt(const engine::Object& original, const glm::dvec3& at);

}  // namespace Velnari::Capture

namespace Velnari {

/// What the single and the two-avatar generator share: the busy marks, the
/// PNG frame counter, the scene-load handler and the movie road up to the
/// maker's request. T names the generator, which provides `StopRecording`.
/// Each request has its own number, so an avatar, a frame or a movie result
/// that belongs to an ended request changes nothing of a newer one. Engine
/// thread only.
template <class T>
class CaptureGenerator : public DIradi::MonoSingleton<T>, public ISceneLoadEventHandler {
 public:
  static constexpr int FRAME_RATE = 15;
  static constexpr int TEXTURE_WIDTH = 450;
  static constexpr int TEXTURE_HEIGHT = 450;
  static constexpr double OFFSET_UNIT = 10.0;
  static constexpr double Z_OSSFET = -100.0;
  static constexpr const char* KEY_TASK_FINISHED = "GIF_TASK_FINISHED";
  /// Where a scenario object stands while it is filmed.
  static constexpr glm::dvec3 kScenarioPlace{0, 0, Z_OSSFET};

  bool mGifIsGeneratoring = false;  // a PNG sequence renders
  bool mBRenderMP4Now = false;      // a movie renders through a maker
  bool mIsRecording = false;        // cleared on scenario failures; never set
  bool mLoadSceneReady = false;
  int mFrameCount = 0;  // the number of the next PNG file
  std::string currSaveGifFolder;
  std::string unityTestGIFName;
  /// The movie-maker template, set in the scene; its instance while a movie
  /// renders, or after it for the single generator.
  engine::AssetLink<engine::Template> movieMakerPre;
  engine::Ref<engine::Object> mMp4Maker;

  bool IsReady() override { return mLoadSceneReady; }
  void OnPreLoadScene(const std::string&) override {
    mLoadSceneReady = true;
    Self().StopRecording();
  }
  void OnPostLoadScene(const std::string&) override {}

  template <class D>
  static void DescribeGenerator(engine::Describer<D>& d) {
    DIradi::MonoSingleton<T>::Describe(d);
    d.Field("movieMakerPre", &CaptureGenerator::movieMakerPre);
  }

 protected:
  T& Self() { return static_cast<T&>(*this); }

  /// Ends what the generator's requests started: the running request's
  /// callbacks are disowned from here on, and its frames not yet written
  /// are dropped.
  void EndRequests() {
    ++request_;
    if (writer_) writer_->Cancel();
  }
  bool Current(int request) const { return request == request_ && mGifIsGeneratoring; }
  int requestNumber() const { return request_; }

  /// Queues the next PNG of the running sequence for the workers. A frame
  /// that could not be had or written ends the render: the host hears the
  /// write error and an empty result.
  bool WriteNextFrame(CameraRecorder& recorder) {
    Capture::FrameWriter& writer = Writer();
    if (writer.failed() || !Capture::QueueFrame(recorder, writer, currSaveGifFolder, mFrameCount)) {
      FailWrite();
      return false;
    }
    ++mFrameCount;
    return true;
  }

  /// True, with the request ended by `timeoutText`, once an assembly that
  /// began at engine time `started` has taken too long.
  bool AssemblyTimedOut(double started, const char* timeoutText) {
    if (engine::Time() - started < Capture::kAssemblyTimeout) return false;
    Self().StopRecording();
    Capture::Fail(timeoutText);
    return true;
  }

  /// One kept step of the running sequence: `subject` (the avatar or the
  /// stage) back under the scenario's stand if something took it away, the
  /// record camera's picture queued, and after the last step the subject
  /// put away and the sequence finished.
  void OnSequenceFrame(bool hasNextFrame, int request, engine::Object* subject, Resources::GifScenario* scenario) {
    if (!Current(request)) return;  // a frame of a stopped render is dropped
    engine::Camera* camera = scenario ? scenario->recordCamera.get() : nullptr;
    CameraRecorder* recorder = camera ? camera->object().GetComponent<CameraRecorder>() : nullptr;
    if (!subject || !recorder) return FailWrite();
    if (!subject->activeSelf()) {
      subject->SetActive(true);
      subject->SetParent(scenario->animations[0].parent.get(), /*keep_world_pose=*/false);
    }
    if (!WriteNextFrame(*recorder) || hasNextFrame) return;
    subject->SetParent(nullptr, /*keep_world_pose=*/false);
    subject->SetActive(false);
    FinishSequence();
  }

  /// After the last frame: waits for the workers to write what is queued,
  /// then ends the render and hands the host the folder, or the write error.
  void FinishSequence() {
    if (!Writer().Finish()) return FailWrite();
    const std::string folder = currSaveGifFolder;
    Self().StopRecording();
    HomeNative::_unityReloadData(folder);
    mGifIsGeneratoring = false;
  }

  void FailWrite() {
    if (writer_) Capture::LogFailure(*writer_);
    Self().StopRecording();
    Capture::Fail(Capture::kWriteFrameError);
  }

  Capture::FrameWriter& Writer() {
    if (!writer_) {
      const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, Capture::kMostWriterThreads);
      writer_ = std::make_unique<Capture::FrameWriter>(threads);
    }
    return *writer_;
  }

  /// The movie road up to the maker: refuses while a movie renders, ends
  /// what runs, makes the maker at `at` and hands it the request. A
  /// template without a maker is reported with `noMaker`. With
  /// `destroyWhenDone` the answer also destroys the maker instance.
  void StartMovie(IMovieMaker::Movie movie, const std::string& argument, const glm::dvec3& at, const char* busy,
                  const char* noMaker, bool destroyWhenDone) {
    if (mBRenderMP4Now) return Capture::Refuse(busy);
    Self().StopRecording();
    mBRenderMP4Now = true;
    const int request = ++movie_;
    DestroyMaker();
    const std::shared_ptr<engine::Template> maker = movieMakerPre.get();
    if (maker) mMp4Maker = engine::Ref<engine::Object>(&Capture::InstantiateAt(maker->root(), at));
    IMovieMaker* made = MakerOf(mMp4Maker.get());
    if (!made) {
      mBRenderMP4Now = false;
      return Capture::Refuse(noMaker);
    }
    engine::Ref<T> self(&Self());
    engine::Ref<engine::Object> instance = mMp4Maker;
    made->StartMovie(movie, argument, [self, request, instance, destroyWhenDone](const std::string& result) {
      Capture::ReportMovieResult(result);
      if (!self || self->movie_ != request) return;  // a newer request owns the mark
      self->mBRenderMP4Now = false;
      if (destroyWhenDone && instance) engine::Destroy(*instance.get());
    });
  }

  /// Stops a movie that renders and destroys its maker; its request is
  /// still answered, but the answer no longer clears a mark.
  void StopMovie() {
    if (mBRenderMP4Now)
      if (IMovieMaker* maker = MakerOf(mMp4Maker.get())) maker->StopMP4Recording();
    ++movie_;
    mBRenderMP4Now = false;
    DestroyMaker();
  }

  void DestroyMaker() {
    if (engine::Object* instance = mMp4Maker.get()) {
      if (IMovieMaker* maker = MakerOf(instance)) maker->ClearCharactor();
      engine::Destroy(*instance);
    }
    mMp4Maker = {};
  }

 private:
  static IMovieMaker* MakerOf(engine::Object* instance) {
    return instance ? instance->GetComponentInChildren<IMovieMaker>(/*include_inactive=*/true) : nullptr;
  }

  int request_ = 0;
  int movie_ = 0;
  std::unique_ptr<Capture::FrameWriter> writer_;
};

}  // namespace Velnari
