/*
 * Serves the store's items as downloadable assets, with a manifest that lists them and a version
 * answer that points to it. AssetRootAnswer picks the reply by name: manifest, version, or an
 * asset looked up by ID. Both the manifest and the lookup go through StoreAssets, so the IDs a
 * generated manifest lists are the ones the lookup knows. Nothing is cached between requests: the
 * store is listed anew whenever its assets are needed.
 */
#include "asset_root.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "catalogue_api.h"
#include "catalogue_texts.h"
#include "folder_archive.h"

namespace catalogue {
namespace {

namespace fs = std::filesystem;
constexpr const char* kIdPrefix = "assets/";
constexpr int kDownloaded = 1;

/// One asset the store makes: a file, or a folder sent as its zip.
struct StoreAsset {
  fs::path path;
  bool zipped = false;
  std::vector<std::string> parts;  // the IDs a zipped folder depends on
};

/// Every asset of the store by ID.
std::map<std::string, StoreAsset> StoreAssets(const fs::path& store) {
  std::map<std::string, StoreAsset> assets;
  for (const ListedItem& item : ListStore(store)) {
    // IDs name the item's kind as the app does: "assets/female/haircut/…" for the store's hair folder.
    const std::string folder = std::string(kIdPrefix) + item.sex + "/" + KindOfFolder(item.kind) + "/";
    // The path keeps the store's own folder name, while the ID above uses the name KindOfFolder
    // gives, so the two can differ.
    const fs::path path = store / "android" / item.sex / item.kind / item.name;
    StoreAsset asset{path, item.folder, {}};
    if (item.folder) {
      std::vector<fs::path> files;
      // With the error code, a folder that can't be opened yields no parts instead of an
      // exception.
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
      // Directory order is unspecified; sorting keeps the dependency list the same from run to
      // run.
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        // A part's ID leaves out the name of its folder item, so parts of one sex and kind share a
        // namespace, and a later entry with the same ID replaces the earlier one.
        const std::string part = folder + file.filename().string();
        asset.parts.push_back(part);
        assets[part] = StoreAsset{file, false, {}};
      }
    }
    // Added after the loop, since the move empties the parts list that the loop fills.
    assets[folder + item.name] = std::move(asset);
  }
  return assets;
}

std::string AssetBytes(const StoreAsset& asset) {
  if (asset.zipped) return ZipFolder(asset.path);
  std::ifstream in(asset.path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A zipped asset has no file to measure, so its zip is built in full just for its length. A plain
// file that can't be measured counts as 0.
std::uint64_t AssetSize(const StoreAsset& asset) {
  if (asset.zipped) return AssetBytes(asset).size();
  std::error_code error;
  const auto size = fs::file_size(asset.path, error);
  return error ? 0 : size;
}

// The ID follows the version folder, so "assets/" appears twice: root + "/assets/1.0/Android/" +
// "assets/female/...".
std::string AssetUrl(const std::string& root, const std::string& ID) {
  return root + kAssetRootPrefix + kAssetFolder + ID;
}

std::string ManifestText(const fs::path& store, const fs::path& manifest, const std::string& root) {
  if (manifest.empty()) return StoreAssetManifest(store, root);
  std::ifstream in(manifest, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  const std::string placeholder = kRootPlaceholder;
  // The search resumes after the inserted root, so a root that itself contained the placeholder
  // would not be replaced again without end.
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + root.size()))
    text.replace(at, placeholder.size(), root);
  return text;
}

Answer Json(std::string body) {
  Answer a;
  a.type = "application/json";
  a.body = std::move(body);
  return a;
}

}  // namespace

std::string StoreAssetManifest(const fs::path& store, const std::string& root) {
  nlohmann::ordered_json metas = nlohmann::ordered_json::array();
  for (const auto& [ID, asset] : StoreAssets(store)) {
    nlohmann::ordered_json meta;
    meta["ID"] = ID;
    meta["size"] = AssetSize(asset);
    meta["version"] = kStoreVersion;
    meta["location"] = kDownloaded;
    meta["dependencies"] = asset.parts;
    meta["downloadURL"] = AssetUrl(root, ID);
    meta["extraInfo"] = "";
    metas.push_back(std::move(meta));
  }
  nlohmann::ordered_json manifest;
  manifest["version"] = kStoreVersion;
  manifest["assetMetas"] = std::move(metas);
  manifest["extraInfo"] = "";
  return manifest.dump();
}

Answer AssetRootAnswer(const std::string& rest, const fs::path& store, const fs::path& manifest, const std::string& root) {
  Answer missing;
  missing.status = 404;
  missing.type = "text/plain";
  missing.body = CatalogueTexts::kNoSuchItem;
  const std::string folder = kAssetFolder;
  if (!rest.starts_with(folder)) return missing;
  const std::string name = rest.substr(folder.size());
  if (name == kManifestFile) return Json(ManifestText(store, manifest, root));
  if (name == kVersionFile) {
    int version = kStoreVersion;
    // Parsing without exceptions turns bad text into a value that is no object, so an unreadable
    // or malformed manifest falls back to kStoreVersion.
    const auto tree = nlohmann::json::parse(ManifestText(store, manifest, root), nullptr, false);
    if (tree.is_object() && tree.contains("version") && tree["version"].is_number_integer()) version = tree["version"];
    nlohmann::ordered_json answer;
    answer["buildVersion"] = version;
    answer["manifestDownloadURL"] = root + kAssetRootPrefix + kAssetFolder + kManifestFile;
    return Json(answer.dump());
  }
  // Assets come from the store even when the manifest is read from a file. The name is matched
  // against known IDs and never joined to a path, so a name outside the listing gets the 404.
  const auto assets = StoreAssets(store);
  const auto found = assets.find(name);
  if (found == assets.end()) return missing;
  Answer a;
  if (found->second.zipped) {
    a.type = "application/zip";
    a.body = ZipFolder(found->second.path);
  } else {
    // A plain file is handed over by path, whereas a zip is built in memory for each request.
    a.file = found->second.path;
  }
  return a;
}

}  // namespace catalogue
