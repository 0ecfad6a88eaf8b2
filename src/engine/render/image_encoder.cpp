#include "engine/render/image_encoder.h"

#include <csetjmp>

#include <png.h>
#include <turbojpeg.h>

#include <fmt/format.h>

#include "engine/assets/texture.h"

namespace engine {
namespace {

constexpr int kFastCompressionLevel = 1;

void CheckSize(int width, int height, const std::uint8_t* rgba) {
  if (width < 1 || height < 1 || !rgba) throw EncodeError(fmt::format("no image to encode ({} x {})", width, height));
}

const Texture& WithPixels(const Texture& texture) {
  const std::size_t needed = std::size_t(texture.width()) * std::size_t(texture.height()) * 4;
  if (texture.pixels().size() != needed || needed == 0)
    throw EncodeError(fmt::format("the texture \"{}\" has no pixels in memory", texture.name()));
  return texture;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}


}  // namespace

std::vector<std::uint8_t> EncodePNG(int width, int height, const std::uint8_t* rgba, PngSpeed speed) {
  CheckSize(width, height, rgba);
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw EncodeError("PNG: out of memory");
  }
  // libpng reports failures by jumping back here; nothing below owns memory
  // that the jump would skip.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw EncodeError("PNG: the encoder failed");
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (speed == PngSpeed::kFast) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, kFastCompressionLevel);
  }
  png_write_info(png, info);
  const std::size_t stride = std::size_t(width) * 4;
  for (int row = height - 1; row >= 0; --row)  // the file runs from the top row
    png_write_row(png, const_cast<png_bytep>(rgba + std::size_t(row) * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> EncodeJPG(int width, int height, const std::uint8_t* rgba, int quality) {
  CheckSize(width, height, rgba);
  if (quality < 1 || quality > 100) throw EncodeError(fmt::format("JPG quality {} is outside 1 to 100", quality));
  tjhandle handle = tjInitCompress();
  if (!handle) throw EncodeError("JPG: cannot start the encoder");
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // TJFLAG_BOTTOMUP: our rows run from the bottom; the file's from the top.
  const int failed = tjCompress2(handle, rgba, width, width * 4, height, TJPF_RGBA, &jpeg, &size, TJSAMP_420,
                                 quality, TJFLAG_BOTTOMUP | TJFLAG_FASTDCT);
  std::string reason = failed ? tjGetErrorStr2(handle) : "";
  tjDestroy(handle);
  if (failed) {
    tjFree(jpeg);
    throw EncodeError(fmt::format("JPG: {}", reason));
  }
  std::vector<std::uint8_t> out(jpeg, jpeg + size);
  tjFree(jpeg);
  return out;
}

std::vector<std::uint8_t> EncodePNG(const Texture& texture, PngSpeed speed) {
  WithPixels(texture);
  return EncodePNG(texture.width(), texture.height(), texture.pixels().data(), speed);
}

std::vector<std::uint8_t> EncodeJPG(const Texture& texture, int quality) {
  WithPixels(texture);
  return EncodeJPG(texture.width(), texture.height(), texture.pixels().data(), quality);
}

}  // namespace engine
