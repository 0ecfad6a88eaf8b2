/*
 * Opens bundles in two steps and keeps track of them for the running engine. DecodeBundle parses,
 * checks and builds the plain assets without touching the registry; FinishBundle then builds what
 * needs the engine and registers the bundle. The registry holds cached bundles strongly by file
 * key, and every finished one weakly, so that sweeps also reach bundles that are not cached.
 * Opening a file tries the cache first, then an open already under way, and only then reads the
 * file.
 */
#include "engine/assets/bundle.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/assets/asset_caches.h"
#include "engine/assets/bundle_loading.h"
#include "engine/assets/bundle_open.h"
#include "engine/assets/file_bytes.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

/// A plain file's one template is named like the file, less ".glb".
std::string PlainName(const std::string& source) {
  constexpr std::string_view kExtension = ".glb";
  // The strict comparison keeps a source named just ".glb" from ending up with an empty name.
  // "hero.glb" gives "hero"; the match is case-sensitive.
  if (source.size() > kExtension.size() && source.ends_with(kExtension))
    return source.substr(0, source.size() - kExtension.size());
  return source;
}

/// Runs `step`, turning every failure into a BundleError naming `source`.
template <class F>
auto Named(const std::string& source, F&& step) {
  // The handler for bad_alloc must stand before the one for std::exception, its base, or running
  // out of memory would lose its own text. Nesting two of these calls would put the source in the
  // message twice.
  try {
    return step();
  } catch (const BundleError& e) {
    throw BundleError(fmt::format("{}: {}", source, e.what()));
  } catch (const std::bad_alloc&) {
    throw BundleError(fmt::format("{}: {}", source, bundle_text::kOutOfMemory));
  } catch (const std::exception& e) {
    throw BundleError(fmt::format("{}: {}", source, e.what()));
  }
}

}  // namespace

std::unique_ptr<AssetStore> DecodeBundle(std::span<const std::uint8_t> bytes, const std::string& source) {
  return Named(source, [&] {
    std::unique_ptr<GltfDocument> document = ParseGltf(bytes);
    // The layout must be made before the document moves into the store on the next line.
    NodeLayout layout = ValidateModel(*document, PlainName(source));
    auto store = std::make_unique<AssetStore>(std::move(document), std::move(layout));
    store->BuildAll(false);
    return store;
  });
}

// Second half of an open, for the engine's thread. If a build throws, nothing has been registered
// yet, so a failed bundle is never found by a later open.
std::shared_ptr<Bundle> FinishBundle(std::unique_ptr<AssetStore> store, const std::string& source,
                                     const std::filesystem::path& path, bool cache) {
  Named(source, [&] {
    store->BuildAll(true);
    return 0;
  });
  auto bundle = std::make_shared<Bundle>(std::move(store), source, path);
  BundleRegistry& registry = Registry();
  // Clears out bundles that have died since, so the weak list does not grow with every open.
  std::erase_if(registry.made, [](const std::weak_ptr<Bundle>& b) { return b.expired(); });
  registry.made.push_back(bundle);
  if (cache && !path.empty()) registry.open[path] = bundle;
  return bundle;
}

// Gives different spellings of a file one key, so "a/../b.glb" and "b.glb" share a cached bundle
// when "a" is a plain directory. If the path cannot be resolved, it is only tidied as text.
std::filesystem::path BundleKey(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path key = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
  return error ? file.lexically_normal() : key;
}

BundleRegistry& Registry() { return Engine::Current().Local<BundleRegistry>(); }

// A cached bundle that is gone is removed on lookup, so the caller sees null and can open the file
// afresh.
std::shared_ptr<Bundle> BundleRegistry::FindOpen(const std::filesystem::path& key) {
  auto it = open.find(key);
  if (it == open.end()) return nullptr;
  if (it->second->gone()) {
    open.erase(it);
    return nullptr;
  }
  return it->second;
}

std::shared_ptr<BundleOpen> BundleRegistry::FindOpening(const std::filesystem::path& key) {
  // The list is weak and may still name finished or abandoned opens; both are passed over.
  for (const auto& weak : opening)
    if (auto open = weak.lock(); open && !open->done() && open->path() == key) return open;
  return nullptr;
}

bool BundleRegistry::Lists(const BundleOpen& open) const {
  // Compares by identity. An expired entry locks to null, which never equals the address of a live
  // open.
  return std::any_of(opening.begin(), opening.end(), [&](const auto& weak) { return weak.lock().get() == &open; });
}

// Bundle ---------------------------------------------------------------------

Bundle::Bundle(std::unique_ptr<AssetStore> store, std::string source, std::filesystem::path path)
    : store_(std::move(store)), source_(std::move(source)), path_(std::move(path)) {}

Bundle::~Bundle() = default;

// Returns the first entry in list order with this name and a matching type, or null if there is
// none. If image "icon" also has a sprite, asking for Asset gives the texture and asking for
// Sprite gives the sprite.
std::shared_ptr<Asset> Bundle::LoadAsset(const std::string& name, std::type_index type) {
  if (closed_) throw BundleError(fmt::format(bundle_text::kClosed, source_));
  for (std::size_t entry : store_->Named(name))
    if (store_->Matches(entry, type)) return Named(source_, [&] { return store_->Get(entry); });
  return nullptr;
}

// Names shared by several entries, such as a texture and its sprite, appear once, where they are
// first listed.
std::vector<std::string> Bundle::AssetNames() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const AssetEntry& entry : store_->entries())
    if (seen.insert(entry.name).second) names.push_back(entry.name);
  return names;
}

bool Bundle::Contains(const std::string& name) const { return !store_->Named(name).empty(); }

// Frees the source data, after which LoadAsset throws. Without the flag, the store keeps the built
// assets until a sweep finds them unused; with it, the store lets go of them now. Assets held
// elsewhere survive either way.
void Bundle::Close(bool unloadAllLoadedObjects) {
  closed_ = true;
  store_->ReleaseSource();
  if (unloadAllLoadedObjects) store_->Forget();
}

std::size_t Bundle::ReleaseUnused() { return store_->Sweep(); }

// Opening --------------------------------------------------------------------

std::shared_ptr<Bundle> OpenBundle(const std::filesystem::path& file) {
  const std::filesystem::path key = BundleKey(file);
  BundleRegistry& registry = Registry();
  if (auto open = registry.FindOpen(key)) return open;
  // Waits for an open of the same file that is already running instead of loading it twice. A null
  // result means that open failed, and its error is passed on.
  if (auto opening = registry.FindOpening(key)) {
    if (auto bundle = opening->Wait()) return bundle;
    throw BundleError(opening->error());
  }
  const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
  const std::string source = SourceName(file);
  return FinishBundle(DecodeBundle(bytes, source), source, key);
}

std::shared_ptr<Bundle> OpenBundle(std::vector<std::uint8_t> bytes, const std::string& source) {
  // The empty path keeps the bundle out of the cache: it lives only as long as someone holds it.
  return FinishBundle(DecodeBundle(bytes, source), source, {});
}

std::shared_ptr<Bundle> FindOpenBundle(const std::filesystem::path& file) {
  return Registry().FindOpen(BundleKey(file));
}

bool IsOpeningBundle(const std::filesystem::path& file) { return Registry().FindOpening(BundleKey(file)) != nullptr; }

// Passing null removes the file's entry instead of storing one.
void CacheBundle(const std::filesystem::path& file, std::shared_ptr<Bundle> bundle) {
  auto& open = Registry().open;
  if (bundle)
    open[BundleKey(file)] = std::move(bundle);
  else
    open.erase(BundleKey(file));
}

std::vector<std::shared_ptr<Bundle>> OpenBundles() {
  BundleRegistry& registry = Registry();
  std::vector<std::shared_ptr<Bundle>> bundles;
  for (const auto& [key, bundle] : registry.open)
    if (!bundle->gone()) bundles.push_back(bundle);
  // The weak list also names the cached bundles, so only those without a path are added here;
  // otherwise the cached ones would be returned twice.
  for (const auto& weak : registry.made)
    if (auto bundle = weak.lock(); bundle && !bundle->gone() && bundle->path().empty())
      bundles.push_back(std::move(bundle));
  return bundles;
}

void CloseAllBundles(bool unloadAllLoadedObjects) {
  // OpenBundles returns its own list of strong references, so each bundle stays alive while it is
  // closed, whatever happens to the registry.
  for (const auto& bundle : OpenBundles()) bundle->Close(unloadAllLoadedObjects);
  BundleRegistry& registry = Registry();
  registry.open.clear();
  registry.opening.clear();
}

// The sweep ------------------------------------------------------------------

int AddAssetCache(std::function<std::size_t()> sweep) {
  BundleRegistry& registry = Registry();
  // The entry and the caller get the same id, and the counter moves on only afterwards. Ids are
  // not reused, so removing an old one cannot hit a newer cache.
  registry.caches.emplace_back(registry.next_cache, std::move(sweep));
  return registry.next_cache++;
}

void RemoveAssetCache(int id) {
  std::erase_if(Registry().caches, [id](const auto& cache) { return cache.first == id; });
}

std::size_t ReleaseUnusedAssets() {
  BundleRegistry& registry = Registry();
  // Each round may free the last holder of what the next round frees; the
  // rounds are bounded so that a cache that always reports work cannot hang.
  constexpr int kMaxRounds = 32;
  std::size_t total = 0;
  // Starts at 1 only to let the first round run; it is reset before anything is added. Rounds that
  // drop 3, 1 and 0 entries give a total of 4 and end the loop.
  std::size_t dropped = 1;
  for (int round = 0; round < kMaxRounds && dropped > 0; ++round, total += dropped) {
    dropped = 0;
    for (const auto& weak : registry.made)
      if (auto bundle = weak.lock()) dropped += bundle->ReleaseUnused();
    const auto caches = registry.caches;  // a sweep may add or remove a cache
    for (const auto& [id, sweep] : caches) dropped += sweep();
  }
  return total;
}

}  // namespace engine
