#include "paint/textures.h"

#include <cmath>

#include <cairo.h>

#include "model/eyes.h"
#include "paint/canvas.h"

namespace kit {
namespace {

constexpr int kTile = 256;
constexpr int kDecal = 256;
constexpr int kEye = 512;
constexpr double kPi = M_PI;

glm::vec4 Grey(float v, float a = 1) { return {v, v, v, a}; }

void Ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

// A tapered stroke from (x0, y0) bending through (cx, cy) to (x1, y1).
void Flick(cairo_t* cr, double x0, double y0, double cx, double cy, double x1, double y1, double width) {
  const double nx = -(y1 - y0), ny = x1 - x0;
  const double len = std::sqrt(nx * nx + ny * ny);
  const double ox = nx / len * width * 0.5, oy = ny / len * width * 0.5;
  cairo_move_to(cr, x0 + ox, y0 + oy);
  cairo_curve_to(cr, cx + ox * 0.6, cy + oy * 0.6, cx + ox * 0.3, cy + oy * 0.3, x1, y1);
  cairo_curve_to(cr, cx - ox * 0.3, cy - oy * 0.3, cx - ox * 0.6, cy - oy * 0.6, x0 - ox, y0 - oy);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

Image PaintSkin(const std::string& name) {
  Canvas c(kTile, kTile);
  c.Fill(Grey(1));
  // Faint grain keeps large areas of skin from looking like plastic.
  for (int i = 0; i < 90; ++i) {
    const float x = Hash01(i, 1, 7) * kTile, y = Hash01(i, 2, 7) * kTile, r = 6 + 14 * Hash01(i, 3, 7);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        c.SoftSpot(x + dx * kTile, y + dy * kTile, r, r, glm::vec4(0.97f, 0.94f, 0.93f, 0.07f));
  }
  return c.ToImage(name, true);
}

Image PaintHairStrands(const std::string& name) {
  Canvas c(kTile, kTile);
  c.Fill(Grey(1));
  cairo_t* cr = c.cr();
  for (int i = 0; i < 40; ++i) {
    const double x = Hash01(i, 0, 3) * kTile, w = 3.0 + 6.0 * Hash01(i, 1, 3);
    const float shade = 0.88f + 0.1f * Hash01(i, 2, 3);
    for (int dx = -1; dx <= 1; ++dx) {
      c.SetColor(Grey(shade, 0.55f));
      cairo_rectangle(cr, x + dx * kTile - w / 2, 0, w, kTile);
      cairo_fill(cr);
    }
  }
  return c.ToImage(name, true);
}

Image PaintEyeball(const std::string& name, int style) {
  // The picture and the tint mask are painted apart: alpha 0 would lose the
  // colour of a premultiplied texel.
  Canvas c(kEye, kEye), mask(kEye, kEye);
  cairo_t* cr = c.cr();
  const double s = kEye, cx = 0.5 * s, cy = 0.5 * s, rx = 0.29 * s, ry = 0.33 * s;
  c.Fill(glm::vec4(0.99f, 0.99f, 1.0f, 1.0f));
  mask.Fill(glm::vec4(0, 0, 0, 1));
  mask.SetColor(glm::vec4(1));
  Ellipse(mask.cr(), cx, cy, rx, ry);
  cairo_fill(mask.cr());
  // Iris: darker at the top (the lid's shadow), light below.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 0.30, 0.30, 0.32, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.45, 0.62, 0.62, 0.64, 1);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 1.0, 1.0, 1.0, 1);
  cairo_set_source(cr, g);
  Ellipse(cr, cx, cy, rx, ry);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Streaks fanning out from the pupil.
  for (int i = 0; i < 40; ++i) {
    const double a = 2 * kPi * i / 40 + 0.05 * Hash01(i, 0, style);
    c.SetColor(Grey(0.45f + 0.5f * Hash01(i, 1, style), 0.35f));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx + std::cos(a) * rx * 0.45, cy + std::sin(a) * ry * 0.45);
    cairo_line_to(cr, cx + std::cos(a) * rx * 0.9, cy + std::sin(a) * ry * 0.9);
    cairo_stroke(cr);
  }
  // A dark rim round the iris.
  c.SetColor(Grey(0.18f, 1));
  cairo_set_line_width(cr, style == 2 ? 16 : 10);
  Ellipse(cr, cx, cy, rx - 5, ry - 5);
  cairo_stroke(cr);
  if (style == 2) {
    c.SetColor(Grey(0.85f, 1));
    cairo_set_line_width(cr, 6);
    Ellipse(cr, cx, cy, rx * 0.68, ry * 0.68);
    cairo_stroke(cr);
  }
  // The pupil and the highlights keep their own colours.
  for (Canvas* layer : {&c, &mask}) {
    cairo_t* k = layer->cr();
    layer->SetColor(layer == &c ? glm::vec4(0.06f, 0.05f, 0.08f, 1) : glm::vec4(0, 0, 0, 1));
    Ellipse(k, cx, cy + 0.01 * s, rx * 0.42, ry * 0.44);
    cairo_fill(k);
    layer->SetColor(layer == &c ? glm::vec4(1) : glm::vec4(0, 0, 0, 1));
    Ellipse(k, cx - 0.32 * rx, cy - 0.38 * ry, 0.11 * s, 0.085 * s);
    cairo_fill(k);
    Ellipse(k, cx + 0.36 * rx, cy + 0.42 * ry, 0.035 * s, 0.03 * s);
    cairo_fill(k);
    if (style == 1) {  // a four-pointed sparkle
      const double sx = cx + 0.42 * rx, sy = cy - 0.1 * ry, r = 0.07 * s;
      cairo_move_to(k, sx, sy - r);
      cairo_curve_to(k, sx, sy, sx, sy, sx + r, sy);
      cairo_curve_to(k, sx, sy, sx, sy, sx, sy + r);
      cairo_curve_to(k, sx, sy, sx, sy, sx - r, sy);
      cairo_curve_to(k, sx, sy, sx, sy, sx, sy - r);
      cairo_fill(k);
    }
  }
  Image image = c.ToImage(name, false);
  const Image m = mask.ToImage(name, false);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i + 3] = m.rgba[i];
  return image;
}

Image PaintEyelash(const std::string& name, int style) {
  const int w = 512, h = 128;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  c.SetColor(Grey(1));
  // The lash line: thin at the inner corner, full at the outer one, with a
  // small wing past the corner.
  const double base = h - 6;
  const double thick = style == 0 ? 40 : 24;
  cairo_move_to(cr, 4, base);
  cairo_curve_to(cr, w * 0.3, base - thick * 0.3, w * 0.7, base - thick * 0.9, w - 8, base - thick * 1.3);
  cairo_curve_to(cr, w - 2, base - thick * 1.1, w - 2, base - thick * 0.5, w * 0.82, base + 2);
  cairo_line_to(cr, 4, base + 3);
  cairo_close_path(cr);
  cairo_fill(cr);
  if (style == 0) {
    const int flicks = 6;
    for (int i = 0; i < flicks; ++i) {
      const double t = 0.38 + 0.6 * i / (flicks - 1);
      const double x0 = w * t, y0 = base - thick * (0.2 + 0.9 * t);
      const double len = 32 + 48 * t;
      const double lean = 18 + 40 * t;
      Flick(cr, x0, y0, x0 + lean * 0.4, y0 - len * 0.7, x0 + lean, y0 - len, 9);
    }
  }
  return c.ToImage(name, false);
}

Image PaintBrow(const std::string& name, int style) {
  const int w = 256, h = 64;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  c.SetColor(Grey(1));
  const double top = style == 0 ? 14 : 8, bottom = style == 0 ? 40 : 50;
  // Thick at the inner end (u = 0), tapering to a point at the outer end.
  cairo_move_to(cr, 10, bottom);
  cairo_curve_to(cr, 6, top + 6, 30, top, 80, top);
  cairo_curve_to(cr, 150, top - 2, 210, top + 8, w - 6, bottom - 10);
  cairo_curve_to(cr, 200, bottom - 10 - (style == 0 ? 6 : 0), 120, bottom - 12, 60, bottom);
  cairo_close_path(cr);
  cairo_fill(cr);
  return c.ToImage(name, false);
}

Image PaintMouth(const std::string& name, int style) {
  Canvas c(kDecal, kDecal);
  cairo_t* cr = c.cr();
  const double cx = kDecal / 2.0, cy = kDecal / 2.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (style) {
    case 0: {  // a closed smile
      c.SetColor(Grey(0.35f));
      cairo_set_line_width(cr, 9);
      cairo_move_to(cr, cx - 46, cy - 8);
      cairo_curve_to(cr, cx - 24, cy + 22, cx + 24, cy + 22, cx + 46, cy - 8);
      cairo_stroke(cr);
      break;
    }
    case 1: {  // an open smile with a tongue
      cairo_move_to(cr, cx - 50, cy - 14);
      cairo_curve_to(cr, cx - 20, cy - 4, cx + 20, cy - 4, cx + 50, cy - 14);
      cairo_curve_to(cr, cx + 40, cy + 46, cx - 40, cy + 46, cx - 50, cy - 14);
      cairo_close_path(cr);
      c.SetColor(Grey(0.42f));
      cairo_fill_preserve(cr);
      cairo_save(cr);
      cairo_clip(cr);
      c.SetColor(Grey(0.95f));
      Ellipse(cr, cx, cy + 34, 30, 18);
      cairo_fill(cr);
      cairo_restore(cr);
      c.SetColor(Grey(0.3f));
      cairo_set_line_width(cr, 5);
      cairo_move_to(cr, cx - 50, cy - 14);
      cairo_curve_to(cr, cx - 20, cy - 4, cx + 20, cy - 4, cx + 50, cy - 14);
      cairo_curve_to(cr, cx + 40, cy + 46, cx - 40, cy + 46, cx - 50, cy - 14);
      cairo_close_path(cr);
      cairo_stroke(cr);
      break;
    }
    default: {  // a small cat mouth
      c.SetColor(Grey(0.35f));
      cairo_set_line_width(cr, 8);
      cairo_move_to(cr, cx - 36, cy - 4);
      cairo_curve_to(cr, cx - 28, cy + 14, cx - 6, cy + 14, cx, cy - 2);
      cairo_curve_to(cr, cx + 6, cy + 14, cx + 28, cy + 14, cx + 36, cy - 4);
      cairo_stroke(cr);
      break;
    }
  }
  return c.ToImage(name, false);
}

Image PaintBlush(const std::string& name) {
  Canvas c(kDecal, kDecal);
  c.SoftSpot(kDecal * 0.5f, kDecal * 0.5f, kDecal * 0.45f, kDecal * 0.32f, glm::vec4(1, 1, 1, 0.75f));
  cairo_t* cr = c.cr();
  c.SetColor(glm::vec4(1, 1, 1, 0.5f));
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {  // three little hatch marks
    const double x = kDecal * (0.36 + 0.14 * i), y = kDecal * 0.5;
    cairo_move_to(cr, x + 10, y - 16);
    cairo_line_to(cr, x - 8, y + 16);
    cairo_stroke(cr);
  }
  return c.ToImage(name, false);
}

Image PaintFreckles(const std::string& name) {
  Canvas c(kDecal, kDecal);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 28; ++i) {
    const double x = kDecal * (0.1 + 0.8 * Hash01(i, 0, 11)), y = kDecal * (0.3 + 0.4 * Hash01(i, 1, 11));
    const double r = 3 + 4 * Hash01(i, 2, 11);
    c.SetColor(Grey(1, 0.55f + 0.4f * Hash01(i, 3, 11)));
    Ellipse(cr, x, y, r, r * 0.85);
    cairo_fill(cr);
  }
  return c.ToImage(name, false);
}

Image PaintBeard(const std::string& name, int style) {
  Canvas c(kDecal, kDecal);
  cairo_t* cr = c.cr();
  const double cx = kDecal / 2.0;
  if (style == 0) {
    // Stubble on the chin and jaw: an even, soft shadow along the jaw, with
    // a fine even grain over it; scattered dots of many strengths read as dirt.
    constexpr int kSpots = 48;
    for (int i = 0; i < kSpots; ++i) {
      const double a = kPi * (i + 0.5) / kSpots;
      const double x = cx + std::cos(a) * 0.37 * kDecal, y = kDecal * 0.42 + std::sin(a) * 0.37 * kDecal * 0.95;
      c.SoftSpot(static_cast<float>(x), static_cast<float>(y), kDecal * 0.09f, kDecal * 0.08f, Grey(1, 0.07f));
    }
    for (int i = 0; i < 1400; ++i) {
      const double a = kPi * Hash01(i, 0, 5), r = 0.3 + 0.14 * Hash01(i, 1, 5);
      const double x = cx + std::cos(a) * r * kDecal, y = kDecal * 0.42 + std::sin(a) * r * kDecal * 0.95;
      c.SetColor(Grey(1, 0.22f));
      Ellipse(cr, x, y, 1.0, 1.0);
      cairo_fill(cr);
    }
  } else {  // a moustache over the mouth and a rounded goatee under it
    c.SetColor(Grey(1));
    const double my = kDecal * 0.31, gy = kDecal * 0.52;
    cairo_move_to(cr, cx - 46, my + 10);
    cairo_curve_to(cr, cx - 34, my - 10, cx - 8, my - 8, cx, my);
    cairo_curve_to(cr, cx + 8, my - 8, cx + 34, my - 10, cx + 46, my + 10);
    cairo_curve_to(cr, cx + 24, my + 4, cx - 24, my + 4, cx - 46, my + 10);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 34, gy);
    cairo_curve_to(cr, cx - 36, gy + 70, cx + 36, gy + 70, cx + 34, gy);
    cairo_curve_to(cr, cx + 14, gy + 10, cx - 14, gy + 10, cx - 34, gy);
    cairo_fill(cr);
  }
  return c.ToImage(name, false);
}

Image PaintFabric(const std::string& name, Fabric pattern, const glm::vec3& base, const glm::vec3& accent) {
  Canvas c(kTile, kTile);
  cairo_t* cr = c.cr();
  const glm::vec4 b(base, 1), a(accent, 1);
  c.Fill(b);
  switch (pattern) {
    case Fabric::kPlain:
      break;
    case Fabric::kStripes:
      c.SetColor(a);
      for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 0, i * kTile / 4.0, kTile, kTile / 10.0);
        cairo_fill(cr);
      }
      break;
    case Fabric::kCheck:
      c.SetColor(glm::vec4(accent, 0.45f));
      for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, i * kTile / 4.0, 0, kTile / 8.0, kTile);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, i * kTile / 4.0, kTile, kTile / 8.0);
        cairo_fill(cr);
      }
      break;
    case Fabric::kDots:
      c.SetColor(a);
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          const double x = (i + (j % 2) * 0.5) * kTile / 4.0, y = (j + 0.5) * kTile / 4.0;
          for (int dx = -1; dx <= 1; ++dx) {
            Ellipse(cr, x + dx * kTile, y, 11, 11);
            cairo_fill(cr);
          }
        }
      break;
    case Fabric::kDenim:
      cairo_set_line_width(cr, 2);
      for (int i = -kTile; i < kTile; i += 5) {
        c.SetColor(glm::vec4(accent, 0.35f + 0.3f * Hash01(i, 0, 9)));
        cairo_move_to(cr, i, kTile);
        cairo_line_to(cr, i + kTile, 0);
        cairo_stroke(cr);
      }
      break;
    case Fabric::kKnit:
      c.SetColor(glm::vec4(accent, 0.5f));
      cairo_set_line_width(cr, 3);
      for (int x = 0; x < kTile; x += 16)
        for (int y = -8; y < kTile; y += 16) {
          cairo_move_to(cr, x + 2, y);
          cairo_line_to(cr, x + 8, y + 12);
          cairo_line_to(cr, x + 14, y);
          cairo_stroke(cr);
        }
      break;
    case Fabric::kFloral:
      for (int i = 0; i < 9; ++i) {
        const double x = Hash01(i, 0, 13) * kTile, y = Hash01(i, 1, 13) * kTile, r = 10 + 6 * Hash01(i, 2, 13);
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) {
            const double px = x + dx * kTile, py = y + dy * kTile;
            c.SetColor(a);
            for (int k = 0; k < 5; ++k) {
              const double t = 2 * kPi * k / 5;
              Ellipse(cr, px + std::cos(t) * r, py + std::sin(t) * r, r * 0.62, r * 0.62);
              cairo_fill(cr);
            }
            c.SetColor(glm::vec4(1, 0.92f, 0.55f, 1));
            Ellipse(cr, px, py, r * 0.45, r * 0.45);
            cairo_fill(cr);
          }
      }
      break;
  }
  return c.ToImage(name, true);
}

}  // namespace kit

namespace kit {
namespace {

// A five-pointed star centred at (x, y).
void Star(cairo_t* cr, double x, double y, double outer, double inner) {
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? inner : outer;
    if (i == 0) cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    else cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Eye-area pictures: rows from the top, so the upper lid is the top half.
constexpr int kEyeArea = 256;
constexpr glm::vec3 kOutlineColour{0.2f, 0.14f, 0.13f};  // as the lit shaders draw outlines

}  // namespace

Image BlankImage(const std::string& name) {
  Canvas c(4, 4);
  return c.ToImage(name, false);
}

Image PaintEyeShadow(const std::string& name, int eyeShape) {
  Canvas c(kEyeArea, kEyeArea);
  const glm::vec2 corners = LidCornersU(eyeShape);
  const float lift = eyeShape == 1 ? 0.04f : 0.0f;  // the almond shape's corner rises
  // Up from the lid's crease towards the brow, strongest at the outer end,
  // and not past the corners, where the lids go under the skin.
  constexpr int kSpots = 6;
  for (int i = 0; i < kSpots; ++i) {
    const float t = i / float(kSpots - 1);
    const float u = corners.x + 0.1f + (corners.y - corners.x - 0.2f) * t;
    c.SoftSpot(kEyeArea * u, kEyeArea * (0.35f - lift * t), kEyeArea * 0.1f, kEyeArea * 0.075f,
               glm::vec4(1, 1, 1, 0.7f + 0.05f * i));
  }
  return c.ToImage(name, false);
}

Image PaintEyelid(const std::string& name, int eyeShape) {
  Canvas c(kEyeArea, kEyeArea);
  cairo_t* cr = c.cr();
  const glm::vec2 corners = LidCornersU(eyeShape);
  // The lid's own colour, from corner to corner and from its edge (the
  // middle row) to the crease: above the eyeliner, below most of the eye
  // shadow, so each of the three shows.
  const double edge = kEyeArea * 0.5 + 1.5;
  const double inner = kEyeArea * corners.x, outer = kEyeArea * corners.y;
  constexpr double kCrease = 44.0;  // rows above the edge, in the lid's middle
  const double mid = (inner + outer) / 2;
  c.SetColor(Grey(1, 0.85f));
  cairo_move_to(cr, inner, edge);
  cairo_line_to(cr, outer, edge);
  cairo_curve_to(cr, outer - 4, edge - kCrease * 0.6, mid + kEyeArea * 0.12, edge - kCrease, mid, edge - kCrease);
  cairo_curve_to(cr, mid - kEyeArea * 0.12, edge - kCrease, inner + 4, edge - kCrease * 0.6, inner, edge);
  cairo_close_path(cr);
  cairo_fill(cr);
  return c.ToImage(name, false);
}

Image PaintLidLine(const std::string& name, int eyeShape) {
  Canvas c(kEyeArea, kEyeArea);
  cairo_t* cr = c.cr();
  const glm::vec2 corners = LidCornersU(eyeShape);
  // Along the upper lid's edge (the middle row) from corner to corner,
  // thickest past the middle, in the outlines' colour.
  const double edge = kEyeArea * 0.5 + 1.5;
  const double inner = kEyeArea * (corners.x + 0.06f), outer = kEyeArea * (corners.y - 0.01f);
  constexpr double kInner = 5.0, kMost = 11.0;  // rows
  const double most = inner + (outer - inner) * 0.65;
  c.SetColor(glm::vec4(kOutlineColour, 1));
  cairo_move_to(cr, inner, edge);
  cairo_curve_to(cr, inner + 6, edge - kInner, most - kEyeArea * 0.1, edge - kMost, most, edge - kMost);
  cairo_curve_to(cr, most + kEyeArea * 0.06, edge - kMost, outer - 3, edge - kMost * 0.6, outer, edge);
  cairo_close_path(cr);
  cairo_fill(cr);
  return c.ToImage(name, false);
}

Image PaintEyeliner(const std::string& name, int eyeShape) {
  Canvas c(kEyeArea, kEyeArea);
  cairo_t* cr = c.cr();
  const glm::vec2 corners = LidCornersU(eyeShape);
  // Rows from the top: the lid's edge is the middle row, and the liner
  // overlaps it a little so no skin shows between liner and eye.
  const double edge = kEyeArea * 0.5 + 1.5;
  const double inner = kEyeArea * (corners.x + 0.02f), outer = kEyeArea * corners.y;
  constexpr double kThin = 9.0, kThick = 17.0;  // rows, at the inner end and near the outer corner
  // The almond shape's flick reaches further and higher.
  // It stays over the lid, short of where the lids' corners fold onto the face.
  const double flickX = outer + kEyeArea * (eyeShape == 1 ? 0.05 : 0.04);
  const double flickY = edge - kEyeArea * (eyeShape == 1 ? 0.16 : 0.14);
  c.SetColor(Grey(1, 1));
  cairo_move_to(cr, inner, edge);
  cairo_line_to(cr, outer, edge);
  cairo_curve_to(cr, outer + (flickX - outer) * 0.4, edge - 1, flickX - 4, flickY + 3, flickX, flickY);
  cairo_curve_to(cr, flickX - 10, flickY + 6, outer - 4, edge - kThick, outer - kEyeArea * 0.12, edge - kThick);
  cairo_curve_to(cr, inner + kEyeArea * 0.12, edge - kThick * 0.8, inner + 8, edge - kThin, inner, edge);
  cairo_close_path(cr);
  cairo_fill(cr);
  return c.ToImage(name, false);
}

Image PaintEyeFreckles(const std::string& name, int eyeShape) {
  Canvas c(kEyeArea, kEyeArea);
  cairo_t* cr = c.cr();
  const glm::vec2 corners = LidCornersU(eyeShape);
  // Just under the lower lid's line, between its corners, where the lid's
  // picture is not stretched, as the cheek's freckles carry on up to the eye.
  for (int i = 0; i < 9; ++i) {
    const double u = corners.x + 0.1 + (corners.y - corners.x - 0.15) * Hash01(i, eyeShape, 17);
    const double x = kEyeArea * u, y = kEyeArea * (0.57 + 0.06 * Hash01(i, 5, 17));
    c.SetColor(Grey(1, 0.6f + 0.3f * Hash01(i, 7, 17)));
    Ellipse(cr, x, y, 3.5, 3);
    cairo_fill(cr);
  }
  return c.ToImage(name, false);
}

Image PaintEyeTattoo(const std::string& name, int eyeShape) {
  Canvas c(kEyeArea, kEyeArea);
  c.SetColor(Grey(1, 0.9f));
  Star(c.cr(), kEyeArea * 0.86, kEyeArea * (0.74 - 0.03 * eyeShape), 12, 5);
  return c.ToImage(name, false);
}

Image PaintSocks(const std::string& name, bool striped) {
  Canvas c(kTile, kTile);
  cairo_t* cr = c.cr();
  c.Fill(Grey(1));
  c.SetColor(Grey(0.55f));
  if (striped) {
    constexpr int kStripes = 2;  // rings round the leg per tile
    for (int i = 0; i < kStripes; ++i) {
      cairo_rectangle(cr, 0, (i + 0.25) * kTile / kStripes, kTile, kTile * 0.15);
      cairo_fill(cr);
    }
  } else {
    constexpr int kRibs = 16;  // per tile round the leg
    c.SetColor(Grey(0.82f));
    for (int i = 0; i < kRibs; ++i) {
      cairo_rectangle(cr, (i + 0.3) * kTile / kRibs, 0, kTile * 0.025, kTile);
      cairo_fill(cr);
    }
  }
  return c.ToImage(name, true);
}

Image PaintBodyTattoo(const std::string& name, bool heart) {
  Canvas c(kDecal, kDecal);
  cairo_t* cr = c.cr();
  c.SetColor(Grey(1, 0.9f));
  if (!heart) {
    Star(cr, kDecal * 0.5, kDecal * 0.52, kDecal * 0.3, kDecal * 0.13);
  } else {
    // Two lobes at the top and the point at the bottom.
    const double x = kDecal * 0.5, top = kDecal * 0.34, r = kDecal * 0.3;
    cairo_move_to(cr, x, kDecal * 0.78);
    cairo_curve_to(cr, x - r * 1.1, top + r * 0.6, x - r * 1.0, top - r * 0.55, x, top);
    cairo_curve_to(cr, x + r * 1.0, top - r * 0.55, x + r * 1.1, top + r * 0.6, x, kDecal * 0.78);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  return c.ToImage(name, false);
}

Image PaintHeadTattoo(const std::string& name) {
  Canvas c(kDecal, kDecal);
  c.SetColor(Grey(1, 0.9f));
  Star(c.cr(), kDecal * 0.5, kDecal * 0.5, kDecal * 0.3, kDecal * 0.13);
  return c.ToImage(name, false);
}

Image PaintHomeWall(const std::string& name) {
  constexpr int kSide = 512;
  Canvas c(kSide, kSide);
  cairo_t* cr = c.cr();
  c.Fill(glm::vec4(0.96f, 0.91f, 0.84f, 1));
  // Broad pale stripes, a fine line beside each, and small flowers between.
  constexpr int kStripes = 8;
  for (int i = 0; i < kStripes; ++i) {
    const double x = i * double(kSide) / kStripes;
    c.SetColor(glm::vec4(0.93f, 0.85f, 0.76f, 1));
    cairo_rectangle(cr, x, 0, kSide / (2.0 * kStripes), kSide);
    cairo_fill(cr);
    c.SetColor(glm::vec4(0.85f, 0.72f, 0.62f, 1));
    cairo_rectangle(cr, x + kSide / (2.0 * kStripes) + 3, 0, 2, kSide);
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
      const double fx = x + kSide * 0.75 / kStripes, fy = (k + 0.5 * (i % 2)) * kSide / 4.0 + 20;
      for (int petal = 0; petal < 5; ++petal) {
        const double a = 2 * kPi * petal / 5;
        c.SetColor(glm::vec4(0.88f, 0.62f, 0.6f, 1));
        Ellipse(cr, fx + 6 * std::cos(a), fy + 6 * std::sin(a), 4, 4);
        cairo_fill(cr);
      }
      c.SetColor(glm::vec4(0.95f, 0.8f, 0.45f, 1));
      Ellipse(cr, fx, fy, 3, 3);
      cairo_fill(cr);
    }
  }
  return c.ToImage(name, true);
}

Image PaintHomeFloor(const std::string& name) {
  constexpr int kSide = 512;
  constexpr int kBoards = 6;
  Canvas c(kSide, kSide);
  cairo_t* cr = c.cr();
  const double board = double(kSide) / kBoards;
  for (int i = 0; i < kBoards; ++i) {
    // Each board its own warm tone, with a grain of long thin streaks and a
    // seam where two lengths meet, at another place on each board.
    const float tone = 0.9f + 0.1f * Hash01(i, 0, 31);
    c.SetColor(glm::vec4(0.72f * tone, 0.5f * tone, 0.32f * tone, 1));
    cairo_rectangle(cr, 0, i * board, kSide, board);
    cairo_fill(cr);
    for (int g = 0; g < 14; ++g) {
      const double y = i * board + board * (0.1 + 0.8 * Hash01(i, g, 37));
      c.SetColor(glm::vec4(0.55f * tone, 0.36f * tone, 0.22f * tone, 0.35f));
      cairo_rectangle(cr, 0, y, kSide, 1.5);
      cairo_fill(cr);
    }
    c.SetColor(glm::vec4(0.36f, 0.23f, 0.14f, 1));
    cairo_rectangle(cr, 0, i * board, kSide, 3);
    cairo_fill(cr);
    const double seam = kSide * Hash01(i, 1, 41);
    cairo_rectangle(cr, seam, i * board, 3, board);
    cairo_fill(cr);
  }
  return c.ToImage(name, true);
}

}  // namespace kit
