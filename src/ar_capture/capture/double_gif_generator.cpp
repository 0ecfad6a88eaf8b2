/*
 * Renders two avatars side by side into a PNG sequence and passes the movie requests on to a
 * maker. A request first stops what runs, then `Render` puts up a stage copy, orders both avatars
 * and waits until `Arrived` has filled both slots. `Record` then loads one scenario for each side,
 * points the recorder at the user's camera and lets the user's animation player call `OnFrame`
 * step by step. The request number travels through all of these calls, so that an avatar or a
 * frame of an earlier request can be told from the current one.
 */
#include "ar_capture/capture/double_gif_generator.h"

#include <fmt/format.h>

#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/capture/capture_texts.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/editor/assemble_double_character.h"
#include "avatar/model/character.h"
#include "engine/assets/asset_caches.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/render/renderer_components.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/framework/log.h"
#include "foundation/framework/singleton.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/asset_type.h"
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
constexpr const char* kTestBlabla = "scene_double_blabla_001";
// The name only reaches the log, so both test keys render whatever bundle the host names at that
// moment.
constexpr const char* kTestGunshot = "scene_double_gunshot_001";

constexpr const char* kClassName = "DoubleGifGenerator";

}  // namespace

// Escape acts when pressed, F and A when released.
void DoubleGifGenerator::Update() {
  const engine::Input& input = engine::Engine::Current().input();
  if (input.GetKeyDown("Escape") || input.GetKeyUp("F")) MargeDoubleGifFromNative(kTestBlabla);
  if (input.GetKeyUp("A")) MargeDoubleGifFromNative(kTestGunshot);
}

// Runs on gaining focus as well as on losing it: the preference is set both times, while only a
// loss stops the render.
void DoubleGifGenerator::OnApplicationFocus(bool focused) {
  engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, 1);
  if (!focused) StopRecording();
}

// The host gets its acknowledgement before the busy check, so a refused request is acknowledged
// too. A missing bundle path is sent as "".
void DoubleGifGenerator::MargeDoubleGifFromNative(const std::string& otherJson) {
  HomeNative::_margeDoubleGifFromNativeReceived(HomeNative::_getCurrentGifBundlePath().value_or(""));
  if (mGifIsGeneratoring) return Capture::Refuse(T::kDoublePngBusy);
  // Must come before the flag is set and the routine started, because it clears that flag and
  // stops all routines of this object.
  StopRecording();
  mGifIsGeneratoring = true;
  Help::DebugLog(fmt::format(T::kRequest, kClassName, "MargeDoubleGifFromNative", otherJson));
  EndRequests();
  StartRoutine(Render(requestNumber()));
}

// Runs over several frames: it clears the old stage, builds the new one, waits for both avatars
// and hands over to `Record`. Each way out before that leaves without starting the recorder.
engine::Routine DoubleGifGenerator::Render(int request) {
  co_await engine::Seconds{Capture::kSettleSeconds};
  DestroyStage();
  Home::instance().characterIsChange = "0";
  const std::shared_ptr<engine::Template> stage = doubleCharacterPre.get();
  // Looked up on the template itself, before anything is copied, so this failure leaves no
  // half-built stage behind.
  auto* places = stage ? stage->root().GetComponentInChildren<Characters::AssembleDoubleCharacter>(true) : nullptr;
  if (!places) {
    mGifIsGeneratoring = false;
    co_return Capture::Fail(T::kDoubleNoStage);
  }
  engine::Object& copy = engine::Instantiate(stage->root());
  doubleCharater = engine::Ref<engine::Object>(&copy);
  // Searched for again in the copy, since `places` points into the template and the avatars must
  // stand in the copy.
  assembleDoubleCharacter = engine::Ref<Characters::AssembleDoubleCharacter>(
      copy.GetComponentInChildren<Characters::AssembleDoubleCharacter>(true));
  mSelfCharacter = mOtherCharacter = {};

  // The callbacks hold this reference instead of `this`, because an assembly may finish after the
  // generator has been destroyed.
  engine::Ref<DoubleGifGenerator> self(this);
  // The user comes first with profile "0", then the friend with profile "1"; the avatars may
  // arrive in either order.
  for (const bool user : {true, false}) {
    CharacterManager::instance().AssembleCharacter(
        Help::GetCharacterJsonWithType(user ? "0" : "1"), CharacterType::NoSplit,
        [self, request, user](engine::Ref<Character> avatar) {
          // A failed assembly leaves its slot empty, so the loop below goes on until the timeout
          // ends the request.
          if (!avatar) return;
          // An avatar that comes too late has no stage to stand on and nobody else here to own it,
          // so it is destroyed on the spot.
          if (!self || !self->Current(request)) {
            Help::DebugLog(fmt::format(T::kLateAvatar, user ? "0" : "1"));
            return engine::Destroy(avatar->object());
          }
          self->Arrived(avatar, user);
        });
  }
  copy.SetActive(true);

  const double started = engine::Time();
  // Tested before the first wait: if both avatars are already there, recording starts without
  // losing a frame.
  while (!mSelfCharacter || !mOtherCharacter) {
    if (AssemblyTimedOut(started, T::kDoubleAssemblyTimeout)) co_return;
    co_await engine::NextFrame{};
  }
  // Asked anew after the wait, so the scenario comes from the folder the host names now, which
  // need not be the one acknowledged at the start.
  const std::string folder = HomeNative::_getCurrentGifBundlePath().value_or("");
  Record(folder, request);
}

// Puts an avatar at its place with a zero local position and unit scale, so that the place alone
// decides where it stands. The user goes to `L_Character`, the friend to `R_Character`.
void DoubleGifGenerator::Arrived(engine::Ref<Character> avatar, bool self) {
  Characters::AssembleDoubleCharacter* places = assembleDoubleCharacter.get();
  engine::Object* place = places ? (self ? places->L_Character : places->R_Character).get() : nullptr;
  engine::Object& object = avatar->object();
  object.SetParent(place, /*keep_world_pose=*/false);
  object.transform().SetLocalPosition({0, 0, 0});
  object.transform().SetLocalScale({1, 1, 1});
  avatar->SetSpringBoneEnable(true);
  engine::Ref<Character>& slot = self ? mSelfCharacter : mOtherCharacter;
  // An avatar already in the slot is destroyed before the new one takes over; otherwise two would
  // stand in one place.
  if (Character* older = slot.get()) engine::Destroy(older->object());
  slot = avatar;
}

void DoubleGifGenerator::Record(const std::string& folderOfBundles, int request) {
  // Both flags must fall on each failure, since a set `mGifIsGeneratoring` makes the next request
  // be refused as busy.
  auto fail = [this](const char* text) {
    mIsRecording = false;
    mGifIsGeneratoring = false;
    Capture::Fail(text, Order::kErrorFirst);
  };
  const std::string name = Capture::ScenarioName(folderOfBundles);
  // Both avatars are dereferenced unchecked here and below, so the caller must have filled both
  // slots; the loop in `Render` sees to that.
  selfGifName = fmt::format("l_{}_{}", Resources::SexName(mSelfCharacter->CharacterSex), name);
  otherGifName = fmt::format("r_{}_{}", Resources::SexName(mOtherCharacter->CharacterSex), name);
  Capture::Settings settings;
  // The host is asked twice and the second answers replace the first.
  for (int pass = 0; pass < 2; ++pass) settings = Capture::QuerySettings(T::kDoubleFrameSize, FRAME_RATE);
  currSaveGifFolder = settings.folder;
  if (settings.refusal) return fail(settings.refusal);
  frame_rate = settings.frameRate;
  texture_width = mBRenderMP4Now ? kMovieSide : settings.width;
  texture_height = mBRenderMP4Now ? kMovieSide : settings.height;
  if (!Capture::MakeFolder(currSaveGifFolder)) return fail(Capture::kWriteFrameError);

  DIradi::ResourceManager& resources = DIradi::ResourceManager::instance();
  const auto selfScene = resources.LoadAsset<engine::Template>(folderOfBundles + "/" + selfGifName, selfGifName);
  const auto otherScene = resources.LoadAsset<engine::Template>(folderOfBundles + "/" + otherGifName, otherGifName);
  if (!selfScene || !otherScene) return fail(T::kDoubleNoTemplate);
  engine::Object& mine = engine::Instantiate(selfScene->root());
  engine::Object& theirs = engine::Instantiate(otherScene->root());
  selfGo = engine::Ref<engine::Object>(&mine);
  otherGo = engine::Ref<engine::Object>(&theirs);
  // The friend's scenario object stays inactive; its `GifScenario` is still handed to the friend's
  // player below.
  theirs.SetActive(false);
  engine::Object* stage = doubleCharater.get();
  if (stage) stage->SetParent(&mine, /*keep_world_pose=*/false);

  auto* gif = mine.GetComponent<Resources::GifScenario>();
  auto* otherGif = theirs.GetComponent<Resources::GifScenario>();
  mRecordingScenario = engine::Ref<Resources::GifScenario>(gif);
  otherRecordinGifScenario = engine::Ref<Resources::GifScenario>(otherGif);
  if (!gif || !otherGif) return fail(T::kDoubleNoScenario);
  engine::Camera* camera = gif->recordCamera.get();
  if (!camera) return fail(T::kDoubleNoRecordCamera);
  auto* recorder = camera->object().GetComponent<CameraRecorder>();
  if (!recorder) {
    DIradi::Log::Error(fmt::format(T::kDoubleRecorderMissing, selfGifName));
    return fail(T::kDoubleNoCameraRecorder);
  }
  // A scenario without animations gives a null parent and so ends in the same failure as one whose
  // first animation has no parent.
  engine::Object* parent = gif->animations.empty() ? nullptr : gif->animations[0].parent.get();
  if (!parent || !stage) return fail(T::kDoubleNoScenario);
  Capture::PrepareRecordCamera(*camera, kRecordFar);
  mFrameCount = 0;
  mine.transform().SetPosition(kScenarioPlace);
  recorder->Init(texture_width, texture_height);
  stage->SetActive(true);
  // The stage moves from the scenario's root to the parent of its first animation, keeping its
  // local pose, so it follows that object from here on.
  stage->SetParent(parent, /*keep_world_pose=*/false);

  engine::Ref<DoubleGifGenerator> self(this);
  CharacterAnimationPlayer* own = mSelfCharacter->animationPlayer.get();
  CharacterAnimationPlayer* friends = mOtherCharacter->animationPlayer.get();
  // Without the user's player nothing would ever report a step, so the end of the sequence is
  // signalled at once.
  if (!own) return OnFrame(false, request);
  own->PlayFrameByFrame(gif, [self, request](bool hasNextFrame) {
    if (self) self->OnFrame(hasNextFrame, request);
  }, frame_rate);
  // The friend's player gets no callback: the user's alone drives `OnFrame`, so each step is
  // reported once and the user's clips decide when the sequence ends.
  if (friends) friends->PlayFrameByFrame(otherGif, nullptr, frame_rate);
}

void DoubleGifGenerator::OnFrame(bool hasNextFrame, int request) {
  OnSequenceFrame(hasNextFrame, request, doubleCharater.get(), mRecordingScenario.get());
}

void DoubleGifGenerator::MargeDouble1_1MP4FromNative(const std::string& otherJson) {
  Help::DebugLog(fmt::format(T::kRequest, kClassName, "MargeDouble1_1MP4FromNative", otherJson));
  StartMovie(Movie::kSquareMp4, otherJson, kMakerPlace, T::kDoubleSquareBusy, T::kDoubleSquareNoMaker, true);
}
void DoubleGifGenerator::MargeDouble16_9MP4FromNative(const std::string& otherJson) {
  Help::DebugLog(fmt::format(T::kRequest, kClassName, "MargeDouble16_9MP4FromNative", otherJson));
  StartMovie(Movie::kWideMp4, otherJson, kMakerPlace, T::kDoubleWideBusy, T::kDoubleWideNoMaker, true);
}
// Shares the square MP4's texts for a busy or missing maker; only the movie kind differs.
void DoubleGifGenerator::MargeDouble1_1GIFFromNative(const std::string& otherJson) {
  Help::DebugLog(fmt::format(T::kRequest, kClassName, "MargeDouble1_1GIFFromNative", otherJson));
  StartMovie(Movie::kGif, otherJson, kMakerPlace, T::kDoubleSquareBusy, T::kDoubleSquareNoMaker, true);
}

// The two-avatar object is reached through the singleton, as the movie maker that made it
// publishes it there. The reference is emptied afterwards so that nobody finds a destroyed object.
void DoubleGifGenerator::StopMP4Recording() {
  StopMovie();
  Singleton& shared = Singleton::GetInstance();
  if (engine::Object* pair = shared.mDoubleCharator.get()) engine::Destroy(*pair);
  shared.mDoubleCharator = {};
}

// Used by the host, by a focus loss, by destruction and at the start of each accepted request, so
// it has to work with nothing running: each reference is tested before use.
void DoubleGifGenerator::StopRecording() {
  StopMP4Recording();
  mIsRecording = false;
  mGifIsGeneratoring = false;
  EndRequests();
  // The players stop before the scenarios they step through are destroyed below.
  for (Character* avatar : {mSelfCharacter.get(), mOtherCharacter.get()})
    if (avatar)
      if (CharacterAnimationPlayer* player = avatar->animationPlayer.get()) player->StopPlayingFrameByFrame();
  for (engine::Ref<engine::Object>* go : {&selfGo, &otherGo}) {
    if (engine::Object* object = go->get()) engine::Destroy(*object);
    *go = {};
  }
  mRecordingScenario = otherRecordinGifScenario = {};
  StopAllRoutines();
  // Comes after the references above are dropped, so that what they kept in use can be let go.
  engine::ReleaseUnusedAssets();
}

void DoubleGifGenerator::ClearDoubleCharater() {
  DestroyStage();
  engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, 1);
}

// Destroys the stage only: the avatars were parented to its places, so just their references are
// cleared. `Render` calls this rather than `ClearDoubleCharater`, which would also mark the avatar
// as changed.
void DoubleGifGenerator::DestroyStage() {
  if (engine::Object* stage = doubleCharater.get()) engine::Destroy(*stage);
  doubleCharater = {};
  assembleDoubleCharacter = {};
  mSelfCharacter = mOtherCharacter = {};
}

}  // namespace Velnari
