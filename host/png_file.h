#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace velnari_host {

/// Writes an RGBA picture, 4 bytes a pixel and top row first, as an 8-bit
/// PNG. The file is written under a temporary name and renamed, so a reader
/// never sees half of it. Throws std::runtime_error when it cannot.
void WritePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba);

/// An RGBA picture, 4 bytes a pixel, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

/// The longest side of a picture the host reads or makes.
inline constexpr int kMaxPictureSide = 1 << 15;

/// Reads a PNG of any colour type and depth as 8-bit RGBA. Throws
/// std::runtime_error naming the file when it cannot, or when a side is
/// over `kMaxPictureSide`.
Picture ReadPng(const std::filesystem::path& file);

}  // namespace velnari_host
