#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr int kNameAttempts = 16;
constexpr mode_t kFileMode = 0666;  // narrowed by the process's umask, as for any new file

// What `error` says: "cannot <step> <path>: <reason>".
constexpr const char* kCannot = "cannot {} {}: {}";
constexpr const char* kNoName = "cannot write a file without a name: {}";
constexpr const char* kStepCreate = "create";
constexpr const char* kStepWrite = "write";
constexpr const char* kStepFlush = "flush";
constexpr const char* kStepClose = "close";
constexpr const char* kStepReplace = "replace";

/// "." + name + ".tmp-" + a number no other writer of this process uses.
std::filesystem::path FreshName(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  return path.parent_path() /
         fmt::format(".{}.tmp-{}-{:x}-{}", path.filename().string(), getpid(), seed, counter++);
}

std::string Failure(std::string_view step, const std::filesystem::path& path) {
  return fmt::format(kCannot, step, path.string(), std::strerror(errno));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

/// Writes and flushes the fresh file; on failure says why.
bool WriteFresh(const std::filesystem::path& fresh, int fd, std::string_view bytes, std::string& why) {
  bool ok = WriteAll(fd, bytes);
  if (!ok) why = Failure(kStepWrite, fresh);
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = Failure(kStepFlush, fresh);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = Failure(kStepClose, fresh);
  }
  return ok;
}

/// Flushes the folder so that the rename itself survives a crash. Some file
/// systems cannot flush a folder; the file is in place either way.
void FlushFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  std::string why;
  const auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  if (path.empty() || !path.has_filename()) return fail(fmt::format(kNoName, path.string()));

  std::filesystem::path fresh;
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    fresh = FreshName(path);
    fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(Failure(kStepCreate, fresh));

  if (!WriteFresh(fresh, fd, bytes, why)) {
    ::unlink(fresh.c_str());
    return fail(why);
  }
  if (::rename(fresh.c_str(), path.c_str()) != 0) {
    why = Failure(kStepReplace, path);
    ::unlink(fresh.c_str());
    return fail(why);
  }
  FlushFolder(path.parent_path());
  return true;
}

}  // namespace engine
