#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Replaces the file at `path` with `bytes` so that a crash or a failure at
/// any point leaves either the old file whole or the new one: the bytes go
/// to a fresh file beside it, are flushed to the disk, and the fresh file
/// is renamed over the old one; the folder is flushed last. The folder must
/// exist. On failure the fresh file is removed, the old one is untouched,
/// `error` (when given) says which step failed and why, and the result is
/// false. Any thread; two writers of one path leave one of the two files.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace engine
