/*
 * Photographs the user's avatar by one of two routines, which share Begin, Find, Write and Report.
 * For each task a routine instantiates a scenario, sizes its recorder, puts the avatar into it,
 * plays the animation, waits until the pose is drawn, then writes and reports the PNG.
 * StartTakingPhoto loads scenarios by asset ID and borrows the existing avatar, while
 * StartTakingAvatar uses linked templates and makes a new avatar each time. The first failing task
 * ends the routine: earlier pictures stay, later tasks are not tried.
 */
#include "ar_capture/capture/image_taker.h"

#include <string_view>

#include <fmt/format.h>

#include "ar_capture/capture/camera_recorder.h"
#include "ar_capture/capture/capture_texts.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/model/character.h"
#include "avatar/model/character_spawner.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/asset_type.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/util/help.h"

namespace Velnari {
namespace {

namespace T = CaptureTexts;
using Characters::Character;
using Characters::CharacterSpawner;

// The closing slash matters, because Write appends the file name directly: "a.png" ends up as
// "Avatar/a.png" in the data folder.
constexpr const char* kSaveFolder = "Avatar/";
constexpr double kNewAvatarSeconds = 0.3;  // the new avatar's parts settle
constexpr double kPosedSeconds = 0.1;      // the scenario's first pose is drawn

}  // namespace

void ImageTaker::Start() {
  if (takeAvatarOnStart) StartRoutine(StartTakingAvatar());
}

bool ImageTaker::Begin() {
  DIradi::Log::Info(T::kTakerStart);
  saveFolder = (engine::Engine::Current().settings().persistent_data / kSaveFolder).string();
  if (tasks.empty()) {
    DIradi::Log::Warning(T::kTakerNoTasks);
    return false;
  }
  return true;
}

// The recorder is looked up on the record camera's own object, so a scenario without a camera and
// a camera without a recorder end with the same message. The pointers returned are plain ones,
// valid while the copy lives; callers must check that again after a wait.
std::optional<ImageTaker::Posed> ImageTaker::Find(engine::Object& copy, const std::string& assetID) {
  Posed posed;
  posed.scenario = copy.GetComponent<Resources::GifScenario>();
  if (!posed.scenario) {
    DIradi::Log::Error(fmt::format(T::kTakerNoScenario, assetID));
    return std::nullopt;
  }
  engine::Camera* camera = posed.scenario->recordCamera.get();
  posed.recorder = camera ? camera->object().GetComponent<CameraRecorder>() : nullptr;
  if (!posed.recorder) {
    DIradi::Log::Error(T::kTakerNoRecorder);
    return std::nullopt;
  }
  return posed;
}

std::optional<std::string> ImageTaker::Write(CameraRecorder& recorder, const ImageTask& task) const {
  const std::string path = saveFolder + task.saveFileName;
  const std::optional<CameraRecorder::Bytes> png = recorder.GetEncodedPNG();
  if (!png) return std::nullopt;  // the recorder has said why
  std::error_code made;
  // A task's file name may hold folders of its own: "day/a.png" needs "Avatar/day" first. A
  // failure here is not final; the write is still tried, and if that fails too, the folder's error
  // is logged as the likelier cause.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
  std::string error;
  if (!engine::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()),
                                   &error)) {
    DIradi::Log::Error(fmt::format(T::kTakerWriteFailed, path, made ? made.message() : error));
    return std::nullopt;
  }
  return path;
}

void ImageTaker::Report(const std::string& path) {
  DIradi::Log::Info(fmt::format(T::kTakerTaken, path));
  HomeNative::_unityAvatatPath(path);
}

engine::Routine ImageTaker::StartTakingPhoto() {
  if (!Begin()) co_return;
  const std::string folder = fmt::format("assets/{}/{}/", Resources::SexName(Resources::CharacterProfile::instance().sex),
                                         ASSET_TYPE);
  // Loops over a copy, since the routine pauses inside the loop and a change to tasks meanwhile
  // would invalidate the iteration.
  for (const ImageTask& task : std::vector<ImageTask>(tasks)) {
    if (!task.Valid()) {
      DIradi::Log::Error(T::kTakerBadTask);
      co_return;
    }
    // The previous copy goes at once, before the asset it was made from is unloaded. The last
    // task's scenario has no successor, so it stays until the next run gets here.
    if (engine::Object* previous = mScenarioObject.get()) engine::DestroyImmediate(*previous);
    Resources::ResourceManager& resources = Resources::ResourceManager::instance();
    resources.UnloadAsset(mScenarioAsset);
    const std::string assetID = folder + task.assetBundleName;
    mScenarioAsset = resources.LoadAsset(assetID);
    // A bundle opens over a frame or more; one loaded before is there at once.
    while (mScenarioAsset && !mScenarioAsset->success && mScenarioAsset->processing) co_await engine::NextFrame{};
    // The wait ends on success, on a load that stopped without it, or at once when there is no
    // load task; the last two end the routine.
    if (!mScenarioAsset || !mScenarioAsset->success) {
      DIradi::Log::Error(fmt::format(T::kTakerLoadFailed, assetID));
      co_return;
    }
    auto scenarioTemplate = std::dynamic_pointer_cast<engine::Template>(mScenarioAsset->instance);
    if (!scenarioTemplate) {
      DIradi::Log::Error(fmt::format(T::kTakerNotTemplate, assetID));
      co_return;
    }
    engine::Object& copy = engine::Instantiate(scenarioTemplate->root());
    mScenarioObject = engine::Ref<engine::Object>(&copy);
    const std::optional<Posed> posed = Find(copy, assetID);
    if (!posed) co_return;
    posed->recorder->Init(task.textureWidth, task.textureHeight);
    Character* user = Character::user();
    engine::Object* stand = posed->scenario->animations.empty() ? nullptr : posed->scenario->animations[0].parent.get();
    if (!user || !stand) {
      DIradi::Log::Error(T::kTakerNoAvatar);
      co_return;
    }
    user->object().SetParent(stand, /*keep_world_pose=*/false);
    // An avatar without a player is still photographed, in the pose it has.
    if (user->animationPlayer) user->animationPlayer->Play(posed->scenario);
    co_await engine::EndOfFrame{};  // the camera has drawn the pose once, however the road was started
    CameraRecorder* recorder = posed->recorder;
    // The recorder is a plain pointer into the scenario, so it may be used only if the scenario
    // outlived the wait.
    if (!mScenarioObject) co_return;  // destroyed meanwhile, with its recorder
    const std::optional<std::string> path = Write(*recorder, task);
    // The user is looked up again because the avatar may have changed during the wait. It is
    // detached before the path is checked, so that a failed write does not leave it under a
    // scenario that the next run destroys.
    if (Character* still = Character::user()) still->object().SetParent(nullptr, /*keep_world_pose=*/false);
    if (!path) co_return;
    Report(*path);
  }
}

engine::Routine ImageTaker::StartTakingAvatar() {
  if (!Begin()) co_return;
  const Resources::Sex sex = Resources::CharacterProfile::instance().sex;
  // Every value other than male takes the female templates.
  currentTemplates = sex == Resources::Sex::male ? maleTemplates : femaleTemplates;
  const std::vector<ImageTask> todo = tasks;
  for (std::size_t i = 0; i < todo.size(); ++i) {
    const ImageTask& task = todo[i];
    if (!task.Valid()) {
      DIradi::Log::Error(T::kTakerBadTask);
      co_return;
    }
    // Templates are matched to tasks by index: with three tasks and two templates, two pictures
    // are taken and the third task (index 2) logs the shortage and ends the routine.
    if (i >= currentTemplates.size()) {
      DIradi::Log::Error(fmt::format(T::kTakerNoTemplate, i, currentTemplates.size(), Resources::SexName(sex)));
      co_return;
    }
    CharacterSpawner::DestroyUser();
    engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, 1);
    Character* made = CharacterSpawner::instance().CreateUser();
    if (!made) {
      DIradi::Log::Error(T::kTakerNoAvatar);
      co_return;
    }
    // A Ref instead of the plain pointer, so that an avatar destroyed during the wait shows up as
    // empty.
    const engine::Ref<Character> avatar(made);
    co_await engine::Seconds{kNewAvatarSeconds};

    const std::shared_ptr<engine::Template> scenarioTemplate = currentTemplates[i].get();
    if (!scenarioTemplate) {
      DIradi::Log::Error(fmt::format(T::kTakerNotTemplate, task.assetBundleName));
      co_return;
    }
    engine::Object& copy = engine::Instantiate(scenarioTemplate->root());
    const engine::Ref<engine::Object> scenarioObject(&copy);
    const std::optional<Posed> posed = Find(copy, task.assetBundleName);
    // Find has logged its own failure, so only a lost avatar is logged here. The copy is destroyed
    // because no member keeps it for a later cleanup.
    if (!posed || !avatar) {
      if (!avatar) DIradi::Log::Error(T::kTakerNoAvatar);
      engine::Destroy(copy);
      co_return;
    }
    avatar->object().SetParent(&copy, /*keep_world_pose=*/false);
    posed->recorder->Init(task.textureWidth, task.textureHeight);
    if (avatar->animationPlayer) avatar->animationPlayer->Play(posed->scenario);
    const engine::Ref<CameraRecorder> recorder(posed->recorder);
    co_await engine::Seconds{kPosedSeconds};

    if (!recorder) co_return;  // the scenario went meanwhile
    const std::optional<std::string> path = Write(*recorder, task);
    // Destroyed before the path is checked, so a failed write leaves no scenario behind either.
    engine::Destroy(*scenarioObject);
    if (!path) co_return;
    Report(*path);
  }
}

}  // namespace Velnari
