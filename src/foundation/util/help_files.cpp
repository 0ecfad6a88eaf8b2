#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/outside_text.h"
#include "engine/storage/atomic_file.h"
#include "foundation/framework/json.h"
#include "foundation/framework/log.h"
#include "foundation/framework/path.h"
#include "foundation/host/home_native.h"
#include "foundation/host/host_library.h"
#include "foundation/util/feature_folder.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"
#include "foundation/util/help_texts.h"
#include "foundation/util/version_order.h"

namespace Velnari::Help {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDefaultWall = "wall_wall_002.jpg";
constexpr const char* kDefaultFloor = "floor_floor_001.jpg";
// Where the Android bundles lie inside the app's package, as a URL of the
// package's own archive scheme.
constexpr const char* kPackageUrlScheme = "jar:file://";
constexpr const char* kPackagedBundles = "!/assets/android/";

/// Regular files directly in `folder`, in name order (a listing order that
/// repeats on every device).
std::vector<fs::path> FilesIn(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int ShowResVersionNotMatch(const std::string& last_sup_version) {
  const std::string app = HomeNative::_getAppCurrentVersion().value_or("");
  DIradi::Log::Error(HelpText::kAppVersion + app);
  const int result = CompareVersions(last_sup_version, app);
  if (result == 1) HomeNative::_unityFeatureInvariant();
  return result;
}

bool checkNetworkReachability() { return engine::Engine::Current().application().reachability != 0; }

bool IsIPhoneX() { return false; }

bool IsIPhoneXR() {
  const auto& settings = engine::Engine::Current().settings();
  DIradi::Log::Debug(HelpText::kScreenSize, settings.screen_width, settings.screen_height);
  return false;
}

void DebugLog(const std::string& strLog) { DIradi::Log::Debug(strLog); }

void NativeLogError(const std::string& logStr) {
  try {
    HomeNative::_unityLogError(engine::Echo(logStr));
  } catch (const HostFunctionMissing&) {
    // A report never ends the operation it reports; the console has it.
  }
}

void LogErrorToHost(const std::string& text) {
  DIradi::Log::Error(text);
  NativeLogError(text);
}

bool HaveFileExistsWithPath(const std::string& filePath) { return Utils::FileUtility::Exists(filePath); }

std::string GetDefaultARAssetBundle() {
  return kPackageUrlScheme + DIradi::Path::PackagedDataFolder() + kPackagedBundles;
}

std::string GetSaveFilePath() { return DIradi::Path::PackagedDataFolder(); }

std::string getTempDir() {
  const auto features = FeatureFolder("getTempDir");
  if (!features) return "";
  const std::string folder = *features + std::string(kTempFolderName) + "/";
  std::error_code error;
  fs::create_directories(folder, error);
  return folder;
}

bool CopyFileToPath(const std::string& oldPath, const std::string& newPath) {
  std::error_code error;
  if (!fs::is_regular_file(oldPath, error)) {
    DIradi::Log::Error(HelpText::kCopyNoSource, oldPath, newPath);
    return false;
  }
  // A rename replaces the target in one step; across file systems the
  // bytes go to a fresh file that is renamed over it, so the target is
  // never left half written.
  fs::rename(oldPath, newPath, error);
  if (!error) return true;
  const std::optional<std::vector<std::uint8_t>> bytes = Utils::FileUtility::ReadBytes(oldPath);
  std::string why = error.message();
  if (bytes && engine::WriteFileAtomically(newPath, {reinterpret_cast<const char*>(bytes->data()), bytes->size()}, &why)) {
    fs::remove(oldPath, error);
    return true;
  }
  DIradi::Log::Error(HelpText::kCopyFailed, oldPath, newPath, why);
  return false;
}

void DelBadFile(const std::string& name) {
  if (const auto file = InTempFolder("DelBadFile", name)) Utils::FileUtility::DeleteFile(*file);
}

void DelAllTempFile() {
  const auto folder = FeatureFolder("DelAllTempFile");
  if (!folder) return;
  std::error_code error;
  fs::remove_all(*folder + std::string(kTempFolderName), error);
}

void DelAssetBundleWithSaveName(const std::string& saveBundleName) {
  const auto path = InFeatureFolder("DelAssetBundleWithSaveName", saveBundleName);
  if (!path) return;
  // A bundle file or an unzipped suit's folder; a link goes, never what it
  // points at.
  std::error_code error;
  fs::remove_all(*path, error);
  if (error) DIradi::Log::Error(HelpText::kCannotDelete, *path, error.message());
}

void CopyZipFileToDocment(const std::string& /*name*/) {}
void CopyAssetbundleToDocment(const std::string& /*name*/) {}

std::map<std::string, std::string> GetfilePathWithRootFilePath(const std::string& path) {
  static constexpr std::pair<std::string_view, const char*> kParts[] = {
      {"bottoms", "bottoms"}, {"shoes", "shoes"}, {"tops", "tops"}, {"body_all", "bodyTX"}};
  std::map<std::string, std::string> parts;
  std::error_code error;
  if (!fs::is_directory(path, error)) {
    DIradi::Log::Error(HelpText::kSuitNoFolder, path);
    return parts;
  }
  for (const fs::path& file : FilesIn(path)) {
    const std::string name = file.filename().string();
    if (name.empty() || EndsWith(name, "meta")) continue;
    DIradi::Log::Debug(HelpText::kFileVisited + name);
    for (const auto& [marker, key] : kParts)
      if (name.find(marker) != std::string::npos) {
        // Two files for one part are the archive's fault: the first in
        // name order stays, on every device alike.
        const auto [kept, added] = parts.emplace(key, name);
        if (!added) DIradi::Log::Error(HelpText::kSuitTwice, name, key, kept->second);
        break;
      }
  }
  return parts;
}

std::optional<std::map<std::string, std::string>> GetFileDicByKeys(const std::string& path,
                                                                   const std::vector<std::string>& fileKeys) {
  if (path.empty() || fileKeys.empty()) return std::nullopt;
  const std::vector<fs::path> files = FilesIn(path);
  if (files.empty()) return std::nullopt;
  std::map<std::string, std::string> found;
  for (const std::string& key : fileKeys)
    for (const fs::path& file : files)
      // By the file's own name: the folders above it ("/home/u/Desktop"
      // holds "top") must not match.
      if (file.filename().string().find(key) != std::string::npos) {
        found.emplace(key, file.string());
        break;
      }
  return found;
}

std::string GetOtherJsonWithPath(const std::string& jsonPath) {
  if (!Utils::FileUtility::Exists(jsonPath)) return "";
  try {
    const engine::Json tree = DIradi::Json::ToObject<engine::Json>(Utils::FileUtility::ReadText(jsonPath));
    return DIradi::Json::Helper().ToJson(tree, false);
  } catch (const DIradi::JsonError& e) {
    DIradi::Log::Error(HelpText::kNotJson, jsonPath, e.what());
    return "";
  }
}

std::string GetDefalutHomeJsonStr() {
  const std::string packaged = engine::Engine::Current().settings().packaged_data.string();
  engine::Json home = engine::Json::object();
  home["gender"] = "";
  home["create_date"] = "";
  home["home_wall"] = kDefaultWall;
  home["home_wall_url"] = packaged + "/" + kDefaultWall;
  home["home_floor"] = kDefaultFloor;
  home["home_floor_url"] = packaged + "/" + kDefaultFloor;
  home["charater_config"] = "";
  home["sticker_config"] = engine::Json::array();
  const std::string text = DIradi::Json::Helper().ToJson(home, false);
  DIradi::Log::Debug(text);
  return text;
}

}  // namespace Velnari::Help
