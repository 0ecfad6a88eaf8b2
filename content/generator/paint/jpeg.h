#pragma once

#include <cstdint>
#include <vector>

#include "model/item.h"

namespace kit {

/// JPEG bytes of an image (its alpha dropped), at `quality` (1 to 100); the
/// same image always gives the same bytes.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 90);

}  // namespace kit
