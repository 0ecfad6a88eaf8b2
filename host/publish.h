#pragma once

#include <filesystem>
#include <vector>

namespace velnari_host {

/// Copies each of `files` (paths below the results folder `out`) to the
/// same path below `into`, creating folders as needed. Each copy is written
/// under a temporary name and renamed, so a reader sees the old file or the
/// new one. Throws std::runtime_error naming a file that is missing or that
/// cannot be copied; the files before it are published already.
void Publish(const std::vector<std::filesystem::path>& files, const std::filesystem::path& out,
             const std::filesystem::path& into);

}  // namespace velnari_host
