#include "foundation/framework/bundle_cache.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/asset_caches.h"
#include "engine/assets/bundle.h"
#include "engine/assets/bundle_open.h"
#include "foundation/framework/log.h"
#include "foundation/util/help.h"

namespace Velnari::DIradi {
namespace {

// Every text of the cache: console lines, then what the host hears ({0}
// the bundle file, {1} the asset or the reason, {2} the reason).
constexpr const char* kNotInitialised = "ResourceManager not Initialize";
constexpr const char* kEmptyBundleName = "ResourceManager::LoadAsset abName is empty";
constexpr const char* kEmptyAssetName = "ResourceManager::LoadAsset assetName is empty";
constexpr const char* kOpenFailed = "ResourceManager::LoadAssetImpl Load AssetBundle error => ";
constexpr const char* kRefusedHost = "ResourceManager::LoadAsset bundle {0} refused: {1}";
constexpr const char* kNoAssetHost = "ResourceManager::LoadAsset bundle {0} has no asset \"{1}\" of the kind asked for";
constexpr const char* kAssetFailedHost = "ResourceManager::LoadAsset bundle {0} asset \"{1}\" failed: {2}";

/// The state every manager shares, for the running engine: whether one was
/// made, and the failed opens already reported (however many loads waited).
struct CacheState {
  bool isInit = false;
  std::vector<std::weak_ptr<engine::BundleOpen>> reported;
};

CacheState& State() { return engine::Engine::Current().Local<CacheState>(); }

/// A failure of a load, on the console and to the host, once.
void Report(const std::string& text) { Help::LogErrorToHost(text); }

void ReportRefused(const std::string& abName, const std::string& reason) {
  engine::Engine::Current().console().Error(kOpenFailed + abName);
  Report(fmt::format(kRefusedHost, abName, reason));
}

std::shared_ptr<engine::Asset> AssetOf(engine::Bundle& bundle, const std::string& abName, const std::string& name,
                                       std::type_index type) {
  std::shared_ptr<engine::Asset> asset;
  try {
    asset = bundle.LoadAsset(name, type);
  } catch (const std::exception& e) {
    Report(fmt::format(kAssetFailedHost, abName, name, e.what()));
    return nullptr;
  }
  if (!asset) Report(fmt::format(kNoAssetHost, abName, name));
  return asset;
}

/// True the first time it is asked about this failed open.
bool FirstReportOf(const std::shared_ptr<engine::BundleOpen>& open) {
  auto& reported = State().reported;
  std::erase_if(reported, [](const auto& weak) { return weak.expired(); });
  if (std::any_of(reported.begin(), reported.end(), [&](const auto& weak) { return weak.lock() == open; }))
    return false;
  reported.push_back(open);
  return true;
}

}  // namespace

std::string ResourceManager::KeyOf(const std::string& abName) { return engine::BundleKey(abName).string(); }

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
  std::shared_ptr<engine::Bundle> bundle;
  if (engine::IsOpeningBundle(abName)) {
    // Finishes the open under way at once; the loads waiting for it and
    // this one share its one report.
    const std::shared_ptr<engine::BundleOpen> open = engine::OpenBundleAsync(abName);
    bundle = open->Wait();
    if (!bundle && FirstReportOf(open)) ReportRefused(abName, open->error());
  } else {
    try {
      bundle = engine::OpenBundle(abName);  // or the cached one
    } catch (const std::exception& e) {
      ReportRefused(abName, e.what());
    }
  }
  return bundle ? AssetOf(*bundle, abName, assetName, type) : nullptr;
}

void ResourceManager::LoadAssetAsync(const std::string& abName, const std::string& assetName, std::type_index type,
                                     AssetCallback callback) {
  if (!State().isInit) throw std::logic_error(kNotInitialised);
  StartRoutine(LoadAssetRoutine(abName, assetName, type, std::move(callback)));
}

engine::Routine ResourceManager::LoadAssetRoutine(std::string abName, std::string assetName, std::type_index type,
                                                  AssetCallback callback) {
  // Done at once for a cached bundle; a second load of a file being opened
  // joins the open under way.
  const std::shared_ptr<engine::BundleOpen> open = engine::OpenBundleAsync(abName);
  while (!open->done()) co_await engine::NextFrame{};
  const std::shared_ptr<engine::Bundle>& bundle = open->bundle();
  if (!bundle && FirstReportOf(open)) ReportRefused(abName, open->error());
  callback(bundle ? AssetOf(*bundle, abName, assetName, type) : nullptr);
}

void ResourceManager::UnLoadAssetBundle(const std::string& abName, bool unLoadAsset) {
  if (auto bundle = engine::FindOpenBundle(abName)) bundle->Close(unLoadAsset);
  engine::CacheBundle(abName, nullptr);
}

void ResourceManager::UnloadAsset(const std::shared_ptr<engine::Asset>& /*asset*/) { engine::ReleaseUnusedAssets(); }

void ResourceManager::Clear(bool unLoadAll) { engine::CloseAllBundles(unLoadAll); }

bool ResourceManager::HasAssetBundle(const std::string& abName) { return engine::FindOpenBundle(abName) != nullptr; }

std::shared_ptr<engine::Bundle> ResourceManager::GetAssetBundleFromCache(const std::string& abName) {
  return engine::FindOpenBundle(abName);
}

void ResourceManager::AddAssetBundle(const std::string& abName, std::shared_ptr<engine::Bundle> bundle) {
  engine::CacheBundle(abName, std::move(bundle));
}

void ResourceManager::RemoveAssetBundle(const std::string& abName) { engine::CacheBundle(abName, nullptr); }

bool ResourceManager::IsLoading(const std::string& abName) { return engine::IsOpeningBundle(abName); }

}  // namespace Velnari::DIradi
