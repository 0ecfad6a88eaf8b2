#include "paint/png.h"

#include <cstring>
#include <stdexcept>

#include <png.h>

namespace kit {

std::vector<std::uint8_t> EncodePng(const Image& image) {
  png_image p;
  std::memset(&p, 0, sizeof p);
  p.version = PNG_IMAGE_VERSION;
  p.width = static_cast<png_uint_32>(image.width);
  p.height = static_cast<png_uint_32>(image.height);
  p.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(p, size, 0, image.rgba.data(), 0, nullptr))
    throw std::runtime_error("EncodePng: " + std::string(p.message));
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&p, out.data(), &size, 0, image.rgba.data(), 0, nullptr))
    throw std::runtime_error("EncodePng: " + std::string(p.message));
  out.resize(size);
  return out;
}

Image DecodePng(const std::vector<std::uint8_t>& bytes) {
  png_image p;
  std::memset(&p, 0, sizeof p);
  p.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&p, bytes.data(), bytes.size()))
    throw std::runtime_error("DecodePng: " + std::string(p.message));
  p.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(p.width);
  image.height = static_cast<int>(p.height);
  image.rgba.resize(PNG_IMAGE_SIZE(p));
  if (!png_image_finish_read(&p, nullptr, image.rgba.data(), 0, nullptr))
    throw std::runtime_error("DecodePng: " + std::string(p.message));
  return image;
}

}  // namespace kit
