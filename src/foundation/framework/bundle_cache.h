#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/asset.h"
#include "engine/core/routine.h"
#include "foundation/framework/mono_singleton.h"

namespace engine {
class Bundle;
class BundleOpen;
}  // namespace engine

namespace Velnari::DIradi {

/// The framework's face of the engine's one cache of open bundles (keyed by
/// the bundle file's normalised full path), with synchronous and
/// asynchronous loads of named assets. The cache belongs to the running
/// engine; the shell empties it after every scene load (`Clear(false)`), so
/// a bundle stays open from its first use until the next scene change. A
/// load that fails reaches the host once, as `_unityLogError` naming the
/// file and the reason (a refused bundle, or no such asset in it), besides
/// the console. A component singleton on "[ResourceManager]": the
/// asynchronous loads are routines on it and end with it. Main thread only.
class ResourceManager : public MonoSingleton<ResourceManager> {
 public:
  using AssetCallback = std::function<void(std::shared_ptr<engine::Asset>)>;

  static void Describe(engine::Describer<ResourceManager>& d) { MonoSingleton::Describe(d); }

  /// The asset `assetName` of type T from the bundle file `abName` (a full
  /// path), opening and caching the bundle when needed; nullptr with a
  /// console line when a name is empty, the bundle cannot be opened or it
  /// has no such asset. Throws when no manager was ever made.
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& abName, const std::string& assetName) {
    return std::dynamic_pointer_cast<T>(LoadAsset(abName, assetName, typeid(T)));
  }
  std::shared_ptr<engine::Asset> LoadAsset(const std::string& abName, const std::string& assetName,
                                           std::type_index type);

  /// Loads in the background; `callback` gets the asset of type T, or
  /// nullptr, once. Two loads of one new bundle open it once.
  template <class T>
  void LoadAssetAsync(const std::string& abName, const std::string& assetName,
                      std::function<void(std::shared_ptr<T>)> callback) {
    LoadAssetAsync(abName, assetName, typeid(T),
                   [callback](std::shared_ptr<engine::Asset> asset) { callback(std::dynamic_pointer_cast<T>(asset)); });
  }
  void LoadAssetAsync(const std::string& abName, const std::string& assetName, std::type_index type,
                      AssetCallback callback);

  /// Closes the cached bundle of that file (with its assets when asked) and
  /// forgets it; nothing when it is not cached.
  static void UnLoadAssetBundle(const std::string& abName, bool unLoadAsset);
  /// Lets the engine release what nobody holds any more.
  static void UnloadAsset(const std::shared_ptr<engine::Asset>& asset);
  /// Closes every open bundle and empties the cache. An open under way
  /// still serves the loads waiting for it, and its bundle is not cached.
  static void Clear(bool unLoadAll);

  // The cache itself, keyed by file path.
  static bool HasAssetBundle(const std::string& abName);
  /// The cached bundle, or nullptr; an entry whose bundle was closed
  /// elsewhere is removed.
  static std::shared_ptr<engine::Bundle> GetAssetBundleFromCache(const std::string& abName);
  /// Caches `bundle` as the one of that file; removing forgets the entry
  /// without closing its bundle.
  static void AddAssetBundle(const std::string& abName, std::shared_ptr<engine::Bundle> bundle);
  static void RemoveAssetBundle(const std::string& abName);
  /// Whether an open of this file is under way.
  static bool IsLoading(const std::string& abName);

  /// The cache key of a bundle file: its normalised full path.
  static std::string KeyOf(const std::string& abName);

 protected:
  void Awake() override;

 private:
  engine::Routine LoadAssetRoutine(std::string abName, std::string assetName, std::type_index type,
                                   AssetCallback callback);
};

}  // namespace Velnari::DIradi
