/*
 * Passes asset queries and load requests by ID to AssetLoader and tracks requested IDs in
 * mLoadingTasks. LoadAssetAsnyc lists an ID, the task's callback OnAssetLoaded takes it off again,
 * and Cleanup empties the whole list. The manifest data that UpdateManifestExtra stores supplies
 * the order that GetGifScenarios filters.
 */
#include "foundation/resources/resource_facade.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/assets/asset_loader.h"
#include "foundation/framework/log.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/resource_texts.h"

namespace Velnari::Resources {

namespace AM = Utils::AssetManagement;

bool ResourceManager::HasLocalAsset(const std::string& assetID) const {
  return AM::AssetLoader::GetLocalAssetMetaData(assetID) != nullptr;
}

std::shared_ptr<ResourceManager::LoadTask> ResourceManager::LoadAsset(const std::string& assetID) {
  return AM::AssetLoader::LoadAsset(assetID);
}

std::shared_ptr<ResourceManager::LoadTask> ResourceManager::LoadAssetAsnyc(const std::string& assetID) {
  std::shared_ptr<LoadTask> task = AM::AssetLoader::CreateTask(
      assetID, [this](const std::shared_ptr<LoadTask>& sender, bool success) { OnAssetLoaded(sender, success); },
      engine::Ref<engine::Tracked>(this));
  if (!task) return nullptr;
  // Listed before the start, so that a load ending inside StartLoadAsset would still find its
  // entry to remove. Two requests for one ID make two entries, one for each callback.
  mLoadingTasks.push_back(assetID);
  AM::AssetLoader::StartLoadAsset(task);
  return task;
}

// A failed load leaves the list as well. At most one entry goes: [x, y, x] becomes [y, x] when x
// ends. A callback arriving after Cleanup may find no entry and then does nothing.
void ResourceManager::OnAssetLoaded(const std::shared_ptr<LoadTask>& sender, bool /*success*/) {
  if (!sender) return;
  if (auto found = std::ranges::find(mLoadingTasks, sender->ID); found != mLoadingTasks.end())
    mLoadingTasks.erase(found);
}

std::shared_ptr<ResourceManager::LoadTask> ResourceManager::LoadThumbnail(const std::string& assetID) {
  if (std::ranges::find(mLoadingTasks, assetID) == mLoadingTasks.end()) mLoadingTasks.push_back(assetID);
  return LoadAsset(assetID);
}

std::vector<std::string> ResourceManager::GetGifScenarios(Sex sex) const {
  const std::string prefix = AssetIDPrefix(sex, AssetType::gif);
  std::vector<std::string> found;
  for (const std::string& id : assetManifestExtra.assetOrder)
    if (id.compare(0, prefix.size(), prefix) == 0) found.push_back(id);
  return found;
}

std::vector<std::string> ResourceManager::GetGifScenarios() const {
  return GetGifScenarios(CharacterProfile::instance().sex);
}

void ResourceManager::OnLogout() { CharacterProfile::Reset(); }

std::optional<std::string> ResourceManager::UpdateManifestExtra(const std::string& oldExtraInfo,
                                                                const std::string& newExtraInfo) {
  try {
    // The parser refuses empty text, so the first merge starts from the JSON of an empty manifest.
    const std::string old = oldExtraInfo.empty() ? AssetManifestExtraData{}.ToJson() : oldExtraInfo;
    std::string merged = AssetManifestExtraData::UpdateManifestExtra(old, newExtraInfo);
    // Reached only when the merge succeeded, so a throw keeps the former data. Reading back
    // `merged` keeps the stored data in step with the returned text.
    assetManifestExtra = AssetManifestExtraData::FromJson(merged);
    return merged;
  } catch (const std::invalid_argument& e) {
    DIradi::Log::Error(ResourceText::kBadExtraInfo, ResourceText::kTheManifest, e.what());
    return std::nullopt;
  }
}

void ResourceManager::Cleanup() {
  // Subscribers run first, while the tasks and lists are still there to be read.
  preCleanup.Raise();
  mPreviousGIFLoadTask.reset();
  mLoadedThumbnails.clear();
  mLoadingTasks.clear();
}

}  // namespace Velnari::Resources
