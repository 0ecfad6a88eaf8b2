#pragma once

#include <filesystem>
#include <string>

namespace velnari_test {

/// A fresh folder for one test, removed with it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  /// Writes `text` to `name` below the folder, making folders on the way.
  std::filesystem::path Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

/// The whole of `file`, byte for byte; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace velnari_test
