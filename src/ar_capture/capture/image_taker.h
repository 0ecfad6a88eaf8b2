#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/template.h"
#include "engine/core/asset_link.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "foundation/assets/asset_tasks.h"
#include "foundation/framework/mono_singleton.h"
#include "foundation/resources/scenario.h"

namespace Velnari {

class CameraRecorder;

/// Takes still pictures of the user's avatar posed in small scenarios: per
/// task, one PNG of the task's size into "Avatar/" of the persistent data
/// folder, reported to the host with `_unityAvatatPath`. Dormant in the app:
/// the host's message does nothing and no shipped scene starts either road;
/// a scene may start the template road when it starts. Each failure logs
/// and ends the road, telling the host nothing. Engine thread only.
class ImageTaker : public DIradi::MonoSingleton<ImageTaker> {
 public:
  static constexpr const char* ASSET_TYPE = "image";

  /// One picture: its size in pixels, its file name in the save folder and
  /// the asset ID's last part of its scenario (for the photo road).
  struct ImageTask {
    int textureWidth = 0;
    int textureHeight = 0;
    std::string saveFileName;
    std::string assetBundleName;

    /// Both sides positive and both names given.
    bool Valid() const {
      return textureWidth > 0 && textureHeight > 0 && !saveFileName.empty() && !assetBundleName.empty();
    }
    static void Describe(engine::RecordDescriber<ImageTask>& d) {
      d.Field("textureWidth", &ImageTask::textureWidth)
          .Field("textureHeight", &ImageTask::textureHeight)
          .Field("saveFileName", &ImageTask::saveFileName)
          .Field("assetBundleName", &ImageTask::assetBundleName);
    }
  };
  using TemplateLink = engine::AssetLink<engine::Template>;

  std::vector<ImageTask> tasks;
  /// The template road's scenarios, the i-th for the i-th task.
  std::vector<TemplateLink> femaleTemplates, maleTemplates;
  std::vector<TemplateLink> currentTemplates;  // of the profile's sex, for the running road
  std::string saveFolder;                      // the persistent data folder's "Avatar/", once started
  int lastModifiedStamp = 0;
  /// Set in a scene, the template road runs once the taker starts.
  bool takeAvatarOnStart = false;

  /// Host message: does nothing.
  void NativeStartTakingAvatar(const std::string& /*argument*/) {}
  /// One picture per task of the scenario "assets/<sex>/image/<assetBundleName>",
  /// on the user's avatar as it is.
  engine::Routine StartTakingPhoto();
  /// One picture per task of the template of that index, each on a new
  /// user avatar.
  engine::Routine StartTakingAvatar();

  static void Describe(engine::Describer<ImageTaker>& d) {
    MonoSingleton::Describe(d);
    d.Field("tasks", &ImageTaker::tasks)
        .Field("femaleTemplates", &ImageTaker::femaleTemplates)
        .Field("maleTemplates", &ImageTaker::maleTemplates)
        .Field("takeAvatarOnStart", &ImageTaker::takeAvatarOnStart);
    d.Message("NativeStartTakingAvatar", &ImageTaker::NativeStartTakingAvatar);
  }

 protected:
  void Start() override;

 private:
  /// Logs the start and sets the save folder; false (logged) without tasks.
  bool Begin();
  /// The scenario on a template's root and its camera's recorder; nothing
  /// (logged with `assetID`) when either is missing.
  struct Posed {
    Resources::GifScenario* scenario = nullptr;
    CameraRecorder* recorder = nullptr;
  };
  static std::optional<Posed> Find(engine::Object& copy, const std::string& assetID);
  /// Writes the recorder's PNG as the task's file and gives its path;
  /// nothing (logged) when there is no picture or the write fails.
  std::optional<std::string> Write(CameraRecorder& recorder, const ImageTask& task) const;
  /// Logs the picture taken and tells the host.
  static void Report(const std::string& path);

  engine::Ref<engine::Object> mScenarioObject;  // the photo road's current scenario
  /// The photo road's scenario load, through the resource facade.
  std::shared_ptr<Utils::AssetManagement::LoadTask> mScenarioAsset;
};

}  // namespace Velnari
