/*
 * Paints through a Cairo surface and context that the canvas owns, then copies the pixels out as
 * an image. Cairo stores colours multiplied by their alpha in rows that may be padded, so ToImage
 * steps by the stride and divides the alpha out. Fill and SoftSpot put the context's settings back
 * when done, while SetColor leaves its colour set for later drawing.
 */
#include "paint/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>

namespace kit {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Image Canvas::ToImage(const std::string& name, bool repeat) const {
  cairo_surface_flush(surface_);
  Image image;
  image.name = name;
  image.width = width_;
  image.height = height_;
  image.repeat = repeat;
  image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      std::uint32_t px;
      std::memcpy(&px, data + y * stride + x * 4, 4);
      const unsigned a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
      // Divides rounding to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. Clear
      // pixels become black rather than divide by zero.
      auto un = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
      std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
      out[0] = static_cast<std::uint8_t>(un(r));
      out[1] = static_cast<std::uint8_t>(un(g));
      out[2] = static_cast<std::uint8_t>(un(b));
      out[3] = static_cast<std::uint8_t>(a);
    }
  return image;
}

void Canvas::SetColor(const glm::vec4& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void Canvas::Fill(const glm::vec4& c) {
  cairo_save(cr_);
  // Replaces what is there, alpha included, where the default operator would blend a translucent
  // colour over it.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  SetColor(c);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

// Draws a unit circle under a scaled matrix, so rx and ry must not be 0. Start it with no path
// pending: cairo_save does not set the path aside, and the fill would take it in.
void Canvas::SoftSpot(float x, float y, float rx, float ry, const glm::vec4& c) {
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, c.a * 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr_, p);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
  cairo_restore(cr_);
}

float Hash01(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // A float holds 24 bits exactly, so the largest result stays below 1; all 32 bits could round up
  // to it.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps the first arc from being joined by a line to an earlier point. r should be at most half
  // the shorter side, or the corners overlap.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace kit
