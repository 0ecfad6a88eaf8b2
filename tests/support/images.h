#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velnari_test {

/// An RGBA picture, 4 bytes a pixel, top row first (as files and the host
/// see it).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
  /// Turns engine pixels (bottom row first) into an Image.
  static Image FromBottomUp(int width, int height, const std::vector<std::uint8_t>& pixels);
};

/// Decoded with libpng and TurboJPEG themselves; throw std::runtime_error.
Image DecodePng(const std::vector<std::uint8_t>& bytes);
Image DecodeJpg(const std::vector<std::uint8_t>& bytes);
Image ReadPng(const std::filesystem::path& file);
void WritePng(const std::filesystem::path& file, const Image& image);

/// The box around the pixels that differ from `background` by more than
/// `tolerance` in any channel: x0, y0, x1, y1 (inclusive, top row 0), or
/// x0 > x1 when there are none.
struct Box {
  int x0 = 1, y0 = 1, x1 = 0, y1 = 0;
  bool empty() const { return x0 > x1; }
  double cx() const { return (x0 + x1) / 2.0; }
  double cy() const { return (y0 + y1) / 2.0; }
};
Box Covered(const Image& image, const std::uint8_t background[4], int tolerance = 8);
/// `box` grown by `margin` on every side, kept on a picture of `width` x `height`.
Box Grown(const Box& box, int margin, int width, int height);
/// The pixels of `box` (inclusive); an empty box gives an empty picture.
Image Crop(const Image& image, const Box& box);

}  // namespace velnari_test
