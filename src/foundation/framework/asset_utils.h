#pragma once

#include <string>
#include <vector>

namespace Velnari::AssetUtils {

/// The ordered search patterns that turn a bundle name into a file path;
/// each holds "?" where the name goes. The list belongs to the running
/// engine and starts empty.

/// False when the pattern is already listed; otherwise adds it first
/// (`front`) or last.
bool AddSearchPath(const std::string& path, bool front = false);
/// False when the pattern was not listed.
bool RemoveSearchPath(const std::string& path);
void ClearSearchPath();
/// A copy of the list.
std::vector<std::string> SearchPaths();
/// The first pattern, in list order, that names an existing file or, failing
/// that, an existing folder once each "?" is replaced by `fileName`; "" when
/// none does or the name is empty.
std::string FindFile(const std::string& fileName);

}  // namespace Velnari::AssetUtils
