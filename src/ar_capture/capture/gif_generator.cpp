/*
 * Turns one host request at a time into a PNG sequence of the user's avatar and hands movie
 * requests to StartMovie. A PNG request goes from StartPngRender into the Render routine, which
 * waits for the assembled avatar, reads the settings and calls Record; from there the animation
 * player drives the work through OnFrame. The mark mGifIsGeneratoring keeps a second PNG request
 * out, and the request number held by the callbacks ties each answer to the render that asked for
 * it.
 */
#include "ar_capture/capture/gif_generator.h"

#include <fmt/format.h>

#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/capture/capture_texts.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/model/character.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/render/renderer_components.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/scenario.h"
#include "foundation/shell/home.h"
#include "foundation/util/help.h"

namespace Velnari {
namespace {

namespace T = CaptureTexts;
using Capture::Order;
using Characters::CharacterAnimationPlayer;
using Characters::CharacterType;
using Movie = IMovieMaker::Movie;

// The scene editor's test keys and the names they log.
constexpr const char* kTestPng = "head_pose";
constexpr const char* kTestSquare = "gr_merrychristmas_001";
constexpr const char* kTestWide = "context_thatsucks_001";

}  // namespace

// An instance marked for destruction leaves before it sets a path. The root path ends with a
// slash, so a data folder "/data/app" gives "/data/app/GIF/".
void GifGenerator::Awake() {
  MonoSingleton::Awake();
  if (m_IsDestroy) return;
  mGifRootPath = (engine::Engine::Current().settings().persistent_data / "GIF").string() + "/";
}

void GifGenerator::Start() {
  mGifIsGeneratoring = false;
  engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, 1);
}

void GifGenerator::Update() {
  const engine::Input& input = engine::Engine::Current().input();
  if (input.GetKeyDown("Escape")) MargeGifFromNative(kTestPng);
  if (input.GetKeyDown("Q")) Marge1_1MP4FromNative(kTestSquare);
  if (input.GetKeyDown("W")) Marge16_9MP4FromNative(kTestWide);
  if (input.GetKeyDown("A")) unityTestGIFName = currGifName = kTestSquare;
}

// Losing focus ends the render but leaves the avatar alive; it is destroyed when focus returns.
// Record ends with kNoAvatar if the avatar is gone by the time it runs.
void GifGenerator::OnApplicationFocus(bool focused) {
  if (focused)
    DestroyAvatar();
  else
    StopRecording();
}

void GifGenerator::MargeGifFromNative(const std::string& path) { StartPngRender(path, /*everyStep=*/false); }

void GifGenerator::MargeGameGIFFromNative(const std::string& path) {
  Help::DebugLog(fmt::format(T::kRequest, "GifGenerator", "MargeGameGIFFromNative", path));
  StartPngRender(path, /*everyStep=*/true);
}

void GifGenerator::StartPngRender(const std::string& path, bool everyStep) {
  unityTestGIFName = path;
  // Sent ahead of both busy checks, so a refused request is acknowledged too.
  HomeNative::_margeGifFromNativeReceived(HomeNative::_getCurrentGifBundlePath().value_or(""));
  if (mBRenderMP4Now) return Capture::Refuse(T::kPngBusyWithMovie);
  if (mGifIsGeneratoring) return Capture::Refuse(T::kPngBusy);
  // Has to come before the mark is set and the routine started: StopRecording clears the mark and
  // stops all routines, so a later call would undo both.
  StopRecording();
  mBUsedForGreetingRender = everyStep;
  mGifIsGeneratoring = true;
  EndRequests();
  StartRoutine(Render(requestNumber()));
}

engine::Routine GifGenerator::Render(int request) {
  DestroyAvatar();
  Home::instance().characterIsChange = "0";
  mStrPathMySelf = Help::GetCharacterJsonWithType("0");
  // Cleared before the assembly is asked for, so an avatar delivered within that very call still
  // counts.
  arrived_ = false;
  engine::Ref<GifGenerator> self(this);
  CharacterManager::instance().AssembleCharacter(
      mStrPathMySelf, CharacterType::NoSplit, [self, request](engine::Ref<Character> avatar) {
        // An empty result leaves arrived_ false, and the loop below goes on until the timeout.
        if (!avatar) return;
        // The generator may be gone, or the request ended, before the assembly answers; such an
        // avatar is destroyed here instead of replacing a newer one.
        if (!self || !self->Current(request)) {
          Help::DebugLog(fmt::format(T::kLateAvatar, self ? self->mStrPathMySelf : ""));
          return engine::Destroy(avatar->object());
        }
        self->DestroyAvatar();
        self->_character = avatar;
        self->arrived_ = true;
      });
  const double started = engine::Time();
  while (!arrived_) {
    if (AssemblyTimedOut(started, T::kAssemblyTimeout)) co_return;
    co_await engine::NextFrame{};
  }
  co_await engine::Seconds{Capture::kSettleSeconds};

  const Capture::Settings settings = Capture::QuerySettings(T::kFrameSize, FRAME_RATE);
  currGifName = Capture::ScenarioName(settings.bundlePath);
  currSaveGifFolder = settings.folder;
  // The mark is cleared before the failure is reported, so a request sent in answer to it is not
  // refused as busy.
  if (settings.refusal) {
    mGifIsGeneratoring = false;
    co_return Capture::Fail(settings.refusal);
  }
  if (!Capture::MakeFolder(currSaveGifFolder)) {
    mGifIsGeneratoring = false;
    co_return Capture::Fail(Capture::kWriteFrameError);
  }
  Record(settings, request);
}

// Checks all that the recording needs, from the template inwards to the first animation's parent,
// before the avatar is moved. On success the busy mark stays set, since the steps still follow.
void GifGenerator::Record(const Capture::Settings& settings, int request) {
  // Each failure leaves what was made in place until the next request or stop.
  auto fail = [this](const char* text, Order order) {
    mIsRecording = false;
    mGifIsGeneratoring = false;
    Capture::Fail(text, order);
  };
  const auto scenario = DIradi::ResourceManager::instance().LoadAsset<engine::Template>(settings.bundlePath, currGifName);
  if (!scenario) return fail(T::kNoTemplate, Order::kErrorFirst);
  if (engine::Object* old = mGo.get()) engine::Destroy(*old);
  engine::Object& go = engine::Instantiate(scenario->root());
  // Held before the checks that follow, so a scenario that fails one can still be destroyed by
  // StopRecording or by the next Record.
  mGo = engine::Ref<engine::Object>(&go);
  auto* gif = go.GetComponent<Resources::GifScenario>();
  mRecordingScenario = engine::Ref<Resources::GifScenario>(gif);
  if (!gif) return fail(T::kNoScenario, Order::kReloadFirst);
  engine::Camera* camera = gif->recordCamera.get();
  if (!camera) return fail(T::kNoRecordCamera, Order::kReloadFirst);
  auto* recorder = camera->object().GetComponent<CameraRecorder>();
  if (!recorder) {
    DIradi::Log::Error(fmt::format(T::kRecorderMissing, currGifName));
    return fail(T::kNoCameraRecorder, Order::kErrorFirst);
  }
  Capture::PrepareRecordCamera(*camera, kRecordFar);
  Character* avatar = _character.get();
  if (!avatar) return fail(T::kNoAvatar, Order::kErrorFirst);
  engine::Object* parent = gif->animations.empty() ? nullptr : gif->animations[0].parent.get();
  if (!parent) return fail(T::kNoAvatarParent, Order::kErrorFirst);

  mFrameCount = 0;
  // The scenario is placed before the parent: if the parent lies inside it, moving the scenario
  // later would carry the parent away from kAvatarPlace. With its local position zeroed last, the
  // avatar stands at the parent's origin, (10000, -10000, 10000).
  go.transform().SetPosition(kScenarioPlace);
  recorder->Init(settings.width, settings.height);
  avatar->object().SetActive(true);
  avatar->object().SetParent(parent, /*keep_world_pose=*/false);
  parent->transform().SetPosition(kAvatarPlace);
  avatar->transform().SetLocalPosition({0, 0, 0});

  engine::Ref<GifGenerator> self(this);
  auto onFrame = [self, request](bool hasNextFrame) {
    if (self) self->OnFrame(hasNextFrame, request);
  };
  CharacterAnimationPlayer* player = avatar->animationPlayer.get();
  // Without a player there is nothing to step, so the sequence ends at once, by the same path as
  // after a last frame.
  if (!player) return OnFrame(false, request);
  if (mBUsedForGreetingRender)
    player->PlayFrameByFrameAllTo15FPS(gif, onFrame, settings.frameRate);
  else
    player->PlayFrameByFrame(gif, onFrame, settings.frameRate);
}

void GifGenerator::OnFrame(bool hasNextFrame, int request) {
  Character* avatar = _character.get();
  OnSequenceFrame(hasNextFrame, request, avatar ? &avatar->object() : nullptr, mRecordingScenario.get());
}

void GifGenerator::Marge1_1MP4FromNative(const std::string& path) {
  StartMovie(Movie::kSquareMp4, path, kSquareMakerPlace, T::kSquareMp4Busy, T::kSquareMp4NoMaker, false);
}
void GifGenerator::Marge16_9MP4FromNative(const std::string& path) {
  StartMovie(Movie::kWideMp4, path, kWideMakerPlace, T::kWideMp4Busy, T::kWideMp4NoMaker, false);
}
void GifGenerator::Marge1_1GIFFromNative(const std::string& path) {
  StartMovie(Movie::kGif, path, kGifMakerPlace, T::kGifFileBusy, T::kGifFileNoMaker, false);
}

// Requests are ended before the player is stopped, so a callback made while stopping belongs to an
// ended request. The avatar itself stays; DestroyAvatar is a separate step.
void GifGenerator::StopRecording() {
  StopMovie();
  mGifIsGeneratoring = false;
  EndRequests();
  if (Character* avatar = _character.get())
    if (CharacterAnimationPlayer* player = avatar->animationPlayer.get()) player->StopPlayingFrameByFrame();
  if (engine::Object* go = mGo.get()) engine::Destroy(*go);
  mGo = {};
  mRecordingScenario = {};
  StopAllRoutines();
}

void GifGenerator::DestroyAvatar() {
  if (Character* avatar = _character.get()) engine::Destroy(avatar->object());
  _character = {};
}

}  // namespace Velnari
