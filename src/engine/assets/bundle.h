#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/bundle_errors.h"

namespace engine {

class AssetStore;

/// An opened bundle: a glTF 2.0 binary whose node trees are templates and
/// whose images, materials, meshes, clips, texts and data records are named
/// assets (see docs/bundles.md). Opening checks the whole file and builds
/// every asset once, so a bad bundle fails there, with a BundleError naming
/// the file, and yields nothing.
///
/// The bundle keeps what it built and hands out shared pointers; an asset
/// that only the bundle still holds is released by `ReleaseUnusedAssets`
/// and built again from the bundle's data if it is asked for later.
/// `Close(false)` stops loading and frees the file's data, leaving every
/// asset as it is until the next sweep; `Close(true)` also forgets the
/// assets at once, so those that nobody else holds are freed now. Neither
/// takes an asset from anyone who holds it: objects instantiated from the
/// bundle's templates keep their meshes, materials and clips and go on
/// working. Use it on the engine's thread only.
class Bundle {
 public:
  Bundle(std::unique_ptr<AssetStore> store, std::string source, std::filesystem::path path);
  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  /// The file's name (or the source given for bytes), as errors name it.
  const std::string& name() const { return source_; }
  /// The file it was opened from; empty for bytes in memory.
  const std::filesystem::path& path() const { return path_; }

  /// The asset called `name` of type `type` (or of a kind of it: Asset or
  /// DataAsset take any), or nullptr when there is none. Throws BundleError
  /// once the bundle is closed.
  std::shared_ptr<Asset> LoadAsset(const std::string& name, std::type_index type);
  template <class T>
  std::shared_ptr<T> Load(const std::string& name) {
    return std::dynamic_pointer_cast<T>(LoadAsset(name, typeid(T)));
  }
  /// Every asset's name, once each, in the order of the file.
  std::vector<std::string> AssetNames() const;
  bool Contains(const std::string& name) const;

  void Close(bool unloadAllLoadedObjects);
  /// True once the bundle is closed.
  bool gone() const { return closed_; }

  /// Drops the assets only this bundle holds; returns how many.
  std::size_t ReleaseUnused();

 private:
  std::unique_ptr<AssetStore> store_;
  std::string source_;
  std::filesystem::path path_;
  bool closed_ = false;
};

/// How a bundle file is told apart from another, and the key of the cache
/// below: its absolute, normal path with links resolved.
std::filesystem::path BundleKey(const std::filesystem::path& file);

/// The asset type of a kind as references name it ("template", "mesh",
/// "material", "texture", "sprite", "clip", "text", "data"), or nothing for
/// another word.
std::optional<std::type_index> AssetKindType(std::string_view kind);
/// Those kinds, as a list for error texts: "texture, sprite, ...".
std::string AssetKindNames();

/// Opens the bundle in `file`, recognised by its header whatever its name.
/// The running engine keeps one cache of the bundles open from files: a
/// bundle joins it when it opens and stays until it is closed, so a bundle
/// already open from that file is returned as it is, and an asynchronous
/// open of it that is under way is finished at once. Throws BundleError.
/// Engine thread only, as are the calls below.
std::shared_ptr<Bundle> OpenBundle(const std::filesystem::path& file);

/// Opens a bundle from bytes in memory; `source` names it in errors, and a
/// plain glTF file's one template is named after it. It is listed among the
/// open bundles while someone holds it, but never cached. Throws BundleError.
std::shared_ptr<Bundle> OpenBundle(std::vector<std::uint8_t> bytes, const std::string& source);

/// The cached bundle of `file`, or nullptr; opens nothing.
std::shared_ptr<Bundle> FindOpenBundle(const std::filesystem::path& file);
/// Whether an asynchronous open of `file` is under way.
bool IsOpeningBundle(const std::filesystem::path& file);
/// Caches `bundle` as the one of `file`, in place of any other; nullptr
/// forgets the file's entry without closing its bundle.
void CacheBundle(const std::filesystem::path& file, std::shared_ptr<Bundle> bundle);

/// Every bundle of the running engine that is open: the cached ones, then
/// those from bytes that someone holds.
std::vector<std::shared_ptr<Bundle>> OpenBundles();

/// Closes every open bundle of the running engine and empties the cache.
/// An open under way still serves whoever waits for it, but its bundle is
/// not cached and goes with its last holder.
void CloseAllBundles(bool unloadAllLoadedObjects);

}  // namespace engine
