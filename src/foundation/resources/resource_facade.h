#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/event.h"
#include "foundation/framework/mono_singleton.h"
#include "foundation/resources/asset_ids.h"
#include "foundation/resources/manifest_extra.h"
#include "foundation/shell/scene_load_event_handler.h"

namespace Velnari::Resources {

/// The resource facade: names asset IDs, holds the manifest's display order
/// and colour lists, and keeps the lists of loads under way, which it
/// empties after every scene load. Lives on an object named
/// "[ResourceManager]" when made on demand.
class ResourceManager : public DIradi::MonoSingleton<ResourceManager>, public ISceneLoadEventHandler {
 public:
  static constexpr const char* RESET_CHAR = "RESET_CHAR";

  /// The default profiles, set in the scene.
  std::vector<std::shared_ptr<engine::TextAsset>> defaultProfiles;
  AssetManifestExtraData assetManifestExtra;
  engine::Event<> preCleanup;
  std::vector<std::string> mLoadingTasks;

  static void Describe(engine::Describer<ResourceManager>& d) {
    MonoSingleton::Describe(d);
    d.Field("defaultProfiles", &ResourceManager::defaultProfiles);
  }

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
  std::string UpdateManifestExtra(const std::string& oldExtraInfo, const std::string& newExtraInfo);
  /// Raises `preCleanup` and forgets the loads under way.
  void Cleanup();

  bool IsReady() override { return true; }
  void OnPreLoadScene(const std::string&) override {}
  void OnPostLoadScene(const std::string&) override { Cleanup(); }

 protected:
  void OnDestroy() override { Cleanup(); }
};

}  // namespace Velnari::Resources
