#pragma once

#include <filesystem>
#include <string>

#include <velnari_host_plugin.h>

#include "foundation/framework/asset_utils.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/host/host_library.h"

namespace velnari_test {

/// For in-process tests of the avatar layer over a built store: while it
/// lives, the host plugin (loaded from `plugin` as the host library)
/// answers `store` as the feature-bundle folder and `user` as the
/// user-information folder, and bundles are looked up in the store, as the
/// shell sets it up. Its answers are cleared when it goes.
class ServedStore {
 public:
  ServedStore(const std::string& plugin, const std::filesystem::path& store, const std::filesystem::path& user) {
    vhp_clear_answers();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, store.c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, user.c_str());
    Velnari::HostLibrary::Install(plugin);
    Velnari::AssetUtils::AddSearchPath(store.string() + "/?");
    Velnari::DIradi::ResourceManager::instance();
  }
  ~ServedStore() { vhp_clear_answers(); }
  ServedStore(const ServedStore&) = delete;
  ServedStore& operator=(const ServedStore&) = delete;
};

}  // namespace velnari_test
