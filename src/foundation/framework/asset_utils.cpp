/*
 * Keeps an ordered list of path patterns and resolves names against it. The list is state of the
 * current engine, so each call here that reaches it needs one running. Order decides lookups: an
 * entry added at the front is tried before the others.
 */
#include "foundation/framework/asset_utils.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"

namespace Velnari::AssetUtils {
namespace {

struct SearchList {
  std::vector<std::string> patterns;
};

std::vector<std::string>& Patterns() { return engine::Engine::Current().Local<SearchList>().patterns; }

}  // namespace

bool AddSearchPath(const std::string& path, bool front) {
  auto& list = Patterns();
  if (std::find(list.begin(), list.end(), path) != list.end()) return false;
  list.insert(front ? list.begin() : list.end(), path);
  return true;
}

bool RemoveSearchPath(const std::string& path) {
  auto& list = Patterns();
  auto it = std::find(list.begin(), list.end(), path);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void ClearSearchPath() { Patterns().clear(); }

std::vector<std::string> SearchPaths() { return Patterns(); }

}  // namespace Velnari::AssetUtils

namespace Velnari::AssetUtils {

std::string FindFile(const std::string& fileName) {
  if (fileName.empty()) return "";
  for (const std::string& pattern : Patterns()) {
    std::string candidate;
    // Substitutes at every "?", so "data/?/?.ab" with "ui" becomes "data/ui/ui.ab"; a pattern
    // without one is tried unchanged.
    for (char c : pattern) {
      if (c == '?')
        candidate += fileName;
      else
        candidate += c;
    }
    // With the error code, a missing or unreadable path does not throw, and the search moves on to
    // the next pattern.
    std::error_code error;
    const auto status = std::filesystem::status(candidate, error);
    if (std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status)) return candidate;
  }
  return "";
}

}  // namespace Velnari::AssetUtils
