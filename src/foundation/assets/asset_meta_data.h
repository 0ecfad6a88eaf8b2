#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace Velnari::Utils::AssetManagement {

/// Where an asset's file lives. Stored as its integer.
enum class AssetLocation : int {
  StreamingAsset = 0,  // packed with the app, below AssetLoader::streamingAssetPath
  Downloaded = 1,      // fetched, below AssetLoader::assetPath
};

/// One asset as the manifests list it. `ID` is also its file name below
/// its folder ("/"-pieces name sub-folders); `size` is in bytes, 0 when
/// unknown.
struct AssetMetaData {
  std::string ID;
  std::int64_t size = 0;
  int version = 0;
  AssetLocation location = AssetLocation::Downloaded;
  std::vector<std::string> dependencies;
  std::string downloadURL;
  std::string extraInfo;

  static void Describe(engine::RecordDescriber<AssetMetaData>& d) {
    d.Field("ID", &AssetMetaData::ID)
        .Field("size", &AssetMetaData::size)
        .Field("version", &AssetMetaData::version)
        .Field("location", &AssetMetaData::location)
        .Field("dependencies", &AssetMetaData::dependencies)
        .Field("downloadURL", &AssetMetaData::downloadURL)
        .Field("extraInfo", &AssetMetaData::extraInfo);
  }
};

/// Why a manifest's entry cannot be used, or nullopt when it can: an ID
/// whose "/"-pieces are not all plain file names (it would leave the asset
/// folder), or a download URL that is neither http nor https (empty is
/// allowed for packed assets).
std::optional<std::string> RefusalOf(const AssetMetaData& meta);

/// The assets on the device ("LocalAssetManifest.json"): the persistent
/// copy when there is one, else the copy packed with the app.
/// `isPackingVersion` is not stored.
struct AssetManifest {
  static constexpr const char* kFileName = "LocalAssetManifest.json";

  int version = 0;
  std::vector<AssetMetaData> assetMetas;
  std::string extraInfo;
  bool isPackingVersion = false;

  static void Describe(engine::RecordDescriber<AssetManifest>& d) {
    d.Field("version", &AssetManifest::version)
        .Field("assetMetas", &AssetManifest::assetMetas)
        .Field("extraInfo", &AssetManifest::extraInfo);
  }

  /// The persistent copy, else the packaged one (then `isPackingVersion`);
  /// nullptr with an error line when neither exists or reads. A persistent
  /// copy that does not parse is logged and the packaged one is read.
  static std::shared_ptr<AssetManifest> Load();
  /// Clears `isPackingVersion`, takes the metas of the loader's local
  /// assets and replaces the persistent copy atomically; false with an
  /// error line when it cannot be written.
  bool Save();
};

/// The assets still to be downloaded ("DownloadManifest.json").
struct AssetDownloadManifest {
  static constexpr const char* kFileName = "DownloadManifest.json";

  std::vector<AssetMetaData> assetMetas;

  static void Describe(engine::RecordDescriber<AssetDownloadManifest>& d) {
    d.Field("assetMetas", &AssetDownloadManifest::assetMetas);
  }

  /// The persistent copy, or an empty manifest when there is none or it
  /// does not parse (logged).
  static AssetDownloadManifest Load();
  /// Takes the metas of the downloader's tasks and replaces the persistent
  /// copy atomically; false with an error line when it cannot be written.
  bool Save();
};

/// The remote "Version.json": the latest manifest's version and address.
struct Version {
  int buildVersion = 0;
  std::string manifestDownloadURL;

  static void Describe(engine::RecordDescriber<Version>& d) {
    d.Field("buildVersion", &Version::buildVersion).Field("manifestDownloadURL", &Version::manifestDownloadURL);
  }
};

}  // namespace Velnari::Utils::AssetManagement
