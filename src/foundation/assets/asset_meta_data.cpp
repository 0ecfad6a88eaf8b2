#include "foundation/assets/asset_meta_data.h"

#include <filesystem>
#include <string_view>

#include "engine/storage/atomic_file.h"
#include "foundation/assets/asset_downloader.h"
#include "foundation/assets/asset_loader.h"
#include "foundation/assets/asset_texts.h"
#include "foundation/framework/json.h"
#include "foundation/framework/log.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/plain_file_name.h"

namespace Velnari::Utils::AssetManagement {
namespace {

namespace Log = DIradi::Log;
namespace Json = DIradi::Json;
namespace fs = std::filesystem;

bool IsPlainAssetID(std::string_view ID) {
  if (ID.empty()) return false;
  std::size_t begin = 0;
  while (true) {
    const std::size_t slash = ID.find('/', begin);
    const std::string_view piece = ID.substr(begin, slash == std::string_view::npos ? slash : slash - begin);
    if (!Help::IsPlainFileName(piece)) return false;
    if (slash == std::string_view::npos) return true;
    begin = slash + 1;
  }
}

/// The record in `file`, or nullopt (with `error` set) when it is missing
/// or does not read as one.
template <class R>
std::optional<R> ReadRecord(const std::string& file, std::string& error) {
  if (!FileUtility::Exists(file)) {
    error.clear();
    return std::nullopt;
  }
  try {
    return Json::ToObject<R>(FileUtility::ReadText(file));
  } catch (const DIradi::JsonError& e) {
    error = e.what();
    return std::nullopt;
  }
}

bool WriteRecord(const std::string& file, const std::string& json) {
  std::error_code ignored;
  fs::create_directories(fs::path(file).parent_path(), ignored);
  return engine::WriteFileAtomically(file, json);
}

}  // namespace

std::optional<std::string> RefusalOf(const AssetMetaData& meta) {
  if (!IsPlainAssetID(meta.ID)) return std::string(AssetText::kBadID);
  if (!meta.downloadURL.empty() && !Help::IsWebUrl(meta.downloadURL)) return std::string(AssetText::kBadURL);
  return std::nullopt;
}

std::shared_ptr<AssetManifest> AssetManifest::Load() {
  const std::string persistent = AssetLoader::assetPath() + kFileName;
  std::string error;
  std::optional<AssetManifest> manifest = ReadRecord<AssetManifest>(persistent, error);
  if (manifest) {
    manifest->isPackingVersion = false;
  } else {
    if (!error.empty()) Log::Error(AssetText::kManifestUnreadable, error, persistent);
    const std::string packed = AssetLoader::streamingAssetPath() + kFileName;
    manifest = ReadRecord<AssetManifest>(packed, error);
    if (!manifest) {
      if (error.empty())
        Log::Error(AssetText::kManifestMissing, packed);
      else
        Log::Error(AssetText::kManifestUnreadable, error, packed);
      return nullptr;
    }
    manifest->isPackingVersion = true;
  }
  Log::Info(AssetText::kLocalVersion, manifest->version);
  return std::make_shared<AssetManifest>(std::move(*manifest));
}

bool AssetManifest::Save() {
  isPackingVersion = false;
  assetMetas.clear();
  for (const auto& meta : AssetLoader::GetLocalAssets()) assetMetas.push_back(*meta);
  const std::string file = AssetLoader::assetPath() + kFileName;
  if (WriteRecord(file, Json::ToJson(*this))) return true;
  Log::Error(AssetText::kWriteManifestFailed, file);
  return false;
}

AssetDownloadManifest AssetDownloadManifest::Load() {
  const std::string file = AssetLoader::assetPath() + kFileName;
  std::string error;
  std::optional<AssetDownloadManifest> manifest = ReadRecord<AssetDownloadManifest>(file, error);
  if (!error.empty()) Log::Error(AssetText::kManifestUnreadable, error, file);
  return manifest ? std::move(*manifest) : AssetDownloadManifest{};
}

bool AssetDownloadManifest::Save() {
  assetMetas = AssetDownloader::instance().GetDownloadAssets();
  const std::string file = AssetLoader::assetPath() + kFileName;
  if (WriteRecord(file, Json::ToJson(*this))) return true;
  Log::Error(AssetText::kWriteDownloadManifestFailed, file);
  return false;
}

}  // namespace Velnari::Utils::AssetManagement
