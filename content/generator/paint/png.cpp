/*
 * Converts between Image and PNG bytes through the engine's codec, top row first both ways, and
 * rethrows the codec's error as std::runtime_error with the function's name in front.
 */
#include "paint/png.h"

#include <stdexcept>
#include <string>

#include "engine/media/png_codec.h"

namespace kit {

std::vector<std::uint8_t> EncodePng(const Image& image) {
  try {
    return engine::png::Encode(image.width, image.height, image.rgba.data(), engine::png::Rows::kTopFirst);
  } catch (const engine::png::Error& e) {
    throw std::runtime_error("EncodePng: " + std::string(e.what()));
  }
}

Image DecodePng(const std::vector<std::uint8_t>& bytes) {
  try {
    engine::png::Pixels pixels = engine::png::Decode(bytes, engine::png::Rows::kTopFirst);
    // Only size and pixels are set, so a caller wanting a name must assign it.
    Image image;
    image.width = pixels.width;
    image.height = pixels.height;
    image.rgba = std::move(pixels.rgba);
    return image;
  } catch (const engine::png::Error& e) {
    throw std::runtime_error("DecodePng: " + std::string(e.what()));
  }
}

}  // namespace kit
