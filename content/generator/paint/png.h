#pragma once

#include <cstdint>
#include <vector>

#include "model/item.h"

namespace kit {

/// PNG bytes of an image: RGBA, 8 bits, no time stamp or text, so the same
/// image always gives the same bytes.
std::vector<std::uint8_t> EncodePng(const Image& image);
/// Reads PNG bytes into an RGBA image; throws on a broken file.
Image DecodePng(const std::vector<std::uint8_t>& bytes);

}  // namespace kit
