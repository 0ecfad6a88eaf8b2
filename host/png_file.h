#pragma once

#include <cstdint>
#include <filesystem>

namespace velnari_host {

/// Writes an RGBA picture, 4 bytes a pixel and top row first, as an 8-bit
/// PNG. The file is written under a temporary name and renamed, so a reader
/// never sees half of it. Throws std::runtime_error when it cannot.
void WritePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba);

}  // namespace velnari_host
