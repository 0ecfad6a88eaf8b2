#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "foundation/assets/asset_meta_data.h"
#include "foundation/assets/asset_tasks.h"
#include "foundation/framework/mono_singleton.h"

namespace Velnari::Utils::AssetManagement {

/// The assets on the device and their loads: holds the local manifest and
/// its assets by ID, and opens an asset's bundle (after its dependencies')
/// through the engine's bundle loader. A component singleton on
/// "[AssetLoader]", made by `Init` and by nothing else: before it every
/// operation finds no asset (`CreateTask` and `LoadAsset` report the
/// missing meta and give null). The operations are static so that asking
/// never makes the loader. It lives through scene loads. Main thread only.
class AssetLoader : public DIradi::MonoSingleton<AssetLoader> {
 public:
  using LoadTable = std::map<std::string, std::shared_ptr<LoadTask>>;

  static void Describe(engine::Describer<AssetLoader>& d) { MonoSingleton::Describe(d); }

  std::shared_ptr<AssetManifest> localAssetManifest;
  std::map<std::string, std::shared_ptr<AssetMetaData>> localAssets;
  LoadTable loadedAssets;
  LoadTable loadingAssets;
  /// Nothing sets it; the manifest's own flag says where it was read.
  bool isPackingVersion = false;

  /// The persistent data folder + "/": downloaded assets and both manifests.
  static std::string assetPath();
  /// The packaged data folder + "/StreamingAssets/": packed assets and the
  /// packed copy of the local manifest.
  static std::string streamingAssetPath();
  /// The file of a local asset, or "" when its ID cannot name one.
  static std::string AssetFile(const AssetMetaData& meta);

  /// Once: makes the loader, reads the local manifest and takes its assets.
  static void Init();
  /// Whether Init has run for the running engine.
  static bool initialised();

  static std::shared_ptr<AssetMetaData> GetLocalAssetMetaData(const std::string& ID);
  static std::vector<std::shared_ptr<AssetMetaData>> GetLocalAssets();
  /// The loaded or loading task of `ID` (given the callback too), else a
  /// new task for its local meta; null with an error line for an unknown ID.
  static std::shared_ptr<LoadTask> CreateTask(const std::string& ID, LoadTask::LoadCompleteEvent::Listener onLoadComplete = {},
                                              engine::Ref<engine::Tracked> owner = {});
  /// CreateTask without callback, started unless it has succeeded already.
  static std::shared_ptr<LoadTask> LoadAsset(const std::string& ID);
  /// Registers the task as loading and runs its load, unless a task of that
  /// ID is loading already; true when the task was given.
  static bool StartLoadAsset(std::shared_ptr<LoadTask> task);

  static int assetManifestVersion();
  static std::string assetManifestExtraInfo();

  /// Kept for callers of the library's earlier shape: they do nothing.
  static void Unload(const std::string& /*ID*/) {}
  static void Cleanup() {}

 protected:
  /// Lives through scene loads: the local assets and loads belong to the run.
  void Awake() override {
    permanent = true;
    MonoSingleton::Awake();
  }
  /// Lets the downloader save the records that wait while the local
  /// assets are still known.
  void OnDisable() override;

 private:
  engine::Routine LoadRoutine(std::shared_ptr<LoadTask> task);
  engine::Routine LoadWithDependencies(std::shared_ptr<LoadTask> task, std::vector<std::string> chain);
  engine::Routine OpenBundle(std::shared_ptr<LoadTask> task);
};

/// Add or replace, as the dictionaries of this library do it.
namespace DictionaryExtention {
template <class Map, class Key, class Value>
void Update(Map& map, Key&& key, Value&& value) {
  map.insert_or_assign(std::forward<Key>(key), std::forward<Value>(value));
}
}  // namespace DictionaryExtention

namespace AssetBundleExtention {
/// A bundle's main asset: its first template by name, else its first data
/// record by name, else its first asset by name; null for none.
std::shared_ptr<engine::Asset> GetMainAsset(engine::Bundle& bundle);
}  // namespace AssetBundleExtention

}  // namespace Velnari::Utils::AssetManagement
