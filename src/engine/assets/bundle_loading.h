#pragma once

// Internal to the bundle loader: the two halves of an open, and the
// running engine's list of bundles and caches.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/bundle.h"

namespace engine {

class BundleOpen;

/// The worker's half: checks and parses the bytes and builds every asset
/// that needs no engine. Throws BundleError naming `source`. Any thread.
std::unique_ptr<AssetStore> DecodeBundle(std::span<const std::uint8_t> bytes, const std::string& source);

/// The engine thread's half: builds the templates and records. With
/// `cache`, a bundle from a file (`path` not empty) joins the cache of open
/// bundles. Throws BundleError naming `source`.
std::shared_ptr<Bundle> FinishBundle(std::unique_ptr<AssetStore> store, const std::string& source,
                                     const std::filesystem::path& path, bool cache = true);

/// What the running engine keeps of bundles: the cache of those open from
/// files, by key, held until closed; every bundle made (closed ones too,
/// which keep their assets until a sweep) and those being opened, held
/// weakly; and the caches that join the sweep. A close of every bundle
/// drops the opens under way from `opening`, so that they serve whoever
/// waits for them but never join the cache.
struct BundleRegistry {
  std::map<std::filesystem::path, std::shared_ptr<Bundle>> open;
  std::vector<std::weak_ptr<Bundle>> made;
  std::vector<std::weak_ptr<BundleOpen>> opening;
  std::vector<std::pair<int, std::function<std::size_t()>>> caches;
  int next_cache = 1;

  /// The cached bundle of `key`; an entry closed meanwhile is dropped.
  std::shared_ptr<Bundle> FindOpen(const std::filesystem::path& key);
  std::shared_ptr<BundleOpen> FindOpening(const std::filesystem::path& key);
  /// Whether `open` is still listed, i.e. no close of every bundle came
  /// since it began.
  bool Lists(const BundleOpen& open) const;
};

/// The running engine's registry; throws std::logic_error without one.
BundleRegistry& Registry();

}  // namespace engine
