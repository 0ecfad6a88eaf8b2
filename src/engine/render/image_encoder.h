#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/media/png_codec.h"

namespace engine {

class Texture;

/// An image could not be encoded; the text says why.
class EncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using PngSpeed = png::Speed;

constexpr int kDefaultJpgQuality = 75;

/// PNG with alpha, 8 bits a channel, of `width` x `height` RGBA pixels given
/// bottom row first (the engine's order); the file stores the top row first.
std::vector<std::uint8_t> EncodePNG(int width, int height, const std::uint8_t* rgba, PngSpeed speed = PngSpeed::kSmall);
/// JPG (no alpha) of the same kind of pixels; `quality` from 1 to 100.
std::vector<std::uint8_t> EncodeJPG(int width, int height, const std::uint8_t* rgba, int quality = kDefaultJpgQuality);

/// The same for a texture's pixels; throws EncodeError for a texture that
/// lives on the GPU only.
std::vector<std::uint8_t> EncodePNG(const Texture& texture, PngSpeed speed = PngSpeed::kSmall);
std::vector<std::uint8_t> EncodeJPG(const Texture& texture, int quality = kDefaultJpgQuality);

}  // namespace engine
