#pragma once

#include <cstdint>

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "support/images.h"

namespace velnari_test {

struct Rgba {
  std::uint8_t r, g, b, a;
};

/// Draws a layout's quads, as the interface's blended shader would, onto a
/// `width` x `height` picture of `background`: the layout's space in pixels,
/// (0, 0) at the picture's bottom left. Each pixel whose centre lies inside
/// a quad samples its atlas page bilinearly there and mixes in `ink` by the
/// coverage.
Image BlitText(const engine::TextLayout& layout, const engine::GlyphAtlas& atlas, int width, int height, Rgba ink,
               Rgba background);

}  // namespace velnari_test
