#include "foundation/assets/asset_loader.h"

#include <algorithm>

#include "engine/assets/bundle.h"
#include "engine/assets/bundle_open.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/outside_text.h"
#include "foundation/assets/asset_downloader.h"
#include "foundation/assets/asset_texts.h"
#include "foundation/framework/log.h"

namespace Velnari::Utils::AssetManagement {
namespace {

namespace Log = DIradi::Log;

/// Gives `task` the outcome of `done`, another task of the same asset.
void TakeOutcome(LoadTask& task, const LoadTask& done) {
  task.assetBundle = done.assetBundle;
  task.instance = done.instance;
  task.success = done.success;
  if (task.success) task.SetProgress(1);
}

}  // namespace

std::string AssetLoader::assetPath() { return engine::Engine::Current().settings().persistent_data.string() + "/"; }

std::string AssetLoader::streamingAssetPath() {
  return engine::Engine::Current().settings().packaged_data.string() + "/StreamingAssets/";
}

std::string AssetLoader::AssetFile(const AssetMetaData& meta) {
  AssetMetaData named;
  named.ID = meta.ID;
  if (RefusalOf(named)) return {};
  return (meta.location == AssetLocation::StreamingAsset ? streamingAssetPath() : assetPath()) + meta.ID;
}

void AssetLoader::Init() {
  if (initialised()) return;
  AssetLoader& loader = instance();
  loader.localAssetManifest = AssetManifest::Load();
  if (!loader.localAssetManifest) {
    Log::Error(AssetText::kLoadManifestFailed);
    return;
  }
  if (loader.localAssetManifest->assetMetas.empty()) Log::Warning(AssetText::kAssetMetaNull);
  for (const AssetMetaData& meta : loader.localAssetManifest->assetMetas) {
    if (const auto refusal = RefusalOf(meta)) {
      Log::Error(AssetText::kAssetRefused, engine::Echo(meta.ID), *refusal);
      continue;
    }
    loader.localAssets[meta.ID] = std::make_shared<AssetMetaData>(meta);
  }
}

bool AssetLoader::initialised() { return existing() != nullptr; }

std::shared_ptr<AssetMetaData> AssetLoader::GetLocalAssetMetaData(const std::string& ID) {
  AssetLoader* loader = existing();
  if (!loader) return nullptr;
  const auto found = loader->localAssets.find(ID);
  return found == loader->localAssets.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<AssetMetaData>> AssetLoader::GetLocalAssets() {
  std::vector<std::shared_ptr<AssetMetaData>> metas;
  if (AssetLoader* loader = existing())
    for (const auto& [ID, meta] : loader->localAssets) metas.push_back(meta);
  return metas;
}

std::shared_ptr<LoadTask> AssetLoader::CreateTask(const std::string& ID, LoadTask::LoadCompleteEvent::Listener onLoadComplete,
                                                  engine::Ref<engine::Tracked> owner) {
  std::shared_ptr<LoadTask> task;
  if (AssetLoader* loader = existing()) {
    if (const auto loaded = loader->loadedAssets.find(ID); loaded != loader->loadedAssets.end())
      task = loaded->second;
    else if (const auto loading = loader->loadingAssets.find(ID); loading != loader->loadingAssets.end())
      task = loading->second;
    else if (auto meta = GetLocalAssetMetaData(ID))
      task = std::make_shared<LoadTask>(ID, std::move(meta));
  }
  if (!task) {
    Log::Error(AssetText::kNoMeta, engine::Echo(ID));
    return nullptr;
  }
  task->onLoadComplete.Add(std::move(onLoadComplete), std::move(owner));
  return task;
}

std::shared_ptr<LoadTask> AssetLoader::LoadAsset(const std::string& ID) {
  std::shared_ptr<LoadTask> task = CreateTask(ID);
  if (task && !task->success) StartLoadAsset(task);
  return task;
}

bool AssetLoader::StartLoadAsset(std::shared_ptr<LoadTask> task) {
  AssetLoader* loader = existing();
  if (!loader || !task) return false;
  if (const auto loading = loader->loadingAssets.find(task->ID); loading != loader->loadingAssets.end()) {
    if (loading->second != task) {
      // Another task loads this asset already: this one ends with it.
      std::weak_ptr<LoadTask> follower = task;
      loading->second->onLoadComplete.Add([follower](const std::shared_ptr<LoadTask>& done, bool) {
        if (auto waiting = follower.lock()) {
          TakeOutcome(*waiting, *done);
          waiting->OnCompleted();
        }
      });
    }
    return true;
  }
  if (task->processing) return true;
  loader->loadingAssets[task->ID] = task;
  task->processing = true;
  loader->StartRoutine(loader->LoadRoutine(task));
  return true;
}

void AssetLoader::OnDisable() {
  if (AssetDownloader* downloader = AssetDownloader::existing()) downloader->SaveManifestsNow();
}

int AssetLoader::assetManifestVersion() {
  AssetLoader* loader = existing();
  return loader && loader->localAssetManifest ? loader->localAssetManifest->version : 0;
}

std::string AssetLoader::assetManifestExtraInfo() {
  AssetLoader* loader = existing();
  return loader && loader->localAssetManifest ? loader->localAssetManifest->extraInfo : std::string();
}

engine::Routine AssetLoader::LoadRoutine(std::shared_ptr<LoadTask> task) {
  if (task->success) {
    Log::Info(AssetText::kAlreadyLoaded, task->ID);
    task->OnCompleted();
    co_return;
  }
  if (!GetLocalAssetMetaData(task->ID)) {
    Log::Warning(AssetText::kNotLocal, engine::Echo(task->ID));
    co_await engine::NextFrame{};
    task->OnCompleted();
    co_return;
  }
  if (const auto loaded = loadedAssets.find(task->ID); loaded != loadedAssets.end() && loaded->second != task) {
    Log::Warning(AssetText::kSameLoadTask, task->ID);
    TakeOutcome(*task, *loaded->second);
    task->OnCompleted();
    co_return;
  }
  co_await LoadWithDependencies(task, {});
  task->OnCompleted();
}

engine::Routine AssetLoader::LoadWithDependencies(std::shared_ptr<LoadTask> task, std::vector<std::string> chain) {
  Log::Info(AssetText::kLoadStart, task->ID);
  task->success = false;
  task->processing = true;
  chain.push_back(task->ID);
  const std::vector<std::string> dependencies = task->assetMetaData ? task->assetMetaData->dependencies
                                                                    : std::vector<std::string>{};
  std::vector<std::int64_t> sizes;
  for (const std::string& ID : dependencies) {
    if (std::find(chain.begin(), chain.end(), ID) != chain.end()) {
      Log::Error(AssetText::kCycle, ChainText(chain, ID));
      co_return;
    }
    const auto meta = GetLocalAssetMetaData(ID);
    if (!meta) {
      Log::Error(AssetText::kDependencySize, task->ID);
      co_return;
    }
    sizes.push_back(meta->size);
  }
  sizes.push_back(task->assetMetaData ? task->assetMetaData->size : 0);
  const std::vector<double> shares = SharesOf(sizes);

  if (!dependencies.empty()) Log::Info(AssetText::kLoadDependencies, task->ID, dependencies.size());
  double done = 0;
  for (std::size_t i = 0; i < dependencies.size(); ++i) {
    const std::string& ID = dependencies[i];
    Log::Info(AssetText::kLoadDependency, ID);
    std::shared_ptr<LoadTask> dependency;
    if (const auto loaded = loadedAssets.find(ID); loaded != loadedAssets.end()) {
      dependency = loaded->second;
    } else if (const auto loading = loadingAssets.find(ID); loading != loadingAssets.end()) {
      dependency = loading->second;
      while (dependency->processing) co_await engine::NextFrame{};
    } else {
      dependency = std::make_shared<LoadTask>(ID, GetLocalAssetMetaData(ID));
      loadingAssets[ID] = dependency;
      co_await LoadWithDependencies(dependency, chain);
      dependency->OnCompleted();
    }
    if (!dependency->success) {
      Log::Error(AssetText::kLoadDependencyFailed, ID);
      co_return;
    }
    done += shares[i];
    task->SetProgress(static_cast<float>(done));
  }

  co_await OpenBundle(task);
  if (!task->assetBundle) {
    Log::Error(AssetText::kLoadMainFailed, task->ID);
    co_return;
  }
  task->success = true;
  task->SetProgress(1);
  loadedAssets[task->ID] = task;
}

engine::Routine AssetLoader::OpenBundle(std::shared_ptr<LoadTask> task) {
  const std::string file = task->assetMetaData ? AssetFile(*task->assetMetaData) : std::string();
  if (file.empty()) co_return;
  std::shared_ptr<engine::BundleOpen> open;
  try {
    open = engine::OpenBundleAsync(file);
  } catch (const std::exception& e) {
    Log::Error(AssetText::kBundleRefused, e.what());
    co_return;
  }
  // An open always ends in a later frame: a small bundle's worker may be
  // done before a first poll here, which would end the load within the
  // call that asked for it on some runs and not on others.
  do co_await engine::NextFrame{};
  while (!open->Poll());
  if (!open->bundle()) {
    Log::Error(AssetText::kBundleRefused, open->error());
    co_return;
  }
  task->assetBundle = open->bundle();
  task->instance = AssetBundleExtention::GetMainAsset(*task->assetBundle);
}

namespace AssetBundleExtention {
std::shared_ptr<engine::Asset> GetMainAsset(engine::Bundle& bundle) {
  std::vector<std::string> names = bundle.AssetNames();
  std::ranges::sort(names);
  // An item's bundle also names its template's materials, meshes and
  // pictures, often alike: what the bundle is for is its object, else its
  // record, else whatever comes first.
  for (const std::type_index kind : {std::type_index(typeid(engine::Template)), std::type_index(typeid(engine::DataAsset))})
    for (const std::string& name : names)
      if (std::shared_ptr<engine::Asset> asset = bundle.LoadAsset(name, kind)) return asset;
  return names.empty() ? nullptr : bundle.LoadAsset(names.front(), typeid(engine::Asset));
}
}  // namespace AssetBundleExtention

}  // namespace Velnari::Utils::AssetManagement
