#include "foundation/framework/bundle_cache.h"

#include <filesystem>
#include <stdexcept>

#include "engine/assets/asset_caches.h"
#include "engine/assets/bundle.h"
#include "engine/assets/bundle_open.h"
#include "foundation/framework/log.h"

namespace Velnari::DIradi {
namespace {

// Every console text of the cache.
constexpr const char* kNotInitialised = "ResourceManager not Initialize";
constexpr const char* kEmptyBundleName = "ResourceManager::LoadAsset abName is empty";
constexpr const char* kEmptyAssetName = "ResourceManager::LoadAsset assetName is empty";
constexpr const char* kOpenFailed = "ResourceManager::LoadAssetImpl Load AssetBundle error => ";

/// An open under way, shared by every load that waits for it.
struct PendingOpen {
  std::shared_ptr<engine::BundleOpen> open;
  int waiting = 0;
  bool cleared = false;  // a Clear came while it was under way
};

/// The state every manager shares, for the running engine.
struct CacheState {
  bool isInit = false;
  std::map<std::string, std::shared_ptr<engine::Bundle>> assetBundleCache;
  std::map<std::string, std::shared_ptr<PendingOpen>> loadingAssetBundles;
};

CacheState& State() { return engine::Engine::Current().Local<CacheState>(); }

std::shared_ptr<engine::Asset> AssetOf(engine::Bundle& bundle, const std::string& name, std::type_index type) {
  try {
    return bundle.LoadAsset(name, type);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

/// Takes a load's place in an open, and gives it back however the load
/// ends (finished, stopped, or its manager destroyed); the last one out of
/// a cleared open closes its bundle.
class WaitingLoad {
 public:
  WaitingLoad(std::string key, std::shared_ptr<PendingOpen> pending) : key_(std::move(key)), pending_(std::move(pending)) {
    ++pending_->waiting;
  }
  ~WaitingLoad() {
    if (--pending_->waiting > 0) return;
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running) {
      auto& loading = running->Local<CacheState>().loadingAssetBundles;
      auto it = loading.find(key_);
      if (it != loading.end() && it->second == pending_) loading.erase(it);
    }
    if (pending_->cleared && pending_->open->bundle()) pending_->open->bundle()->Close(false);
  }
  WaitingLoad(const WaitingLoad&) = delete;
  WaitingLoad& operator=(const WaitingLoad&) = delete;

 private:
  std::string key_;
  std::shared_ptr<PendingOpen> pending_;
};

}  // namespace

std::string ResourceManager::KeyOf(const std::string& abName) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(abName, error);
  return (error ? std::filesystem::path(abName) : absolute).lexically_normal().string();
}

void ResourceManager::Awake() {
  MonoSingleton::Awake();
  State().isInit = true;
}

std::shared_ptr<engine::Asset> ResourceManager::LoadAsset(const std::string& abName, const std::string& assetName,
                                                          std::type_index type) {
  if (!State().isInit) throw std::logic_error(kNotInitialised);
  auto& console = engine::Engine::Current().console();
  if (abName.empty()) {
    console.Debug(kEmptyBundleName);
    return nullptr;
  }
  if (assetName.empty()) {
    console.Debug(kEmptyAssetName);
    return nullptr;
  }
  const std::string key = KeyOf(abName);
  std::shared_ptr<engine::Bundle> bundle = GetAssetBundleFromCache(key);
  if (!bundle) {
    try {
      // Finishes an open of the same file that is under way, at once.
      bundle = engine::OpenBundle(abName);
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
    if (bundle) State().assetBundleCache[key] = bundle;
  }
  if (!bundle) {
    console.Error(kOpenFailed + abName);
    return nullptr;
  }
  return AssetOf(*bundle, assetName, type);
}

void ResourceManager::LoadAssetAsync(const std::string& abName, const std::string& assetName, std::type_index type,
                                     AssetCallback callback) {
  if (!State().isInit) throw std::logic_error(kNotInitialised);
  StartRoutine(LoadAssetRoutine(abName, assetName, type, std::move(callback)));
}

engine::Routine ResourceManager::LoadAssetRoutine(std::string abName, std::string assetName, std::type_index type,
                                                  AssetCallback callback) {
  const std::string key = KeyOf(abName);
  std::shared_ptr<engine::Bundle> bundle = GetAssetBundleFromCache(key);
  if (!bundle) {
    auto& loading = State().loadingAssetBundles;
    std::shared_ptr<PendingOpen> pending;
    if (auto it = loading.find(key); it != loading.end()) {
      pending = it->second;
    } else {
      pending = std::make_shared<PendingOpen>();
      pending->open = engine::OpenBundleAsync(abName);
      loading[key] = pending;
    }
    WaitingLoad place(key, pending);
    while (!pending->open->done()) co_await engine::NextFrame{};
    bundle = pending->open->bundle();
    if (!bundle) Log::Error(pending->open->error());
    if (bundle && !pending->cleared && !State().assetBundleCache.count(key)) State().assetBundleCache[key] = bundle;
    callback(bundle ? AssetOf(*bundle, assetName, type) : nullptr);
    co_return;
  }
  callback(AssetOf(*bundle, assetName, type));
}

void ResourceManager::UnLoadAssetBundle(const std::string& abName, bool unLoadAsset) {
  auto& cache = State().assetBundleCache;
  auto it = cache.find(KeyOf(abName));
  if (it == cache.end()) return;
  if (!it->second->gone()) it->second->Close(unLoadAsset);
  cache.erase(it);
}

void ResourceManager::UnloadAsset(const std::shared_ptr<engine::Asset>& /*asset*/) { engine::ReleaseUnusedAssets(); }

void ResourceManager::Clear(bool unLoadAll) {
  CacheState& state = State();
  for (auto& [key, bundle] : state.assetBundleCache)
    if (!bundle->gone()) bundle->Close(unLoadAll);
  state.assetBundleCache.clear();
  for (auto& [key, pending] : state.loadingAssetBundles) pending->cleared = true;
  engine::CloseAllBundles(unLoadAll);
}

bool ResourceManager::HasAssetBundle(const std::string& abName) {
  return State().assetBundleCache.count(KeyOf(abName)) > 0;
}

std::shared_ptr<engine::Bundle> ResourceManager::GetAssetBundleFromCache(const std::string& abName) {
  auto& cache = State().assetBundleCache;
  auto it = cache.find(KeyOf(abName));
  if (it == cache.end()) return nullptr;
  if (it->second->gone()) {
    cache.erase(it);
    return nullptr;
  }
  return it->second;
}

void ResourceManager::AddAssetBundle(const std::string& abName, std::shared_ptr<engine::Bundle> bundle) {
  State().assetBundleCache[KeyOf(abName)] = std::move(bundle);
}

void ResourceManager::RemoveAssetBundle(const std::string& abName) { State().assetBundleCache.erase(KeyOf(abName)); }

bool ResourceManager::IsLoading(const std::string& abName) { return State().loadingAssetBundles.count(KeyOf(abName)) > 0; }

}  // namespace Velnari::DIradi
