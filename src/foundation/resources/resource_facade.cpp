#include "foundation/resources/resource_facade.h"

#include "foundation/resources/character_profile.h"

namespace Velnari::Resources {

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

std::string ResourceManager::UpdateManifestExtra(const std::string& oldExtraInfo, const std::string& newExtraInfo) {
  std::string merged = AssetManifestExtraData::UpdateManifestExtra(oldExtraInfo, newExtraInfo);
  assetManifestExtra = AssetManifestExtraData::FromJson(merged);
  return merged;
}

void ResourceManager::Cleanup() {
  preCleanup.Raise();
  mLoadingTasks.clear();
}

}  // namespace Velnari::Resources
