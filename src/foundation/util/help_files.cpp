#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/outside_text.h"
#include "foundation/framework/json.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/host/host_library.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"
#include "foundation/util/plain_file_name.h"

namespace Velnari::Help {
namespace fs = std::filesystem;
namespace {

// Every console text of the file helpers.
constexpr const char* kAppVersion = "app_version===";
constexpr const char* kFileVisited = "fileStr====";
constexpr const char* kTempFolder = "temp/";

constexpr const char* kDefaultWall = "wall_wall_002.jpg";
constexpr const char* kDefaultFloor = "floor_floor_001.jpg";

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
  DIradi::Log::Error(kAppVersion + app);
  const int order = last_sup_version.compare(app);
  const int result = order < 0 ? -1 : order > 0 ? 1 : 0;
  if (result == 1) HomeNative::_unityFeatureInvariant();
  return result;
}

bool checkNetworkReachability() { return engine::Engine::Current().application().reachability != 0; }

bool IsIPhoneX() { return false; }

bool IsIPhoneXR() {
  const auto& settings = engine::Engine::Current().settings();
  DIradi::Log::Debug("Screen.width = " + std::to_string(settings.screen_width) +
                     "Screen.height == " + std::to_string(settings.screen_height));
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

bool HaveFileExistsWithPath(const std::string& filePath) { return Utils::FileUtility::Exists(filePath); }

std::string getTempDir() {
  const std::string folder = GetBodyABSaveFolder() + kTempFolder;
  std::error_code error;
  fs::create_directories(folder, error);
  return folder;
}

void CopyFileToPath(const std::string& oldPath, const std::string& newPath) {
  std::error_code error;
  fs::copy_file(oldPath, newPath, fs::copy_options::overwrite_existing, error);
  if (error) {
    DIradi::Log::Error("CopyFileToPath " + oldPath + " => " + newPath + " : " + error.message());
    return;
  }
  fs::remove(oldPath, error);
}

void DelBadFile(const std::string& name) {
  if (!IsPlainFileName(name)) return;
  Utils::FileUtility::DeleteFile(GetBodyABSaveFolder() + kTempFolder + name);
}

void DelAllTempFile() {
  std::error_code error;
  fs::remove_all(GetBodyABSaveFolder() + kTempFolder, error);
}

void DelAssetBundleWithSaveName(const std::string& saveBundleName) {
  if (!IsPlainFileName(saveBundleName)) return;
  Utils::FileUtility::DeleteFile(GetBodyABSaveFolder() + saveBundleName);
}

void CopyZipFileToDocment(const std::string& /*name*/) {}
void CopyAssetbundleToDocment(const std::string& /*name*/) {}

std::map<std::string, std::string> GetfilePathWithRootFilePath(const std::string& path) {
  static constexpr std::pair<std::string_view, const char*> kParts[] = {
      {"bottoms", "bottoms"}, {"shoes", "shoes"}, {"tops", "tops"}, {"body_all", "bodyTX"}};
  std::map<std::string, std::string> parts;
  for (const fs::path& file : FilesIn(path)) {
    const std::string name = file.filename().string();
    if (name.empty() || EndsWith(name, "meta")) continue;
    DIradi::Log::Debug(kFileVisited + name);
    for (const auto& [marker, key] : kParts)
      if (name.find(marker) != std::string::npos) {
        parts.emplace(key, name);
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
  const engine::Json tree = DIradi::Json::ToObject<engine::Json>(Utils::FileUtility::ReadText(jsonPath));
  return DIradi::Json::Helper().ToJson(tree, false);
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
