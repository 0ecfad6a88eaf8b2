/*
 * Rasterises laid-out glyph quads on the CPU, so a layout can be looked at as a picture or
 * compared with one the GPU drew. BlitText fills the picture with the background, then blends ink
 * over it quad by quad, with AlphaAt giving the coverage from the quad's atlas page. The layout's
 * y grows upwards while the picture stores its top row first, so rows are flipped on writing.
 */
#include "engine/text/glyph_blit.h"

#include <algorithm>
#include <cmath>

namespace velnari_test {
namespace {

/// The alpha of `texture` at texture coordinates (u, v), bilinearly, with
/// clamped edges as the atlas's pages are sampled.
float AlphaAt(const engine::Texture& texture, float u, float v) {
  const int w = texture.width(), h = texture.height();
  // Texel centres lie at halves: with w = 64, u = 0.5 / 64 gives x = 0 and reads texel 0
  // unblended.
  const float x = u * w - 0.5f, y = v * h - 0.5f;
  // Floor, not truncation: x = -0.5 must give x0 = -1 and fx = 0.5, since truncating would make fx
  // negative.
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const auto texel = [&](int tx, int ty) {
    tx = std::clamp(tx, 0, w - 1);
    ty = std::clamp(ty, 0, h - 1);
    return texture.pixels()[(std::size_t(ty) * w + tx) * 4 + 3] / 255.0f;
  };
  return (texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx) * (1 - fy) +
         (texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx) * fy;
}

}  // namespace

Image BlitText(const engine::TextLayout& layout, const engine::GlyphAtlas& atlas, int width, int height, Rgba ink,
               Rgba background) {
  Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = background.r;
    image.rgba[i + 1] = background.g;
    image.rgba[i + 2] = background.b;
    image.rgba[i + 3] = background.a;
  }
  for (const engine::GlyphQuad& quad : layout.quads) {
    const engine::Texture& page = *atlas.page(quad.page);
    // The end is exclusive, so quads that share an edge do not both paint a pixel: from 2.5 to 4.5
    // covers pixels 2 and 3.
    const int x0 = std::max(0, int(std::ceil(quad.min.x - 0.5f))), x1 = std::min(width, int(std::ceil(quad.max.x - 0.5f)));
    const int y0 = std::max(0, int(std::ceil(quad.min.y - 0.5f))), y1 = std::min(height, int(std::ceil(quad.max.y - 0.5f)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const float s = (x + 0.5f - quad.min.x) / (quad.max.x - quad.min.x);
        const float t = (y + 0.5f - quad.min.y) / (quad.max.y - quad.min.y);
        const float alpha = AlphaAt(page, quad.uv.x + s * (quad.uv.z - quad.uv.x), quad.uv.y + t * (quad.uv.w - quad.uv.y)) *
                            (ink.a / 255.0f);
        std::uint8_t* p = &image.rgba[(std::size_t(height - 1 - y) * width + x) * 4];
        const std::uint8_t colour[3] = {ink.r, ink.g, ink.b};
        for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::lround(p[c] + (colour[c] - p[c]) * alpha));
        p[3] = std::uint8_t(std::lround(p[3] + (255 - p[3]) * alpha));
      }
  }
  return image;
}

}  // namespace velnari_test
