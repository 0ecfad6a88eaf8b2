/*
 * Takes one movie request from its start to its answer, leaving avatar assembly and scenario
 * stepping to the derived maker. StartRequest sets the layout and calls BuildAvatars; AvatarsReady
 * leads to Record, whose steps come back through RecordMP4End. The first step starts the recorder,
 * the last one stops it, and SaveMovie answers later, when the file is finished. Routines and step
 * callbacks carry the request's id and test it with Current, so a late one cannot act on a newer
 * request. The recorder's completion shares ownership of the MovieRequest, not of the maker.
 */
#include "ar_capture/capture/movie_maker_base.h"

#include <system_error>

#include <fmt/format.h>

#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/capture/capture_texts.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/framework/log.h"
#include "foundation/framework/singleton.h"
#include "foundation/host/home_native.h"

namespace Velnari {
namespace {

namespace fs = std::filesystem;
constexpr glm::vec4 kOpaqueWhite{1, 1, 1, 1};
constexpr const char* kGifExtension = ".gif";
constexpr const char* kMp4Name = "share.mp4";
constexpr const char* kGifName = "share.gif";

// The length is tested first because the subtraction is unsigned: for "gif" against ".gif", 3 - 4
// would wrap around. The comparison is case-sensitive, so "a.GIF" does not count as a GIF file.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reports only; the request stays open until the caller also calls Answer.
void TellHost(const char* text) {
  DIradi::Log::Error(text);
  HomeNative::_margeGifFromNativeError(text);
}

/// Where a request's file goes: a GIF request's path itself when it names a
/// ".gif" file, else the file's share name inside the folder.
fs::path Destination(const MovieRequest& request) {
  // A GIF request for "/out/a.gif" goes to that very file and one for "/out" to "/out/share.gif".
  // An MP4 request never takes the first branch, whatever its path ends in.
  if (request.gif && EndsWith(request.folder, kGifExtension)) return request.folder;
  return fs::path(request.folder) / (request.gif ? kGifName : kMp4Name);
}

/// Moves `from` to `to`, over what is there; across file systems by a copy
/// to a temporary name beside `to` and a rename, so a reader never sees
/// half a file. The source goes in every case.
bool MoveFile(const fs::path& from, const fs::path& to, std::string& why) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return true;
  // For "/out/share.mp4" the copy grows as "/out/share.mp4.part", in the same folder, so the
  // second rename stays within one file system.
  const fs::path part = to.string() + ".part";
  fs::copy_file(from, part, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(part, to, error);
  if (error) {
    // The message is kept before the clean-up below, which overwrites `error`.
    why = error.message();
    fs::remove(part, error);
  }
  fs::remove(from, error);
  // Success is read from `why`, since `error` now tells only about removing the source. The caller
  // must therefore pass `why` in empty.
  return why.empty();
}

}  // namespace

void MovieRequest::Answer(const std::string& path) {
  // The mark is set before the callback runs, so an Answer made from inside the callback is
  // dropped too.
  if (std::exchange(answered, true)) return;
  if (result) result(path);
}

void MovieMakerBase::Start() { cameras.assign(1, {}); }

void MovieMakerBase::Update() {
  if (recorderControl) recorderControl->FollowRenderFlag();
}

// A refused request gets a MovieRequest of its own, answered at once; `request_` and the running
// movie are not touched.
void MovieMakerBase::StartRequest(Layout layout, bool gif, const char* busy, MovieResult result) {
  auto request = std::make_shared<MovieRequest>();
  request->result = std::move(result);
  if (mBMakeMP4Now) {
    TellHost(busy);
    request->Answer("");
    return;
  }
  // Ends a recorder that still runs although its request is over, as after a Fail. It must come
  // before the lines below, because it clears mBMakeMP4Now and stops all routines, which would end
  // the new request's deadline as well.
  StopMP4Recording();
  request->id = ++lastRequest_;
  request->gif = gif;
  request_ = request;
  mBMakeMP4Now = true;
  assembling_ = true;
  ChooseLayout(layout, gif);
  // The deadline is started before the assembly, and `assembling_` is set before both, so a
  // BuildAvatars that calls AvatarsReady at once still finds the state in order.
  StartRoutine(AssemblyDeadline(request->id));
  BuildAvatars(request->id);
}

void MovieMakerBase::ChooseLayout(Layout layout, bool gif) {
  mBUseForGIF = gif;
  mRender16_9Now = layout == Layout::kWide;
  if (engine::Object* square = mObject1_1.get()) square->SetActive(!mRender16_9Now);
  if (engine::Object* wide = mObject16_9.get()) wide->SetActive(mRender16_9Now);
  if (engine::Object* mark = mWaterMark.get()) mark->SetActive(!gif);
  mRenderWidth = kLayoutSide;
  mRenderHeight = mRender16_9Now ? kWideLayoutHeight : kLayoutSide;
  // The recorded base differs from the layout only for a GIF: the layout is still drawn at 720 x
  // 720, while the GIF starts from 360 x 360 before StartRecorder scales it.
  mRecordWidth = gif ? kGifBase : mRenderWidth;
  mRecordHeight = gif ? kGifBase : mRenderHeight;
  // The movie camera draws into its own target from now on, never to the
  // screen of the scene that holds the maker.
  if (engine::Camera* camera = movieCamera.get()) {
    movieTarget_ = std::make_shared<engine::RenderTexture>("movie layout", mRenderWidth, mRenderHeight);
    camera->targetTexture = movieTarget_;
  }
}

engine::Routine MovieMakerBase::AssemblyDeadline(std::uint64_t id) {
  co_await engine::Seconds{Capture::kAssemblyTimeout};
  // Does nothing once AvatarsReady has cleared `assembling_`, or when another request has taken
  // over in the meantime.
  if (Assembling(id)) Fail(MovieTexts::kAssemblyTimeout);
}

void MovieMakerBase::AvatarsReady(std::uint64_t id, double settle) {
  assembling_ = false;
  StartRoutine(RecordAfter(id, settle));
}

engine::Routine MovieMakerBase::RecordAfter(std::uint64_t id, double settle) {
  // A settle time of 0 or less skips the wait. The request may fail or be stopped during the wait,
  // hence the test after it.
  if (settle > 0) co_await engine::Seconds{settle};
  if (Current(id)) Record(id);
}

// The flags fall before the answer, so the callback already sees no request running. A recorder
// that runs is left alone here; StopMP4Recording ends it.
void MovieMakerBase::Fail(const char* text) {
  mBMakeMP4Now = false;
  mIsRecording = false;
  assembling_ = false;
  TellHost(text);
  if (request_) request_->Answer("");
}

MovieMakerBase::HostAnswers MovieMakerBase::QueryHost() {
  HostAnswers answers;
  // A missing host answer becomes "", which PrepareFolder refuses in the case of the folder.
  answers.bundlePath = HomeNative::_getCurrentGifBundlePath().value_or("");
  answers.folder = HomeNative::_getCurrentRenderGifSaveFolder().value_or("");
  // Asked as the host expects; the movie's sizes and rate are the maker's own.
  HomeNative::_getCurrentGifFrameRate();
  HomeNative::_getCurrentGifFrameWidth();
  HomeNative::_getCurrentGifFrameHeight();
  return answers;
}

bool MovieMakerBase::PrepareFolder(const std::string& folder) {
  if (folder.empty()) {
    Fail(texts_.folderEmpty);
    return false;
  }
  currSaveGifFolder = folder;
  // SaveMovie reads the folder from the request, not from `currSaveGifFolder`, so a later request
  // cannot redirect a file that is still being finished.
  if (request_) request_->folder = folder;
  // A path such as "/out/a.gif" names the file itself; creating it as a folder would block the
  // file's place. Makers that create the folder on save are left to SaveMovie.
  if (!(mBUseForGIF && EndsWith(folder, kGifExtension)) && !CreatesFolderOnSave()) {
    std::error_code ignored;  // a folder that cannot be made fails the save, which says so
    fs::create_directories(folder, ignored);
  }
  return true;
}

engine::Object* MovieMakerBase::LoadScenario(const std::string& bundlePath, const std::string& name) {
  auto scenario = DIradi::ResourceManager::instance().LoadAsset<engine::Template>(bundlePath, name);
  if (!scenario) return nullptr;
  return &engine::Instantiate(scenario->root());
}

// On false the request has already been answered through Fail, so the caller has only to return.
// The scenario's name goes to the log alone; the host gets the fixed text.
bool MovieMakerBase::CheckRecordCamera(GifScenario& scenario, const std::string& name) {
  engine::Camera* camera = scenario.recordCamera.get();
  if (!camera) {
    Fail(texts_.noRecordCamera);
    return false;
  }
  if (!camera->object().GetComponent<CameraRecorder>()) {
    DIradi::Log::Error(std::string(texts_.recorderMissing) + name);
    Fail(texts_.noCameraRecorder);
    return false;
  }
  SetClipPlanes(*camera);
  return true;
}

// "a/b/cat" gives "cat", "cat" stays "cat", and "a/b/" gives "".
std::string MovieMakerBase::AfterLastSlash(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

engine::Object* MovieMakerBase::Stand(GifScenario& scenario) {
  return scenario.animations.empty() ? nullptr : scenario.animations[0].parent.get();
}

void MovieMakerBase::SetClipPlanes(engine::Camera& camera) {
  camera.nearClipPlane = kNearClip;
  camera.farClipPlane = kFarClip;
  camera.usePhysicalProperties = false;
}

void MovieMakerBase::DestroyIfAlive(engine::Ref<engine::Object>& object) {
  if (engine::Object* o = object.get()) engine::Destroy(*o);
  object.reset();
}

// First half of the picture's path: scenario camera, `sceneTarget_`, the layout's image. The movie
// camera then films that layout into `movieTarget_`. ChooseLayout must have run, since
// `mRender16_9Now` picks the image.
void MovieMakerBase::ShowMovie(engine::Object& scenarioObject, bool setClipPlanes) {
  sceneTarget_ = std::make_shared<engine::RenderTexture>("movie scene", kSceneTarget, kSceneTarget);
  engine::Camera* camera = scenarioObject.GetComponentInChildren<engine::Camera>();
  if (!camera) return;  // the layout shows no picture; the movie is still made
  if (setClipPlanes) SetClipPlanes(*camera);
  camera->targetTexture = sceneTarget_;
  camera->backgroundColor = kOpaqueWhite;
  if (engine::RawImage* picture = (mRender16_9Now ? movieImage16_9 : movieImage1_1).get())
    picture->texture = sceneTarget_;
}

Resources::OnUpdateFrame MovieMakerBase::StepCallback(std::uint64_t id) {
  // Holds a Ref instead of `this`, so a step that arrives after the maker is gone does nothing.
  return [self = engine::Ref<MovieMakerBase>(this), id](bool hasNextFrame) {
    if (MovieMakerBase* maker = self.get()) maker->RecordMP4End(id, hasNextFrame);
  };
}

// Runs for each step, not just at the end: true means another step follows, false that the clip is
// over.
void MovieMakerBase::RecordMP4End(std::uint64_t id, bool hasNextFrame) {
  if (!Current(id)) return;
  engine::Object* placed = Placed();
  engine::Object* stand = mRecordingScenario ? Stand(*mRecordingScenario) : nullptr;
  // The avatar waits inactive until the first step, which shows it and hangs it on the stand.
  if (placed && !placed->activeSelf()) {
    placed->SetActive(true);
    if (stand) placed->SetParent(stand, false);
  }
  if (hasNextFrame) {
    if (!mBStartRecordingVideoNow) StartRecorder();
    ++mFrameCount;
    return;
  }
  // The clip ended without the recorder ever starting, for instance when the very first callback
  // says false. Otherwise the answer is left to SaveMovie.
  if (!mBStartRecordingVideoNow) Fail(texts_.renderError);
  // Cleared here as well because StopMP4Recording returns early when no recorder runs.
  mBMakeMP4Now = false;
  mIsRecording = false;
  if (placed) {
    // Taken off the stand before StopMP4Recording, whose StopScene removes the scenario objects,
    // so the avatar is no longer below them by then.
    placed->SetParent(nullptr, false);
    placed->SetActive(false);
  }
  StopMP4Recording();
}

void MovieMakerBase::StartRecorder() {
  mBStartRecordingVideoNow = true;
  // Set before the recorder starts, because attaching the camera input reads this flag to choose
  // its clock.
  Singleton::GetInstance().mBGIFRenderNow = true;
  if (engine::Camera* camera = movieCamera.get()) {
    if (!movieTarget_ || movieTarget_->width() != mRenderWidth || movieTarget_->height() != mRenderHeight)
      movieTarget_ = std::make_shared<engine::RenderTexture>("movie layout", mRenderWidth, mRenderHeight);
    camera->targetTexture = movieTarget_;
    OnFirstRecordedStep();
  }
  cameras.assign(1, movieCamera);
  if (!recorderControl) recorderControl = std::make_unique<RecorderControl>(object());
  if (recorderControl->Isrecord()) {
    mBStartRecordingVideoNow = false;  // the next step tries again
    return;
  }
  // Multiplying before dividing matters in integers, as 480 / 720 alone is 0. 720 gives 480, 1280
  // gives 853 (853.3 cut off) and a GIF's 360 gives 240.
  const int width = mRecordWidth * kRecordNumerator / kRecordDenominator;
  const int height = mRecordHeight * kRecordNumerator / kRecordDenominator;
  // Captures the request and the folder choice but not the maker, which may be gone when the file
  // is finished. CreatesFolderOnSave is virtual and so is asked now.
  RecorderControl::Saved saved = [request = request_, create = CreatesFolderOnSave()](
                                     const engine::media::RecordingResult& result) {
    SaveMovie(request, create, result);
  };
  if (mBUseForGIF) {
    // Must come first: StartGifRecoder ignores `cameras` and takes whatever is the main camera at
    // that moment.
    MakeMovieCameraMain();
    recorderControl->StartGifRecoder(width, height, kGifFrameDuration, cameras, std::move(saved));
  } else {
    recorderControl->StartMp4Recoder(width, height, FRAME_RATE, cameras, std::move(saved));
  }
}

void MovieMakerBase::SaveMovie(const std::shared_ptr<MovieRequest>& request, bool createFolder,
                               const engine::media::RecordingResult& result) {
  if (!request) return;
  if (!result.ok()) {
    TellHost(MovieTexts::kEncodeError);
    return request->Answer("");
  }
  const fs::path destination = Destination(*request);
  std::error_code ignored;
  // An error here is ignored because the move below then fails and reports it.
  if (createFolder) fs::create_directories(destination.parent_path(), ignored);
  std::string why;
  if (!MoveFile(result.file, destination, why)) {
    DIradi::Log::Error(fmt::format(MovieTexts::kCopyFailed, result.file.string(), destination.string(), why));
    TellHost(MovieTexts::kSaveError);
    return request->Answer("");
  }
  request->Answer(destination.string());
}

// The request is not answered here but by SaveMovie, once the recorder has finished the file.
void MovieMakerBase::StopMP4Recording() {
  if (!recorderControl || !recorderControl->Isrecord()) return;
  if (recorderControl->gifRecorder) recorderControl->StopGifRecoder();
  else recorderControl->StopMp4Recoder();
  mBStartRecordingVideoNow = false;
  mBMakeMP4Now = false;
  Singleton::GetInstance().mBGIFRenderNow = false;
  GiveMainCameraBack();
  StopScene();
  StopAllRoutines();
}

void MovieMakerBase::MakeMovieCameraMain() {
  engine::Camera* mine = movieCamera.get();
  if (!mine) return;
  // A repeated call keeps the value remembered first, not the `true` set by this method.
  if (!madeMain_) movieCameraWasMain_ = mine->main;
  madeMain_ = true;
  mine->main = true;
  // Clears one main camera per turn until the engine reports the movie camera or none, remembering
  // each for GiveMainCameraBack.
  for (engine::Camera* main = engine::MainCamera(); main && main != mine; main = engine::MainCamera()) {
    main->main = false;
    setAside_.emplace_back(main);
  }
}

void MovieMakerBase::GiveMainCameraBack() {
  // Makes a second call harmless: both StopMP4Recording and OnDestroy come through here.
  if (!madeMain_) return;
  madeMain_ = false;
  for (const engine::Ref<engine::Camera>& camera : setAside_)
    if (engine::Camera* c = camera.get()) c->main = true;
  setAside_.clear();
  if (engine::Camera* mine = movieCamera.get()) mine->main = movieCameraWasMain_;
}

// Clears a texture only where it is still the maker's own target; one that was set by others since
// then stays.
void MovieMakerBase::ReleaseTargets() {
  auto release = [](engine::Texture* texture, const std::shared_ptr<engine::RenderTexture>& target) {
    return target && texture == target.get();
  };
  if (engine::Camera* camera = movieCamera.get(); camera && release(camera->targetTexture.get(), movieTarget_))
    camera->targetTexture = nullptr;
  for (engine::RawImage* picture : {movieImage1_1.get(), movieImage16_9.get()})
    if (picture && release(picture->texture.get(), sceneTarget_)) picture->texture = nullptr;
  movieTarget_.reset();
  sceneTarget_.reset();
}

void MovieMakerBase::OnDestroy() {
  // A recording that runs is finished and still answers its request.
  const bool recording = recorderControl && recorderControl->Isrecord();
  recorderControl.reset();
  if (recording) Singleton::GetInstance().mBGIFRenderNow = false;
  GiveMainCameraBack();
  ClearScene();
  ReleaseTargets();
}

}  // namespace Velnari
