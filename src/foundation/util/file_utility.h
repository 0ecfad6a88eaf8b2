#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velnari::Utils {

/// Whole-file reading and writing for every configuration, profile and
/// image file the scenes keep. Nothing here raises: a failure writes one
/// error line to the engine console and gives false, "" or nothing, and the
/// caller decides. Writes create missing folders and replace the file
/// atomically, so a failed write leaves the old file whole. Main thread.
class FileUtility {
 public:
  /// Texts the console shows; each is followed by the failure's own text.
  static constexpr const char* kWriteTextFailed = "FileUtility.WriteText() Write text exception : ";
  static constexpr const char* kWriteBytesFailed = "FileUtility.WriteBytes() Write bytes exception : ";
  static constexpr const char* kCreateFolderFailed = "FileUtility.CreateFolder() Create folder exception : ";
  static constexpr const char* kDeleteFailed = "FileUtility.DeleteFile() Delete file exception : ";
  static constexpr const char* kReadFailed = "read file exception => ";

  /// Writes `content` as it is (UTF-8, no byte-order mark).
  static bool WriteText(const std::string& path, std::string_view content);
  static bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& content);
  /// Makes the folder part of `path` when it is missing and returns it.
  static std::string CreateFolder(const std::string& path);

  /// The whole file as UTF-8 text: a UTF-8 byte-order mark is dropped and
  /// UTF-16 or UTF-32 text with its mark is converted. "" for an empty path
  /// or a failure.
  static std::string ReadText(const std::string& filePath);
  /// The whole file; nothing for an empty path or a failure.
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& filePath);

  /// Whether a file (not a folder) is there.
  static bool Exists(const std::string& filePath);
  /// Deletes the file; a missing file is no failure.
  static void DeleteFile(const std::string& filePath);
};

}  // namespace Velnari::Utils
