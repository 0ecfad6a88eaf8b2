/*
 * Films two avatars on one stage as an MP4 or a GIF, filling in the steps that the base class
 * leaves open. Each request is acknowledged and passed to `StartRequest`; `BuildAvatars` then puts
 * up the stage and orders both avatars, and the second to arrive reports `AvatarsReady`. `Record`
 * loads the two scenarios and starts both animation players, of which the user's alone calls back.
 * The request's id goes along through building and recording, so that late arrivals can be
 * recognised.
 */
#include "ar_capture/capture/double_movie_generator.h"

#include <fmt/format.h>

#include "ar_capture/capture/capture_texts.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/character_manager.h"
#include "engine/assets/asset_caches.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/log.h"
#include "foundation/framework/singleton.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/asset_type.h"
#include "foundation/shell/home.h"
#include "foundation/util/help.h"

namespace Velnari {
namespace {

using Characters::Character;

/// The stage waits this long before it is made, as the PNG road's does.
constexpr double kStageDelay = 0.1;

// Matched to the fields of `Texts` by position, so the order here must follow the order there.
const MovieMakerBase::Texts kTexts{MovieTexts::kDoubleFolderEmpty,      MovieTexts::kDoubleNoTemplate,
                                   MovieTexts::kDoubleNoScenario,       MovieTexts::kDoubleNoRecordCamera,
                                   MovieTexts::kDoubleNoCameraRecorder, MovieTexts::kDoubleRecorderMissing,
                                   MovieTexts::kDoubleNoStand,          MovieTexts::kDoubleRenderError};

// Stops the player before its avatar goes, and leaves the reference empty whether or not the
// avatar was still alive.
void DestroyAvatar(engine::Ref<Character>& avatar) {
  if (Character* a = avatar.get()) {
    if (a->animationPlayer) a->animationPlayer->StopPlayingFrameByFrame();
    engine::Destroy(a->object());
  }
  avatar.reset();
}

}  // namespace

DoubleMovieGenerator::DoubleMovieGenerator() : MovieMakerBase(kTexts) {}

// The common road of the three requests. The host hears of the bundle before `StartRequest` can
// refuse with `busy`, so a refused request is acknowledged as well.
void DoubleMovieGenerator::Request(const char* kind, const std::string& otherJson, Layout layout, bool gif,
                                   const char* busy, MovieResult result) {
  DIradi::Log::Info(fmt::format(MovieTexts::kRequest, kind, otherJson));
  unityTestGIFName = otherJson;
  const std::string bundle = HomeNative::_getCurrentGifBundlePath().value_or("");
  HomeNative::_margeDoubleGifFromNativeReceived(bundle);
  StartRequest(layout, gif, busy, std::move(result));
}

void DoubleMovieGenerator::MargeDouble1_1FromNative(const std::string& otherJson, MovieResult result) {
  Request("MargeDouble1_1FromNative", otherJson, Layout::kSquare, false, MovieTexts::kDoubleBusySquare,
          std::move(result));
}
void DoubleMovieGenerator::MargeDouble16_9FromNative(const std::string& otherJson, MovieResult result) {
  Request("MargeDouble16_9FromNative", otherJson, Layout::kWide, false, MovieTexts::kDoubleBusyWide,
          std::move(result));
}
// Same layout and busy text as the square MP4; only the `gif` flag sets it apart.
void DoubleMovieGenerator::MargeDouble1_1GIFFromNative(const std::string& otherJson, MovieResult result) {
  Request("MargeDouble1_1GIFFromNative", otherJson, Layout::kSquare, true, MovieTexts::kDoubleBusySquare,
          std::move(result));
}

void DoubleMovieGenerator::Update() {
  MovieMakerBase::Update();
  const engine::Input& input = engine::Engine::Current().input();
  // The test keys pass no result callback, so no caller is handed the file's path.
  if (input.GetKeyUp("A")) MargeDouble16_9FromNative("", nullptr);
  if (input.GetKeyUp("C")) MargeDouble1_1FromNative("", nullptr);
}

// Only a loss of focus matters; coming back does not resume the recording.
void DoubleMovieGenerator::OnApplicationFocus(bool focused) {
  if (!focused) StopMP4Recording();
}

void DoubleMovieGenerator::BuildAvatars(std::uint64_t id) { StartRoutine(BuildStage(id)); }

// Builds the stage and orders both avatars, then ends without waiting for them; `PutOnStage`
// carries on when they arrive.
engine::Routine DoubleMovieGenerator::BuildStage(std::uint64_t id) {
  co_await engine::Seconds{kStageDelay};
  // The request may have ended during the wait, and the stage then must not be touched.
  if (!Assembling(id)) co_return;
  // Runs before the copy is made, because it destroys whatever `doubleCharater` and the
  // singleton's reference stand for.
  ClearDoubleCharater();
  if (Home* home = Home::existing()) home->characterIsChange = "0";
  std::shared_ptr<engine::Template> stage = doubleCharacterPre.get();
  if (!stage) co_return Fail(MovieTexts::kDoubleNoStage);
  engine::Object& copy = engine::Instantiate(stage->root());
  copy.SetActive(true);
  doubleCharater = &copy;
  assembleDoubleCharacter = copy.GetComponent<Characters::AssembleDoubleCharacter>();
  // Published so that others can reach the stage: `DoubleGifGenerator::StopMP4Recording` destroys
  // it through this reference.
  Singleton::GetInstance().mDoubleCharator = &copy;
  // The stage references are set by now, as `PutOnStage` reads them as soon as an avatar is there.
  Assemble(id, true);
  Assemble(id, false);
}

// Orders one avatar from the host's profile, "0" for the user and "1" for the friend. The callback
// holds a reference to the maker and the id, since either may be out of date when the avatar
// comes.
void DoubleMovieGenerator::Assemble(std::uint64_t id, bool self) {
  const std::string description = Help::GetCharacterJsonWithType(self ? "0" : "1");
  if (self) mStrPathMySelf = description;
  CharacterManager::instance().AssembleCharacter(
      description, Characters::CharacterType::NoSplit,
      [maker = engine::Ref<DoubleMovieGenerator>(this), id, self](engine::Ref<Character> made) {
        // A failed assembly fills no slot, so `AvatarsReady` is not reported from here.
        if (!made) return;
        if (DoubleMovieGenerator* m = maker.get(); m && m->Assembling(id)) return m->PutOnStage(id, self, made);
        DIradi::Log::Warning(MovieTexts::kLateAvatar);
        // Not taken by any stage, the avatar would otherwise stay in the scene without an owner.
        engine::Destroy(made->object());
      });
}

void DoubleMovieGenerator::PutOnStage(std::uint64_t id, bool self, engine::Ref<Character> made) {
  Character& avatar = *made;
  engine::Object* stage = doubleCharater.get();
  Characters::AssembleDoubleCharacter* slots = assembleDoubleCharacter.get();
  engine::Object* slot = slots ? (self ? slots->L_Character : slots->R_Character).get() : nullptr;
  // Without its own slot an avatar hangs directly on the stage, so it still moves and goes with
  // it.
  avatar.object().SetParent(slot ? slot : stage, false);
  avatar.transform().SetLocalPosition({0, 0, 0});
  avatar.transform().SetLocalScale({1, 1, 1});
  avatar.SetSpringBoneEnable(true);
  (self ? mSelfCharacter : mOtherCharacter) = made;
  // The avatars may come in either order: the first finds the other slot empty and does nothing
  // more, the second reports that both are ready.
  if (mSelfCharacter && mOtherCharacter) AvatarsReady(id, 0);
}

// Goes from two standing avatars to running players. The checks come in the order in which things
// are needed, and nothing steps until all have passed.
void DoubleMovieGenerator::Record(std::uint64_t id) {
  Character* self = mSelfCharacter.get();
  Character* other = mOtherCharacter.get();
  engine::Object* stage = doubleCharater.get();
  if (!self || !other || !stage || !self->animationPlayer || !other->animationPlayer)
    return Fail(MovieTexts::kDoubleNoAvatar);
  const std::string folder = HomeNative::_getCurrentGifBundlePath().value_or("");
  // For a folder ending in "/wave", a female user and a male friend, `currGifName` is "wave" and
  // the scenarios are "l_female_wave" and "r_male_wave".
  currGifName = AfterLastSlash(folder);
  selfGifName = "l_" + std::string(Resources::SexName(self->CharacterSex)) + "_" + currGifName;
  otherGifName = "r_" + std::string(Resources::SexName(other->CharacterSex)) + "_" + currGifName;
  HostAnswers host;
  for (int pass = 0; pass < 2; ++pass) host = QueryHost();  // once for each avatar's bundle, as the host expects
  if (!PrepareFolder(host.folder)) return;

  // Scenarios of an earlier movie go before the references are reused, or they would be left in
  // the scene.
  DestroyIfAlive(selfGo);
  DestroyIfAlive(otherGo);
  engine::Object* mine = LoadScenario(folder + "/" + selfGifName, selfGifName);
  engine::Object* theirs = LoadScenario(folder + "/" + otherGifName, otherGifName);
  // Stored before the null check, so that when only one scenario loads, `StopScene` can still
  // destroy it.
  selfGo = mine;
  otherGo = theirs;
  if (!mine || !theirs) return Fail(MovieTexts::kDoubleNoTemplate);
  theirs->SetActive(false);
  // A first parent only: the stage moves on to the scenario's stand once the camera and the stand
  // have been found.
  stage->SetParent(mine, false);
  auto* scenario = mine->GetComponent<GifScenario>();
  auto* otherScenario = theirs->GetComponent<GifScenario>();
  if (!scenario || !otherScenario) return Fail(MovieTexts::kDoubleNoScenario);
  mRecordingScenario = scenario;
  otherRecordinGifScenario = otherScenario;
  movieAnimation = mine->GetComponent<engine::Animation>();
  if (!CheckRecordCamera(*scenario, selfGifName)) return;
  engine::Object* stand = Stand(*scenario);
  if (!stand) return Fail(MovieTexts::kDoubleNoStand);

  mFrameCount = 0;
  mine->transform().SetPosition({0, 0, Z_OSSFET});
  stage->SetActive(true);
  stage->SetParent(stand, false);
  ShowMovie(*mine, false);
  // Set before the players start, so that even a first step reported at once finds the recording
  // on.
  mIsRecording = true;
  // Picks the 15 FPS stepping for the movie kind: a GIF uses the variant that plays one time, an
  // MP4 the plain one. The flag is copied into the lambda, so both players get the same variant.
  auto step = [gif = mBUseForGIF](Characters::CharacterAnimationPlayer& player, GifScenario* s,
                                  Resources::OnUpdateFrame callback) {
    if (gif) player.PlayFrameByFrameFor15FPSOneTime(s, std::move(callback), FRAME_RATE);
    else player.PlayFrameByFrameFor15FPS(s, std::move(callback), FRAME_RATE);
  };
  // Only this player reports its steps; a callback on the friend's as well would count each step
  // twice.
  step(*self->animationPlayer, scenario, StepCallback(id));
  step(*other->animationPlayer, otherScenario, nullptr);
}

// Needs a live `movieCamera`, which is dereferenced without a test.
void DoubleMovieGenerator::OnFirstRecordedStep() {
  engine::Camera& camera = *movieCamera;
  camera.nearClipPlane = kMovieNearClip;
  camera.farClipPlane = kFarClip;
}

// The avatars go one by one before the stage, so that each player is stopped first. Nothing needs
// to be standing: `BuildStage` also calls this for the very first movie.
void DoubleMovieGenerator::ClearDoubleCharater() {
  DestroyAvatar(mSelfCharacter);
  DestroyAvatar(mOtherCharacter);
  DestroyIfAlive(doubleCharater);
  assembleDoubleCharacter.reset();
  Singleton::GetInstance().mDoubleCharator.reset();
  engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, 1);
}

// Also serves as `ClearScene`, so the stage, both avatars and both scenarios go in either case.
void DoubleMovieGenerator::StopScene() {
  ClearDoubleCharater();
  DestroyIfAlive(selfGo);
  DestroyIfAlive(otherGo);
}

void DoubleMovieGenerator::StopRecording() {
  mIsRecording = false;
  mBMakeMP4Now = false;
  StopScene();
  // Keeps a `BuildStage` that is still in its opening wait from putting up a new stage afterwards.
  StopAllRoutines();
  engine::ReleaseUnusedAssets();
}

// Translates the generator's movie kind into a request. There is no default case, so a new kind
// needs its own line here.
void DoubleMovieGenerator::StartMovie(Movie movie, const std::string& argument, Result onResult) {
  switch (movie) {
    case Movie::kSquareMp4: return MargeDouble1_1FromNative(argument, std::move(onResult));
    case Movie::kWideMp4: return MargeDouble16_9FromNative(argument, std::move(onResult));
    case Movie::kGif: return MargeDouble1_1GIFFromNative(argument, std::move(onResult));
  }
}

}  // namespace Velnari
