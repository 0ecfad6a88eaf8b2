/*
 * Turns RGBA pixels into PNG bytes and back through libpng, entirely in memory. Encode drives the
 * row-by-row writer, whose output AppendBytes gathers into a vector, while Decode uses the
 * simplified png_image interface with ImageGuard to release it. Row order is handled without a
 * second copy of the pixels: by the row index when writing, by the sign of the stride when
 * reading. libpng's failures, a long jump in one and a zero return in the other, both become
 * Error.
 */
#include "engine/media/png_codec.h"

#include <csetjmp>
#include <cstring>
#include <string>

#include <png.h>

namespace engine::png {
namespace {

constexpr int kChannels = 4;
constexpr int kFastCompressionLevel = 1;
constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Called by libpng for each piece of output; the I/O pointer is the vector handed to
// png_set_write_fn.
void AppendBytes(png_structp writer, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
  out->insert(out->end(), data, data + length);
}

/// Frees a simple-API reader on every way out; harmless once it is done.
struct ImageGuard {
  png_image& image;
  ~ImageGuard() { png_image_free(&image); }
};

}  // namespace

std::vector<std::uint8_t> Encode(int width, int height, const std::uint8_t* rgba, Rows rows, Speed speed) {
  if (width < 1 || height < 1 || !rgba)
    throw Error("no picture to encode (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  std::vector<std::uint8_t> out;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // A null writer leaves `info` null too, so one test covers both allocations.
  png_infop info = writer ? png_create_info_struct(writer) : nullptr;
  if (!info) {
    png_destroy_write_struct(&writer, nullptr);
    throw Error("out of memory");
  }
  // libpng reports failures by jumping back here; nothing below owns memory
  // that the jump would skip (`out` lives outside it).
  if (setjmp(png_jmpbuf(writer))) {
    png_destroy_write_struct(&writer, &info);
    throw Error("the encoder failed");
  }
  png_set_write_fn(writer, &out, AppendBytes, nullptr);
  png_set_IHDR(writer, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (speed == Speed::kFast) {
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(writer, kFastCompressionLevel);
  }
  png_write_info(writer, info);
  const std::size_t stride = std::size_t(width) * kChannels;
  for (int i = 0; i < height; ++i) {  // the file runs from the top row
    // With 3 rows stored bottom first, i = 0 reads row 2, the last in memory.
    const int row = rows == Rows::kTopFirst ? i : height - 1 - i;
    png_write_row(writer, const_cast<png_bytep>(rgba + std::size_t(row) * stride));
  }
  png_write_end(writer, nullptr);
  png_destroy_write_struct(&writer, &info);
  return out;
}

Pixels Decode(std::span<const std::uint8_t> bytes, Rows rows, const SizeCheck& check) {
  png_image image;
  // Zeroing leaves the reader's internal pointer null, so the guard may run even if the header
  // cannot be read.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ImageGuard guard{image};
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) throw Error(image.message);
  // Runs before the pixel buffer is allocated, so a refused size costs no memory for it.
  if (check) check(image.width, image.height);
  // Must precede PNG_IMAGE_SIZE, which depends on the format: 3 x 2 pixels give 24 bytes, with a
  // stride of 12.
  image.format = PNG_FORMAT_RGBA;
  Pixels pixels{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  const auto stride = static_cast<png_int_32>(image.width * kChannels);
  pixels.rgba.resize(PNG_IMAGE_SIZE(image));
  // A negative stride makes libpng write the last row first.
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), rows == Rows::kTopFirst ? stride : -stride, nullptr))
    throw Error(image.message);
  return pixels;
}

bool IsPng(std::span<const std::uint8_t> bytes) {
  // The length test comes first, so shorter input is never read past its end.
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

}  // namespace engine::png
