#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The largest file the loaders read whole: a bundle or an image.
inline constexpr std::uint64_t kMaxFileBytes = 512ull * 1024 * 1024;

/// The whole of `file`. Throws BundleError naming the file when it cannot
/// be read or is larger than `kMaxFileBytes`. Any thread may call it.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file);

/// How errors name a file: its name without the folders.
std::string SourceName(const std::filesystem::path& file);

}  // namespace engine
