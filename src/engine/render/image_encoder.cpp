/*
 * Turns RGBA pixels, stored bottom row first, into PNG or JPG bytes. The texture overloads check
 * that the pixels are in memory and pass them to the raw-pixel overloads, which check the size,
 * call the codec and report its failures as EncodeError.
 */
#include "engine/render/image_encoder.h"

#include <turbojpeg.h>

#include <fmt/format.h>

#include "engine/assets/texture.h"

namespace engine {
namespace {

void CheckSize(int width, int height, const std::uint8_t* rgba) {
  if (width < 1 || height < 1 || !rgba) throw EncodeError(fmt::format("no image to encode ({} x {})", width, height));
}

// A 640 x 480 texture must hold 640 * 480 * 4 = 1228800 bytes; the encoders read that many without
// checking again.
const Texture& WithPixels(const Texture& texture) {
  const std::size_t needed = std::size_t(texture.width()) * std::size_t(texture.height()) * 4;
  if (texture.pixels().size() != needed || needed == 0)
    throw EncodeError(fmt::format("the texture \"{}\" has no pixels in memory", texture.name()));
  return texture;
}

}  // namespace

std::vector<std::uint8_t> EncodePNG(int width, int height, const std::uint8_t* rgba, PngSpeed speed) {
  CheckSize(width, height, rgba);
  try {
    return png::Encode(width, height, rgba, png::Rows::kBottomFirst, speed);
  } catch (const png::Error& e) {
    throw EncodeError(fmt::format("PNG: {}", e.what()));
  }
}

std::vector<std::uint8_t> EncodeJPG(int width, int height, const std::uint8_t* rgba, int quality) {
  CheckSize(width, height, rgba);
  if (quality < 1 || quality > 100) throw EncodeError(fmt::format("JPG quality {} is outside 1 to 100", quality));
  tjhandle handle = tjInitCompress();
  if (!handle) throw EncodeError("JPG: cannot start the encoder");
  // Left null so that TurboJPEG allocates the output, which is why tjFree has to release it.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // TJFLAG_BOTTOMUP: our rows run from the bottom; the file's from the top.
  const int failed = tjCompress2(handle, rgba, width, width * 4, height, TJPF_RGBA, &jpeg, &size, TJSAMP_420,
                                 quality, TJFLAG_BOTTOMUP | TJFLAG_FASTDCT);
  // Copied before tjDestroy, because the message belongs to the handle.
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
