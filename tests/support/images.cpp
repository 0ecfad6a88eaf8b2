#include "support/images.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velnari_test {

Image Image::FromBottomUp(int width, int height, const std::vector<std::uint8_t>& pixels) {
  Image image{width, height, std::vector<std::uint8_t>(pixels.size())};
  const std::size_t stride = std::size_t(width) * 4;
  for (int row = 0; row < height; ++row)
    std::memcpy(&image.rgba[std::size_t(row) * stride], &pixels[std::size_t(height - 1 - row) * stride], stride);
  return image;
}

Image DecodePng(const std::vector<std::uint8_t>& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    throw std::runtime_error(std::string("not a PNG: ") + png.message);
  png.format = PNG_FORMAT_RGBA;
  Image image{int(png.width), int(png.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("bad PNG: ") + png.message);
  return image;
}

Image DecodeJpg(const std::vector<std::uint8_t>& bytes) {
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  auto* data = const_cast<unsigned char*>(bytes.data());
  if (tjDecompressHeader3(handle, data, bytes.size(), &width, &height, &subsampling, &colourspace) != 0) {
    tjDestroy(handle);
    throw std::runtime_error("not a JPG");
  }
  Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  const int failed = tjDecompress2(handle, data, bytes.size(), image.rgba.data(), width, 0, height, TJPF_RGBA, 0);
  tjDestroy(handle);
  if (failed) throw std::runtime_error("bad JPG");
  return image;
}

Image ReadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return DecodePng(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

void WritePng(const std::filesystem::path& file, const Image& image) {
  std::filesystem::create_directories(file.parent_path());
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, file.c_str(), 0, image.rgba.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + file.string());
}

Box Covered(const Image& image, const std::uint8_t background[4], int tolerance) {
  Box box{image.width, image.height, -1, -1};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      bool differs = false;
      for (int c = 0; c < 4; ++c) differs = differs || std::abs(int(p[c]) - int(background[c])) > tolerance;
      if (!differs) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  return box;
}

}  // namespace velnari_test
