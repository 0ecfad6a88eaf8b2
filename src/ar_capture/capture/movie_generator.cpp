/*
 * Supplies the single-avatar parts of a movie render, which the base class calls as the request
 * advances. Each public request passes through Request to StartRequest; BuildAvatars then
 * assembles the avatar and reports it with AvatarsReady, and Record loads the scenario and starts
 * the player's stepping. The request id travels through both stages, so a late avatar can be
 * recognised and each step callback belongs to its request. StopScene and ClearScene take the
 * result apart again.
 */
#include "ar_capture/capture/movie_generator.h"

#include <fmt/format.h>

#include "ar_capture/capture/capture_texts.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/character_manager.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "foundation/framework/log.h"
#include "foundation/shell/home.h"
#include "foundation/util/help.h"

namespace Velnari {
namespace {

using Characters::Character;

/// Where the scenario's stand takes the avatar while it is filmed.
constexpr glm::dvec3 kStandPlace{10000, -10000, 10000};

// Filled by position, so the order here must follow the order of the fields in Texts.
const MovieMakerBase::Texts kTexts{MovieTexts::kFolderEmpty,       MovieTexts::kNoTemplate,
                                   MovieTexts::kNoScenario,        MovieTexts::kNoRecordCamera,
                                   MovieTexts::kNoCameraRecorder,  MovieTexts::kRecorderMissing,
                                   MovieTexts::kNoStand,           MovieTexts::kRenderError};

}  // namespace

MovieGenerator::MovieGenerator() : MovieMakerBase(kTexts) {}

void MovieGenerator::Request(const char* kind, const std::string& path, Layout layout, bool gif, const char* busy,
                             MovieResult result) {
  DIradi::Log::Info(fmt::format(MovieTexts::kRequest, kind, path));
  unityTestGIFName = path;
  StartRequest(layout, gif, busy, std::move(result));
}

void MovieGenerator::Marge1_1MP4FromNative(const std::string& path, MovieResult result) {
  Request("Marge1_1MP4FromNative", path, Layout::kSquare, false, MovieTexts::kBusySquare, std::move(result));
}
void MovieGenerator::Marge16_9MP4FromNative(const std::string& path, MovieResult result) {
  Request("Marge16_9MP4FromNative", path, Layout::kWide, false, MovieTexts::kBusyWide, std::move(result));
}
// A GIF is a square movie with the gif flag set, and it shares the square MP4's busy text.
void MovieGenerator::Marge1_1GIFFromNative(const std::string& path, MovieResult result) {
  Request("Marge1_1GIFFromNative", path, Layout::kSquare, true, MovieTexts::kBusySquare, std::move(result));
}

void MovieGenerator::Update() {
  MovieMakerBase::Update();
  const engine::Input& input = engine::Engine::Current().input();
  if (input.GetKeyDown("Escape")) Marge16_9MP4FromNative("context_fatherday_002", nullptr);
  if (input.GetKeyDown("D")) Marge16_9MP4FromNative("context_thatsucks_001", nullptr);
  if (input.GetKeyDown("M")) Marge1_1MP4FromNative("context_cnhomework_002", nullptr);
}

// The old avatar is destroyed before the new one is asked for, so _character stays empty until the
// assembly answers.
void MovieGenerator::BuildAvatars(std::uint64_t id) {
  ClearCharactor();
  if (Home* home = Home::existing()) home->characterIsChange = "0";
  mStrPathMySelf = Help::GetCharacterJsonWithType("0");
  CharacterManager::instance().AssembleCharacter(
      mStrPathMySelf, Characters::CharacterType::NoSplit,
      [self = engine::Ref<MovieGenerator>(this), id](engine::Ref<Character> made) {
        Character* avatar = made.get();
        // With no avatar made, AvatarsReady is not called from here.
        if (!avatar) return;
        MovieGenerator* maker = self.get();
        // The maker may be gone, or no longer assembling this request; the avatar is then
        // destroyed so that it does not linger in the scene.
        if (!maker || !maker->Assembling(id)) {
          DIradi::Log::Warning(MovieTexts::kLateAvatar);
          engine::Destroy(avatar->object());
          return;
        }
        maker->_character = made;
        avatar->transform().SetPosition({0, 0, 0});
        avatar->transform().SetLocalScale({1, 1, 1});
        avatar->SetSpringBoneEnable(false);
        // Called last, once the avatar is stored and its transform reset, because Record relies on
        // _character.
        maker->AvatarsReady(id, Capture::kSettleSeconds);
      });
}

void MovieGenerator::Record(std::uint64_t id) {
  const HostAnswers host = QueryHost();
  // The template is looked up by the path's last part: "gifs/hello" gives "hello".
  currGifName = AfterLastSlash(host.bundlePath);
  if (!PrepareFolder(host.folder)) return;
  DestroyIfAlive(mGo);
  engine::Object* go = LoadScenario(host.bundlePath, currGifName);
  if (!go) return Fail(MovieTexts::kNoTemplate);
  // Stored before the remaining checks, so that StopScene or ClearScene can still destroy a
  // scenario that fails one of them.
  mGo = go;
  auto* scenario = go->GetComponent<GifScenario>();
  if (!scenario) return Fail(MovieTexts::kNoScenario);
  mRecordingScenario = scenario;
  movieAnimation = go->GetComponent<engine::Animation>();
  if (!CheckRecordCamera(*scenario, currGifName)) return;
  Character* avatar = _character.get();
  engine::Object* stand = Stand(*scenario);
  if (!avatar || !avatar->animationPlayer) return Fail(MovieTexts::kNoAvatar);
  if (!stand) return Fail(MovieTexts::kNoStand);

  mFrameCount = 0;
  // The scenario moves first and the stand afterwards; the other way round, a stand inside the
  // scenario would be shifted off kStandPlace. The avatar's zeroed local position then puts it at
  // the stand's origin.
  go->transform().SetPosition({0, 0, Z_OSSFET});
  avatar->object().SetActive(true);
  avatar->object().SetParent(stand, false);
  stand->transform().SetPosition(kStandPlace);
  avatar->transform().SetLocalPosition({0, 0, 0});
  ShowMovie(*go, true);
  // Set before the stepping starts, so the mark already holds if the player calls back at once.
  mIsRecording = true;
  Characters::CharacterAnimationPlayer& player = *avatar->animationPlayer;
  if (mBUseForGIF) player.PlayFrameByFrameFor15FPSOneTime(scenario, StepCallback(id), FRAME_RATE);
  else player.PlayFrameByFrameFor15FPS(scenario, StepCallback(id), FRAME_RATE);
}

engine::Object* MovieGenerator::Placed() {
  Character* avatar = _character.get();
  return avatar ? &avatar->object() : nullptr;
}

// Stepping stops before the scenario it plays is destroyed. The avatar is kept; ClearScene is the
// one that removes both.
void MovieGenerator::StopScene() {
  if (Character* avatar = _character.get(); avatar && avatar->animationPlayer)
    avatar->animationPlayer->StopPlayingFrameByFrame();
  DestroyIfAlive(mGo);
}

void MovieGenerator::ClearCharactor() {
  if (Character* avatar = _character.get()) engine::Destroy(avatar->object());
  _character.reset();
}

void MovieGenerator::ClearScene() {
  ClearCharactor();
  DestroyIfAlive(mGo);
}

// Passes the generators' request to the matching method, moving the callback along so that it has
// one owner. A value outside the three cases starts nothing, and onResult is not called.
void MovieGenerator::StartMovie(Movie movie, const std::string& argument, Result onResult) {
  switch (movie) {
    case Movie::kSquareMp4: return Marge1_1MP4FromNative(argument, std::move(onResult));
    case Movie::kWideMp4: return Marge16_9MP4FromNative(argument, std::move(onResult));
    case Movie::kGif: return Marge1_1GIFFromNative(argument, std::move(onResult));
  }
}

}  // namespace Velnari
