#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Velnari::DIradi {

/// Path texts with forward slashes. "\" counts as a separator as well as
/// "/", so that names written on another system join and split the same
/// way. An empty text stands for no path. No state.
class Path {
 public:
  /// Texts the caller sees.
  static constexpr const char* kResourceNameInvalid = "Resource name is invalid.";
  static constexpr const char* kDirectoryNameInvalid = "Directory name is invalid.";

  /// The packaged data folder of the running engine's settings.
  static std::string PackagedDataFolder();
  /// Folders below the persistent data folder for resource files and for
  /// files being downloaded; neither is made here.
  static std::string ResourceFolder();
  static std::string DownloadFolder();

  /// `path` with every "\" replaced by "/".
  static std::string GetRegularPath(std::string_view path);

  /// The parts joined by "/" (none is added after a part that already ends
  /// in a separator); empty parts are skipped and a part that begins with a
  /// separator (an absolute path) replaces everything before it. The result
  /// is regular; no parts give "".
  static std::string GetCombinePath(std::span<const std::string_view> parts);
  static std::string GetCombinePath(const std::vector<std::string>& parts);
  template <class... Parts>
    requires(std::convertible_to<const Parts&, std::string_view> && ...)
  static std::string GetCombinePath(const Parts&... parts) {
    const std::string_view list[] = {std::string_view(parts)...};
    return GetCombinePath(std::span<const std::string_view>(list, sizeof...(parts)));
  }

  /// The combined path as a URL: unchanged when it holds "://", otherwise
  /// behind "file:///" (so /a/b gives file:///a/b).
  static std::string GetRemotePath(std::span<const std::string_view> parts);
  template <class... Parts>
    requires(std::convertible_to<const Parts&, std::string_view> && ...)
  static std::string GetRemotePath(const Parts&... parts) {
    const std::string_view list[] = {std::string_view(parts)...};
    return GetRemotePath(std::span<const std::string_view>(list, sizeof...(parts)));
  }

  /// The last component of `filePath`, with its extension or without it
  /// (from its last "."); "" for an empty path.
  static std::string GetFileName(std::string_view filePath, bool bExtension);

  /// "name.dat"; FrameworkError for an empty name.
  static std::string GetResourceNameWithSuffix(std::string_view resourceName);
  /// "name.xxxxxxxx.dat" with the hash as eight lower-case hex digits (a
  /// negative hash as its two's complement); FrameworkError for an empty name.
  static std::string GetResourceNameWithCrc32AndSuffix(std::string_view resourceName, std::int32_t hashCode);

  /// Deletes the folder when it holds no files once its empty sub-folders
  /// are removed, depth first; those are removed even when the folder
  /// stays. A link is never followed and counts as a file. True when the
  /// folder was deleted; false when it stays, is missing or anything fails.
  /// FrameworkError for an empty name.
  static bool RemoveEmptyDirectory(std::string_view directoryName);
};

}  // namespace Velnari::DIradi
