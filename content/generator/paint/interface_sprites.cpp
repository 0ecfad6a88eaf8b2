/*
 * Builds a list of white pictures, each drawn by a small cairo lambda passed to PaintWhite, which
 * supplies the canvas and pen and turns the result into an Image. Every picture gets its own
 * canvas, so a fill rule, line width or operator set in one lambda does not reach the next. Star
 * adds an open path for its caller to fill, while NoteHead fills its own shape.
 */
#include "paint/interface_sprites.h"

#include <cmath>
#include <functional>
#include <string>

#include <cairo.h>

#include "paint/canvas.h"

namespace kit {
namespace {

constexpr double kPi = M_PI;
constexpr int kIcon = 128;

// Ten points 36 degrees apart, outer and inner radius in turn, starting straight up because y
// grows downwards. The path is left unfilled for the caller.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner) {
  for (int k = 0; k < 10; ++k) {
    const double a = -kPi / 2 + k * kPi / 5, r = k % 2 == 0 ? outer : inner;
    if (k == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

/// A filled note head: a tilted ellipse centred at (x, y).
void NoteHead(cairo_t* cr, double x, double y) {
  // Cairo stores path points already transformed, so the ellipse keeps its tilt and stretch after
  // the restore, and later shapes are drawn unscaled.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.4);
  cairo_scale(cr, 20, 15);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_fill(cr);
}

}  // namespace

SpritePicture PaintWhite(const std::string& name, int size, const std::function<void(cairo_t*)>& draw,
                         glm::ivec4 border) {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  draw(cr);
  Image image = c.ToImage(name, false);
  // Only alpha survives from the drawing: the colour is overwritten even in clear pixels, so a
  // lambda can shape a picture by coverage but not by colour.
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
  return {std::move(image), border};
}

std::vector<SpritePicture> PaintInterfaceSprites() {
  std::vector<SpritePicture> out;
  // Panels: the corners' radius is the border, so slicing keeps them round.
  out.push_back(PaintWhite("panel", 64, [](cairo_t* cr) {
    // The border of 26 covers the radius of 24 and leaves 64 - 52 = 12 pixels in the middle to
    // stretch.
    RoundedRect(cr, 0, 0, 64, 64, 24);
    cairo_fill(cr);
  }, {26, 26, 26, 26}));
  out.push_back(PaintWhite("pill", 64, [](cairo_t* cr) {
    // A radius of half the side makes a circle; borders of 31 leave two pixels to stretch.
    RoundedRect(cr, 0, 0, 64, 64, 32);
    cairo_fill(cr);
  }, {31, 31, 31, 31}));
  out.push_back(PaintWhite("box", 64, [](cairo_t* cr) {
    // The stroke straddles its path, so a width of 6 on edges at 4 and 60 covers 1 to 63 and is
    // not cut off.
    RoundedRect(cr, 4, 4, 56, 56, 14);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  }));
  out.push_back(PaintWhite("check", 64, [](cairo_t* cr) {
    cairo_move_to(cr, 15, 33);
    cairo_line_to(cr, 27, 45);
    cairo_line_to(cr, 49, 20);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }));
  out.push_back(PaintWhite("ring", kIcon, [](cairo_t* cr) {
    // The gap is centred at the top, one radian wide before the round caps narrow it.
    cairo_arc(cr, 64, 64, 52, -kPi / 2 + 0.5, -kPi / 2 + 2 * kPi - 0.5);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
  }));
  out.push_back(PaintWhite("dot", 64, [](cairo_t* cr) {
    cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
    cairo_fill(cr);
  }));

  // Icons on a 128-pixel square, drawn inside a margin of 12.
  out.push_back(PaintWhite("icon_star", kIcon, [](cairo_t* cr) {
    // Centred 4 below the middle, as a star reaches less far down than up: it spans about 12 to
    // 113.
    Star(cr, 64, 68, 56, 23);
    cairo_fill(cr);
  }));
  out.push_back(PaintWhite("icon_heart", kIcon, [](cairo_t* cr) {
    cairo_move_to(cr, 64, 114);
    cairo_curve_to(cr, 20, 84, 8, 58, 14, 40);
    cairo_curve_to(cr, 22, 16, 54, 12, 64, 38);
    cairo_curve_to(cr, 74, 12, 106, 16, 114, 40);
    cairo_curve_to(cr, 120, 58, 108, 84, 64, 114);
    cairo_close_path(cr);
    cairo_fill(cr);
  }));
  out.push_back(PaintWhite("icon_camera", kIcon, [](cairo_t* cr) {
    // Even-odd counting draws the lens: inside the body the larger circle makes two layers, which
    // is clear, and the smaller makes three, which is filled again.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundedRect(cr, 12, 36, 104, 72, 14);
    RoundedRect(cr, 42, 22, 44, 22, 6);
    cairo_arc(cr, 64, 72, 24, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 64, 72, 14, 0, 2 * kPi);
    cairo_fill(cr);
  }));
  out.push_back(PaintWhite("icon_music", kIcon, [](cairo_t* cr) {
    NoteHead(cr, 38, 96);
    NoteHead(cr, 92, 84);
    cairo_rectangle(cr, 50, 24, 9, 72);
    cairo_rectangle(cr, 104, 12, 9, 72);
    cairo_fill(cr);
    cairo_move_to(cr, 50, 24);
    cairo_line_to(cr, 113, 12);
    cairo_line_to(cr, 113, 30);
    cairo_line_to(cr, 50, 42);
    cairo_close_path(cr);
    cairo_fill(cr);
  }));
  out.push_back(PaintWhite("icon_gift", kIcon, [](cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundedRect(cr, 14, 44, 100, 24, 5);
    RoundedRect(cr, 22, 68, 84, 48, 5);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    // CLEAR erases what it fills; under OVER a clear source would change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 58, 44, 12, 72);
    cairo_rectangle(cr, 14, 66, 100, 4);
    cairo_fill(cr);
    // Both operator and source must be put back, or the bow would erase or draw nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, 62, 40);
    cairo_curve_to(cr, 44, 10, 24, 24, 40, 38);
    cairo_move_to(cr, 66, 40);
    cairo_curve_to(cr, 84, 10, 104, 24, 88, 38);
    cairo_stroke(cr);
  }));
  out.push_back(PaintWhite("icon_smile", kIcon, [](cairo_t* cr) {
    cairo_set_line_width(cr, 9);
    cairo_arc(cr, 64, 64, 50, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, 46, 52, 7, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, 82, 52, 7, 0, 2 * kPi);
    cairo_fill(cr);
    // Angles grow clockwise on screen, so this arc runs through the bottom and curves as a smile.
    cairo_arc(cr, 64, 66, 28, 0.35, kPi - 0.35);
    cairo_stroke(cr);
  }));
  out.push_back(PaintWhite("icon_sun", kIcon, [](cairo_t* cr) {
    cairo_arc(cr, 64, 64, 26, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_line_width(cr, 9);
    for (int k = 0; k < 8; ++k) {
      const double a = k * kPi / 4;
      cairo_move_to(cr, 64 + 38 * std::cos(a), 64 + 38 * std::sin(a));
      cairo_line_to(cr, 64 + 54 * std::cos(a), 64 + 54 * std::sin(a));
    }
    cairo_stroke(cr);
  }));
  out.push_back(PaintWhite("icon_moon", kIcon, [](cairo_t* cr) {
    cairo_arc(cr, 60, 66, 48, 0, 2 * kPi);
    cairo_fill(cr);
    // A second disc, up and to the right, bites the first into a crescent.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 86, 46, 42, 0, 2 * kPi);
    cairo_fill(cr);
  }));
  out.push_back(PaintWhite("icon_bolt", kIcon, [](cairo_t* cr) {
    cairo_move_to(cr, 74, 8);
    cairo_line_to(cr, 26, 72);
    cairo_line_to(cr, 58, 72);
    cairo_line_to(cr, 50, 120);
    cairo_line_to(cr, 102, 52);
    cairo_line_to(cr, 68, 52);
    cairo_close_path(cr);
    cairo_fill(cr);
  }));
  return out;
}

}  // namespace kit
