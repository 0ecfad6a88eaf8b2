#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/event.h"
#include "foundation/assets/asset_tasks.h"
#include "foundation/framework/mono_singleton.h"
#include "foundation/resources/asset_ids.h"
#include "foundation/resources/manifest_extra.h"
#include "foundation/shell/scene_load_event_handler.h"

namespace Velnari::Resources {

/// The resource facade: names asset IDs, holds the manifest's display order
/// and colour lists, hands out the asset manifest library's load tasks by
/// asset ID (none before the library is started), and keeps the lists of
/// loads under way, which it empties after every scene load. Lives on an
/// object named "[ResourceManager]" when made on demand.
class ResourceManager : public DIradi::MonoSingleton<ResourceManager>, public ISceneLoadEventHandler {
 public:
  using LoadTask = Utils::AssetManagement::LoadTask;

  static constexpr const char* RESET_CHAR = "RESET_CHAR";
  static constexpr const char* THUMBNAIL_PREFIX = "thumbnails/";
  static constexpr const char* ROOT_DIR = "assets/";

  /// The default profiles, set in the scene.
  std::vector<std::shared_ptr<engine::TextAsset>> defaultProfiles;
  AssetManifestExtraData assetManifestExtra;
  engine::Event<> preCleanup;
  std::shared_ptr<LoadTask> mPreviousGIFLoadTask;
  /// The asset IDs of the loads under way that were asked for here.
  std::vector<std::string> mLoadingTasks;
  std::vector<std::shared_ptr<LoadTask>> mLoadedThumbnails;

  static void Describe(engine::Describer<ResourceManager>& d) {
    MonoSingleton::Describe(d);
    d.Field("defaultProfiles", &ResourceManager::defaultProfiles);
  }

  /// Whether the manifest library lists the asset as on the device.
  bool HasLocalAsset(const std::string& assetID) const;
  /// The library's load task of the asset, started unless it has loaded
  /// already; null (logged by the library) for an asset it does not list.
  std::shared_ptr<LoadTask> LoadAsset(const std::string& assetID);
  /// A load task whose end takes the asset off `mLoadingTasks`, listed
  /// there and started; null for an asset the library does not list.
  std::shared_ptr<LoadTask> LoadAssetAsnyc(const std::string& assetID);
  void OnAssetLoaded(const std::shared_ptr<LoadTask>& sender, bool success);
  /// LoadAsset, the asset listed on `mLoadingTasks` once.
  std::shared_ptr<LoadTask> LoadThumbnail(const std::string& assetID);
  /// Tasks are shared, so releasing one is dropping it.
  void UnloadAsset(const std::shared_ptr<LoadTask>& /*task*/) {}

  /// Always empty.
  std::vector<std::string> GetThumbnailIDs(AssetType /*type*/) const { return {}; }
  void UnloadThumbnails() {}
  /// Always none.
  std::shared_ptr<engine::Asset> LoadGIFScenario(const std::string& /*gifScenairoID*/) { return nullptr; }
  /// The display order's GIF scenarios of this sex, in order.
  std::vector<std::string> GetGifScenarios(Sex sex) const;
  /// The same for the profile's sex.
  std::vector<std::string> GetGifScenarios() const;
  /// Logout: forgets the profile.
  void OnLogout();
  std::string GetAssetID(const std::string& thumbnailID) const { return Resources::GetAssetID(thumbnailID); }
  std::string CombineSubAssetID(const std::string& eyeShapeID, const std::string& eyeMakeupID) const {
    return Resources::CombineSubAssetID(eyeShapeID, eyeMakeupID);
  }
  /// Merges the colour lists, keeps the result and returns its JSON text.
  /// Text that is no colour data is logged and gives none, keeping what
  /// was stored; an empty old text is no data yet.
  std::optional<std::string> UpdateManifestExtra(const std::string& oldExtraInfo, const std::string& newExtraInfo);
  /// Raises `preCleanup` and forgets the loads under way.
  void Cleanup();

  bool IsReady() override { return true; }
  void OnPreLoadScene(const std::string&) override {}
  void OnPostLoadScene(const std::string&) override { Cleanup(); }

 protected:
  void OnDestroy() override { Cleanup(); }
};

}  // namespace Velnari::Resources
