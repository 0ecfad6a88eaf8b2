#pragma once

// A device's local assets for tests: bundle files in place below the
// persistent folder, listed in its asset manifest, and the asset library's
// loader started over them.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/assets/asset_loader.h"

namespace velnari_test {

/// Copies each bundle file to `persistent`/ID, lists them (downloaded,
/// version 1, their sizes) in `persistent`/LocalAssetManifest.json and
/// starts the asset library's loader, which reads that manifest once.
inline void StartLoaderOver(const std::filesystem::path& persistent,
                            const std::vector<std::pair<std::string, std::filesystem::path>>& assets) {
  namespace fs = std::filesystem;
  nlohmann::ordered_json metas = nlohmann::ordered_json::array();
  for (const auto& [ID, bundle] : assets) {
    const fs::path to = persistent / ID;
    fs::create_directories(to.parent_path());
    fs::copy_file(bundle, to, fs::copy_options::overwrite_existing);
    metas.push_back({{"ID", ID}, {"size", fs::file_size(to)}, {"version", 1}, {"location", 1},
                     {"dependencies", nlohmann::json::array()}, {"downloadURL", ""}, {"extraInfo", ""}});
  }
  const nlohmann::ordered_json manifest = {{"version", 1}, {"assetMetas", metas}, {"extraInfo", ""}};
  std::ofstream(persistent / "LocalAssetManifest.json") << manifest.dump();
  Velnari::Utils::AssetManagement::AssetLoader::Init();
}

}  // namespace velnari_test
