#include "foundation/util/plain_file_name.h"

namespace Velnari::Help {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  return name.find("..") == std::string_view::npos;
}

bool IsPlainRelativePath(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  if (path.ends_with('/')) path.remove_suffix(1);
  if (path.empty()) return false;
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find('/', start);
    if (!IsPlainFileName(path.substr(start, end - start))) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool IsWebUrl(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace Velnari::Help
