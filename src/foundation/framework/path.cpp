/*
 * Builds and splits path texts, names resource files and removes empty folder trees. The folder
 * getters read the running engine's settings and so need an engine, while the text functions work
 * on their arguments alone. Joining ends in GetRegularPath, and GetRemotePath builds on the joined
 * result.
 */
#include "foundation/framework/path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "foundation/framework/framework_error.h"

namespace Velnari::DIradi {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResourceSubfolder = "resources";
constexpr const char* kDownloadSubfolder = "downloads";
constexpr std::string_view kUrlMark = "://";
constexpr std::string_view kFileUrl = "file:///";
constexpr std::string_view kFileUrlWithRoot = "file:////";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string PersistentSubfolder(const char* name) {
  return Path::GetRegularPath((engine::Engine::Current().settings().persistent_data / name).string());
}

/// Deletes the empty sub-folders of `folder`, then `folder` itself when
/// nothing is left in it. Throws std::filesystem_error on any failure.
bool RemoveIfEmpty(const fs::path& folder) {
  // symlink_status looks at the link itself, so a link to a folder is not a directory here and its
  // target stays untouched.
  if (!fs::is_directory(fs::symlink_status(folder))) return false;
  bool keep = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const bool subfolder = fs::is_directory(entry.symlink_status());
    // No early exit once something must stay: the remaining sub-folders are still visited and
    // cleared. Files short-circuit and are never recursed into.
    if (!subfolder || !RemoveIfEmpty(entry.path())) keep = true;
  }
  if (keep) return false;
  fs::remove(folder);
  return true;
}

}  // namespace

std::string Path::PackagedDataFolder() {
  return GetRegularPath(engine::Engine::Current().settings().packaged_data.string());
}
std::string Path::ResourceFolder() { return PersistentSubfolder(kResourceSubfolder); }
std::string Path::DownloadFolder() { return PersistentSubfolder(kDownloadSubfolder); }

std::string Path::GetRegularPath(std::string_view path) {
  std::string regular(path);
  std::replace(regular.begin(), regular.end(), '\\', '/');
  return regular;
}

std::string Path::GetCombinePath(std::span<const std::string_view> parts) {
  std::string combined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    // The parts "a", "/b", "c" give "/b/c": the second clears "a", and the third gets a slash
    // before it.
    if (IsSeparator(part.front()))
      combined.clear();
    else if (!combined.empty() && !IsSeparator(combined.back()))
      combined += '/';
    combined.append(part);
  }
  return GetRegularPath(combined);
}

std::string Path::GetCombinePath(const std::vector<std::string>& parts) {
  const std::vector<std::string_view> views(parts.begin(), parts.end());
  return GetCombinePath(std::span<const std::string_view>(views));
}

std::string Path::GetRemotePath(std::span<const std::string_view> parts) {
  const std::string combined = GetCombinePath(parts);
  if (combined.find(kUrlMark) != std::string::npos) return combined;
  std::string url = std::string(kFileUrl) + combined;
  if (url.starts_with(kFileUrlWithRoot)) url.erase(kFileUrl.size(), 1);
  return url;
}

std::string Path::GetFileName(std::string_view filePath, bool bExtension) {
  const std::size_t slash = filePath.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? filePath : filePath.substr(slash + 1);
  // The folder part is already cut off, so a dot in a folder name does no harm. "a.tar.gz" gives
  // "a.tar", ".cfg" gives "", and a name without a dot stays whole because substr accepts npos as
  // its length.
  if (!bExtension) name = name.substr(0, name.rfind('.'));
  return std::string(name);
}

std::string Path::GetResourceNameWithSuffix(std::string_view resourceName) {
  if (resourceName.empty()) throw FrameworkError(kResourceNameInvalid);
  return fmt::format("{}.dat", resourceName);
}

std::string Path::GetResourceNameWithCrc32AndSuffix(std::string_view resourceName, std::int32_t hashCode) {
  if (resourceName.empty()) throw FrameworkError(kResourceNameInvalid);
  // The unsigned cast makes -1 print as ffffffff; a signed value would be written with a minus
  // sign.
  return fmt::format("{}.{:08x}.dat", resourceName, static_cast<std::uint32_t>(hashCode));
}

bool Path::RemoveEmptyDirectory(std::string_view directoryName) {
  if (directoryName.empty()) throw FrameworkError(kDirectoryNameInvalid);
  try {
    return RemoveIfEmpty(fs::path(directoryName));
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Velnari::DIradi
