#include "foundation/util/file_utility.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/storage/atomic_file.h"
#include "foundation/util/text_encoding.h"

namespace Velnari::Utils {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kReadBlock = 64 * 1024;

// The failure's own text, after the operation's head (see the header).
constexpr const char* kCannotMakeFolder = "cannot make {}: {}";
constexpr const char* kCannotOpen = "cannot open {}: {}";
constexpr const char* kCannotRead = "cannot read {}: {}";
constexpr const char* kIsAFolder = "{} is a folder";
constexpr const char* kCannotDelete = "cannot delete {}: {}";

void ConsoleError(const char* head, const std::string& why) {
  if (engine::Engine* running = engine::Engine::TryCurrent()) running->console().Error(head + why);
}

/// Makes the folder of `path`; on failure says why.
bool MakeFolderOf(const std::string& path, std::string& why) {
  const fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return true;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) why = fmt::format(kCannotMakeFolder, folder.string(), error.message());
  return !error;
}

bool Write(const char* head, const std::string& path, std::string_view bytes) {
  std::string why;
  if (MakeFolderOf(path, why) && engine::WriteFileAtomically(path, bytes, &why)) return true;
  ConsoleError(head, why);
  return false;
}

/// The whole file, or nothing with the reason in `why`.
std::optional<std::string> Slurp(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = fmt::format(kCannotOpen, path, std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes;
  char block[kReadBlock];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = fmt::format(kCannotRead, path, std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

}  // namespace

bool FileUtility::WriteText(const std::string& path, std::string_view content) {
  return Write(kWriteTextFailed, path, content);
}

bool FileUtility::WriteBytes(const std::string& path, const std::vector<std::uint8_t>& content) {
  return Write(kWriteBytesFailed, path,
               std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::string FileUtility::CreateFolder(const std::string& path) {
  std::string why;
  if (!MakeFolderOf(path, why)) ConsoleError(kCreateFolderFailed, why);
  return fs::path(path).parent_path().string();
}

std::string FileUtility::ReadText(const std::string& filePath) {
  if (filePath.empty()) return {};
  std::string why;
  std::optional<std::string> bytes = Slurp(filePath, why);
  if (!bytes) {
    ConsoleError(kReadFailed, why);
    return {};
  }
  return DecodeText(*bytes);
}

std::optional<std::vector<std::uint8_t>> FileUtility::ReadBytes(const std::string& filePath) {
  if (filePath.empty()) return std::nullopt;
  std::string why;
  std::optional<std::string> bytes = Slurp(filePath, why);
  if (!bytes) {
    ConsoleError(kReadFailed, why);
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool FileUtility::Exists(const std::string& filePath) {
  std::error_code error;
  return fs::is_regular_file(filePath, error);
}

void FileUtility::DeleteFile(const std::string& filePath) {
  std::error_code error;
  if (fs::is_directory(fs::symlink_status(filePath, error))) {
    ConsoleError(kDeleteFailed, fmt::format(kIsAFolder, filePath));
    return;
  }
  fs::remove(filePath, error);
  if (error) ConsoleError(kDeleteFailed, fmt::format(kCannotDelete, filePath, error.message()));
}

}  // namespace Velnari::Utils
