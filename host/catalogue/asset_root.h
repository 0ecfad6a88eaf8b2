#pragma once

#include <filesystem>
#include <string>

#include "catalogue_server.h"

namespace catalogue {

/// Where the asset root begins on the server, and the folder of one
/// version and platform below it.
inline constexpr const char* kAssetRootPrefix = "/assets/";
inline constexpr const char* kAssetFolder = "1.0/Android/";
inline constexpr const char* kVersionFile = "Version.json";
inline constexpr const char* kManifestFile = "AssetManifest.json";
/// The store's one version, of the manifest and of every asset in it.
inline constexpr int kStoreVersion = 1;
/// Stands for the server's root in a manifest read from a file.
inline constexpr const char* kRootPlaceholder = "{root}";

/// The manifest the store makes: an entry per item of `android/<sex>/<kind>/`
/// (ID "assets/<sex>/<kind>/<item>", its size, version kStoreVersion,
/// downloaded, its URL below the asset root at `root`); an item that is a
/// folder of parts (a suit, say) is served as its zip and depends on an
/// entry per part, "assets/<sex>/<kind>/<part>". Entries in ID order, so the
/// same store gives the same text.
std::string StoreAssetManifest(const std::filesystem::path& store, const std::string& root);

/// Answers below `/assets/` (`rest` without that prefix): "1.0/Android/"
/// + "Version.json" (the manifest's "version" as `buildVersion`), the
/// manifest, and each asset the store makes by its ID. The manifest is the
/// store's, or the text of `manifest` when set, with every "{root}" made the
/// server's root. Anything else is a 404.
Answer AssetRootAnswer(const std::string& rest, const std::filesystem::path& store, const std::filesystem::path& manifest,
                       const std::string& root);

}  // namespace catalogue
