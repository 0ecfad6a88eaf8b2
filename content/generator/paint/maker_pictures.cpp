/*
 * Paints three separate pictures with cairo, each on its own canvas and layered from back to
 * front, so the order of the fills decides what shows. The card also returns a slicing border
 * worked out from its shadow and corner sizes, while the watermark's parts are placed from its
 * height.
 */
#include "paint/maker_pictures.h"

#include <cmath>

#include <cairo.h>

#include "paint/canvas.h"

namespace kit {
namespace {

constexpr double kPi = M_PI;
// The wash: small, as it is stretched smoothly over a whole layout.
constexpr int kWashWidth = 180, kWashHeight = 320;
constexpr glm::vec4 kPeach{1.0f, 0.88f, 0.80f, 1};
constexpr glm::vec4 kLavender{0.86f, 0.84f, 0.98f, 1};
// The card: its corner radius plus the shadow's spread is the slicing border.
constexpr int kCardSize = 128;
constexpr double kCardRadius = 28, kShadowSpread = 14;
constexpr int kWatermarkWidth = 240, kWatermarkHeight = 72;

// Four points joined by curves whose two control points coincide near the centre, at 0.12 of the
// radius, which pulls the sides inwards. It fills with the current source, so set the colour
// first.
void Sparkle(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx, cy - r);
  cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

Image PaintMakerBackground() {
  Canvas c(kWashWidth, kWashHeight);
  cairo_t* cr = c.cr();
  cairo_pattern_t* wash = cairo_pattern_create_linear(0, 0, 0, kWashHeight);
  cairo_pattern_add_color_stop_rgba(wash, 0, kPeach.r, kPeach.g, kPeach.b, 1);
  cairo_pattern_add_color_stop_rgba(wash, 1, kLavender.r, kLavender.g, kLavender.b, 1);
  cairo_set_source(cr, wash);
  cairo_paint(cr);
  // The context holds its own reference to the pattern, so this drops just the one from its
  // creation.
  cairo_pattern_destroy(wash);
  c.SoftSpot(40, 50, 60, 60, {1, 1, 1, 0.45f});
  c.SoftSpot(150, 210, 70, 70, {1, 1, 1, 0.35f});
  c.SoftSpot(60, 290, 50, 50, {1, 0.95f, 0.9f, 0.4f});
  return c.ToImage("maker_background", false);
}

SpritePicture PaintMakerCard() {
  Canvas c(kCardSize, kCardSize);
  cairo_t* cr = c.cr();
  // The shadow: rounded rectangles growing outwards, each fainter.
  const double inner = kShadowSpread, size = kCardSize - 2 * kShadowSpread;
  // The layers overlap, so the shadow builds up towards the card. The largest (k = 14) has alpha
  // 0.005 and the smallest (k = 1) about 0.033.
  for (int k = static_cast<int>(kShadowSpread); k >= 1; --k) {
    const double fade = 1.0 - k / kShadowSpread;
    cairo_set_source_rgba(cr, 0.35, 0.25, 0.45, 0.03 * fade + 0.005);
    // The top is lowered by 3 and the height cut by 3, so the bottom stays put: at k = 14 the
    // layer spans rows 3 to 128, within the canvas.
    RoundedRect(cr, inner - k, inner - k + 3, size + 2 * k, size + 2 * k - 3, kCardRadius + k);
    cairo_fill(cr);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  RoundedRect(cr, inner, inner, size, size, kCardRadius);
  cairo_fill(cr);
  // 14 + 28 = 42 on each side, which leaves 128 - 84 = 44 pixels to stretch.
  const int border = static_cast<int>(kShadowSpread + kCardRadius);
  return {c.ToImage("maker_card", false), glm::ivec4(border)};
}

Image PaintMakerWatermark() {
  Canvas c(kWatermarkWidth, kWatermarkHeight);
  cairo_t* cr = c.cr();
  const double h = kWatermarkHeight, r = h / 2;
  cairo_set_source_rgba(cr, 1, 1, 1, 0.78);
  RoundedRect(cr, 0, 0, kWatermarkWidth, h, r);
  cairo_fill(cr);
  // A faint rim, so the pill still reads over the white card.
  cairo_set_source_rgba(cr, 0.45, 0.30, 0.60, 0.28);
  cairo_set_line_width(cr, 2);
  // Inset by half the line's width, so the whole rim stays on the canvas.
  RoundedRect(cr, 1, 1, kWatermarkWidth - 2, h - 2, r - 1);
  cairo_stroke(cr);
  // A round face: hair, skin, eyes and a smile.
  const double fx = r, fy = r + 2, face = r * 0.62;
  cairo_set_source_rgba(cr, 0.45, 0.30, 0.60, 1);
  // The upper half of a larger disc; the skin drawn next covers all but a band of hair, about 7
  // pixels deep at the top.
  cairo_arc(cr, fx, fy - 3, face + 4, kPi, 2 * kPi);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1.0, 0.84, 0.72, 1);
  cairo_arc(cr, fx, fy, face, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.20, 0.15, 0.25, 1);
  for (double side : {-1.0, 1.0}) {
    cairo_arc(cr, fx + side * face * 0.38, fy - face * 0.08, face * 0.12, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, fx, fy + face * 0.12, face * 0.42, kPi * 0.2, kPi * 0.8);
  cairo_stroke(cr);
  // Three rounded bars for the name beside it, and a sparkle.
  cairo_set_source_rgba(cr, 0.45, 0.30, 0.60, 0.9);
  // The bars start at 80 and the longer ends at 190, short of the sparkle, which spans 196 to 224.
  const double bx = h + 8;
  RoundedRect(cr, bx, r - 15, 110, 12, 6);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.45, 0.30, 0.60, 0.55);
  RoundedRect(cr, bx, r + 5, 76, 10, 5);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1.0, 0.62, 0.35, 1);
  Sparkle(cr, kWatermarkWidth - 30, r, 14);
  return c.ToImage("maker_watermark", false);
}

}  // namespace kit
