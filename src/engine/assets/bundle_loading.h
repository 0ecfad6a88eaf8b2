#pragma once

// Internal to the bundle loader: the two halves of an open, and the
// running engine's list of bundles and caches.

#include <cstdint>
#include <filesystem>
#include <functional>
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

/// The engine thread's half: builds the templates and records and lists
/// the bundle as open. Throws BundleError naming `source`.
std::shared_ptr<Bundle> FinishBundle(std::unique_ptr<AssetStore> store, const std::string& source,
                                     const std::filesystem::path& path);

/// How a file is told apart from another: its absolute, normal path.
std::filesystem::path BundleKey(const std::filesystem::path& file);

/// What the running engine keeps of bundles: the open ones and those being
/// opened (held weakly), and the caches that join the sweep.
struct BundleRegistry {
  std::vector<std::weak_ptr<Bundle>> open;
  std::vector<std::weak_ptr<BundleOpen>> opening;
  std::vector<std::pair<int, std::function<std::size_t()>>> caches;
  int next_cache = 1;

  std::shared_ptr<Bundle> FindOpen(const std::filesystem::path& key);
  std::shared_ptr<BundleOpen> FindOpening(const std::filesystem::path& key);
};

/// The running engine's registry; throws std::logic_error without one.
BundleRegistry& Registry();

}  // namespace engine
