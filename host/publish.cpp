/*
 * Copies the listed files one after another, each through a .part file beside its target, and
 * stops at the first failure.
 */
#include "publish.h"

#include <stdexcept>
#include <system_error>

namespace velnari_host {

void Publish(const std::vector<std::filesystem::path>& files, const std::filesystem::path& out,
             const std::filesystem::path& into) {
  namespace fs = std::filesystem;
  for (const fs::path& file : files) {
    const fs::path from = out / file, to = into / file;
    if (!fs::is_regular_file(from)) throw std::runtime_error("cannot publish " + from.string() + ": no such file");
    fs::path temporary = to;
    temporary += ".part";
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    // Each step runs only while error is clear, so the message tells of the first one that failed.
    if (!error) fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(temporary, to, error);
    if (error) {
      // A separate code keeps the removal from overwriting error, which the message still needs.
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw std::runtime_error("cannot publish " + from.string() + " to " + to.string() + ": " + error.message());
    }
  }
}

}  // namespace velnari_host
