#pragma once

// The one PNG reader and writer of the project: the engine, the desktop host,
// the tests and the kit generator all encode and decode through it. It holds
// no state and knows nothing of the engine, so any thread may call it.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace engine::png {

/// A picture could not be encoded or decoded; the text says why.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The order of the rows in memory. Files, the host and the tests keep the
/// top row first; the engine's textures and screen keep the bottom row first.
enum class Rows { kTopFirst, kBottomFirst };

enum class Speed {
  kSmall,  // adaptive filters, default compression
  kFast,   // one cheap filter and light compression: for capture frames
};

/// RGBA pixels, 4 bytes a pixel, rows in the order they were asked for.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// An 8-bit RGBA PNG of `width` x `height` pixels, 4 bytes each. Throws
/// Error for an empty picture or when libpng fails.
std::vector<std::uint8_t> Encode(int width, int height, const std::uint8_t* rgba, Rows rows,
                                 Speed speed = Speed::kSmall);

/// Sees a picture's size, read from its header before any pixel is decoded,
/// and throws to refuse it.
using SizeCheck = std::function<void(std::uint32_t width, std::uint32_t height)>;

/// Decodes a PNG of any colour type and depth into 8-bit RGBA. Throws Error
/// with libpng's reason, or what `check` throws.
Pixels Decode(std::span<const std::uint8_t> bytes, Rows rows, const SizeCheck& check = {});

/// True when the bytes begin with the PNG signature.
bool IsPng(std::span<const std::uint8_t> bytes);

}  // namespace engine::png
