#include "paint/editor_sprites.h"

#include <cmath>
#include <functional>
#include <string>

#include <cairo.h>

#include "paint/canvas.h"

namespace kit {
namespace {

constexpr double kPi = M_PI;
constexpr int kIcon = 128;
constexpr int kPortrait = 320;
constexpr int kBackgroundWidth = 360, kBackgroundHeight = 280;
constexpr double kStroke = 9;
/// Cell art sides: badges sit in a cell's corners, the status signs in its
/// middle, swatches in a colour row; each is painted at the size it shows
/// on the 720-wide editor (cells of about 150), the badges and signs drawn
/// in a larger design square scaled down to it.
constexpr int kBadge = 48, kStatus = 72, kSwatch = 80, kFrame = 64;
constexpr double kBadgeDesign = 64, kStatusDesign = 96;
constexpr int kFrameBorder = 26;
constexpr double kRingRadius = 32, kRingWidth = 9;
constexpr double kSwatchRadius = 31;

const glm::vec4 kSkin{0.98, 0.83, 0.76, 1};
const glm::vec4 kInk{0.25, 0.2, 0.25, 1};
const glm::vec4 kCheek{0.97, 0.6, 0.62, 1};
/// The editor's accent, the pink of its marks and selected tabs.
const glm::vec4 kAccent{0.98, 0.45, 0.55, 1};
const glm::vec4 kVeil{0.1, 0.08, 0.12, 0.45};

/// A white icon on clear, drawn with the editor's stroke.
SpritePicture Icon(const std::string& name, const std::function<void(cairo_t*)>& draw) {
  return PaintWhite(name, kIcon, [&draw](cairo_t* cr) {
    cairo_set_line_width(cr, kStroke);
    draw(cr);
  });
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

/// A round portrait on `backdrop`: hair behind and over a face, long for
/// the girl, short for the boy.
SpritePicture Portrait(const std::string& name, bool girl, const glm::vec4& backdrop, const glm::vec4& hair) {
  Canvas c(kPortrait, kPortrait);
  cairo_t* cr = c.cr();
  const double mid = kPortrait / 2.0;
  cairo_arc(cr, mid, mid, mid - 4, 0, 2 * kPi);
  c.SetColor(backdrop);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 8);
  c.SetColor({1, 1, 1, 1});
  cairo_stroke(cr);
  // Hair behind the face.
  c.SetColor(hair);
  if (girl) {
    RoundedRect(cr, mid - 92, mid - 80, 184, 190, 70);
  } else {
    Ellipse(cr, mid, mid - 22, 90, 82);
  }
  cairo_fill(cr);
  // Face and ears.
  c.SetColor(kSkin);
  Ellipse(cr, mid, mid + 10, 74, 80);
  if (!girl) {
    Ellipse(cr, mid - 74, mid + 14, 14, 20);
    Ellipse(cr, mid + 74, mid + 14, 14, 20);
  }
  cairo_fill(cr);
  // Fringe.
  c.SetColor(hair);
  cairo_move_to(cr, mid - 80, mid - 10);
  cairo_curve_to(cr, mid - 80, mid - 110, mid + 80, mid - 110, mid + 80, mid - 10);
  cairo_curve_to(cr, mid + 40, mid - 50, girl ? mid - 10 : mid + 10, mid - 60, mid - 80, mid - 10);
  cairo_fill(cr);
  if (girl) {  // a bow
    c.SetColor({0.98, 0.45, 0.55, 1});
    cairo_move_to(cr, mid + 50, mid - 70);
    cairo_line_to(cr, mid + 90, mid - 100);
    cairo_line_to(cr, mid + 96, mid - 56);
    cairo_close_path(cr);
    cairo_move_to(cr, mid + 50, mid - 70);
    cairo_line_to(cr, mid + 20, mid - 106);
    cairo_line_to(cr, mid + 6, mid - 66);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  // Eyes, cheeks and a smile.
  c.SetColor(kInk);
  Ellipse(cr, mid - 28, mid + 12, 9, 12);
  Ellipse(cr, mid + 28, mid + 12, 9, 12);
  cairo_fill(cr);
  c.SetColor(kCheek);
  Ellipse(cr, mid - 46, mid + 40, 13, 8);
  Ellipse(cr, mid + 46, mid + 40, 13, 8);
  cairo_fill(cr);
  c.SetColor(kInk);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, mid, mid + 40, 18, 0.3, kPi - 0.3);
  cairo_stroke(cr);
  return {c.ToImage(name, false), glm::ivec4(0)};
}

/// A clothes panel's backdrop: soft diagonal stripes and a rail of hangers.
SpritePicture ClothesBackground(const std::string& name, const glm::vec4& base, const glm::vec4& stripe) {
  Canvas c(kBackgroundWidth, kBackgroundHeight);
  cairo_t* cr = c.cr();
  c.Fill(base);
  c.SetColor(stripe);
  constexpr int kStripe = 36;
  for (int x = -kBackgroundHeight; x < kBackgroundWidth; x += 2 * kStripe) {
    cairo_move_to(cr, x, kBackgroundHeight);
    cairo_line_to(cr, x + kStripe, kBackgroundHeight);
    cairo_line_to(cr, x + kStripe + kBackgroundHeight, 0);
    cairo_line_to(cr, x + kBackgroundHeight, 0);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  c.SetColor({1, 1, 1, 0.85});
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 24, 40);
  cairo_line_to(cr, kBackgroundWidth - 24, 40);
  cairo_stroke(cr);
  for (int k = 0; k < 4; ++k) {
    const double x = 60 + k * 80;
    cairo_move_to(cr, x, 40);
    cairo_line_to(cr, x, 52);
    cairo_line_to(cr, x - 26, 72);
    cairo_line_to(cr, x + 26, 72);
    cairo_line_to(cr, x, 52);
    cairo_stroke(cr);
  }
  return {c.ToImage(name, false), glm::ivec4(0)};
}

/// A coloured picture of `size` pixels a side, drawn with round caps and
/// joins in a square of `design` units.
SpritePicture Coloured(const std::string& name, int size, double design,
                       const std::function<void(Canvas&, cairo_t*)>& draw) {
  Canvas c(size, size);
  cairo_scale(c.cr(), size / design, size / design);
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
  draw(c, c.cr());
  return {c.ToImage(name, false), glm::ivec4(0)};
}

/// A circular arrow round (cx, cy): an open ring turning clockwise from the
/// top, its head at the top left pointing into the gap, as a sign to try
/// again.
void CircularArrow(cairo_t* cr, double cx, double cy, double r, double width) {
  constexpr double kGap = 1.1;  // radians left open for the head
  const double start = -kPi / 2 + kGap / 2, end = -kPi / 2 + 2 * kPi - kGap / 2;
  cairo_set_line_width(cr, width);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, start, end);
  cairo_stroke(cr);
  // The head: a triangle whose base crosses the ring's end, pointing along the turn.
  const double x = cx + r * std::cos(end), y = cy + r * std::sin(end);
  const double tx = -std::sin(end), ty = std::cos(end);  // the direction of travel
  const double nx = std::cos(end), ny = std::sin(end);   // outwards
  const double half = width * 1.3, length = width * 1.9;
  cairo_move_to(cr, x + tx * length, y + ty * length);
  cairo_line_to(cr, x + nx * half, y + ny * half);
  cairo_line_to(cr, x - nx * half, y - ny * half);
  cairo_close_path(cr);
  cairo_fill(cr);
}

/// The dark veil under a cell's status signs, so they read over any icon.
void StatusVeil(Canvas& c, cairo_t* cr) {
  cairo_arc(cr, kStatusDesign / 2, kStatusDesign / 2, kStatusDesign / 2 - 4, 0, 2 * kPi);
  c.SetColor(kVeil);
  cairo_fill(cr);
}

/// The cells of the item catalogues: their placeholder, selection frame,
/// download and lock badges, progress ring and retry sign; and the colour
/// swatches with their selection ring.
void AddCellArt(std::vector<SpritePicture>& out) {
  out.push_back(Icon("cell_placeholder", [](cairo_t* cr) {
    RoundedRect(cr, 4, 4, kIcon - 8, kIcon - 8, 24);
    cairo_fill(cr);
    // A picture sign cut out of the card: a frame, a sun and two hills.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, 6);
    RoundedRect(cr, 34, 38, 60, 52, 8);
    cairo_stroke(cr);
    cairo_arc(cr, 78, 55, 7, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_move_to(cr, 40, 84);
    cairo_line_to(cr, 56, 62);
    cairo_line_to(cr, 67, 75);
    cairo_line_to(cr, 75, 67);
    cairo_line_to(cr, 88, 84);
    cairo_close_path(cr);
    cairo_fill(cr);
  }));
  out.push_back(PaintWhite("cell_frame", kFrame, [](cairo_t* cr) {
    cairo_set_line_width(cr, 6);
    RoundedRect(cr, 3, 3, kFrame - 6, kFrame - 6, 22);
    cairo_stroke(cr);
  }, glm::ivec4(kFrameBorder)));
  out.push_back(Coloured("cell_download", kBadge, kBadgeDesign, [](Canvas& c, cairo_t* cr) {
    const double mid = kBadgeDesign / 2;
    cairo_arc(cr, mid, mid, mid - 3, 0, 2 * kPi);
    c.SetColor(kAccent);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    c.SetColor({1, 1, 1, 1});
    cairo_stroke(cr);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, mid, 16);
    cairo_line_to(cr, mid, 38);
    cairo_move_to(cr, mid - 10, 29);
    cairo_line_to(cr, mid, 39);
    cairo_line_to(cr, mid + 10, 29);
    cairo_move_to(cr, mid - 12, 47);
    cairo_line_to(cr, mid + 12, 47);
    cairo_stroke(cr);
  }));
  out.push_back(Coloured("cell_lock", kBadge, kBadgeDesign, [](Canvas& c, cairo_t* cr) {
    const double mid = kBadgeDesign / 2;
    cairo_arc(cr, mid, mid, mid - 3, 0, 2 * kPi);
    c.SetColor(kInk);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    c.SetColor({1, 1, 1, 1});
    cairo_stroke(cr);
    // The shackle, then the body with its keyhole.
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, mid - 8, 31);
    cairo_arc(cr, mid, 25, 8, kPi, 2 * kPi);
    cairo_line_to(cr, mid + 8, 31);
    cairo_stroke(cr);
    RoundedRect(cr, mid - 12, 29, 24, 19, 4);
    cairo_fill(cr);
    c.SetColor(kInk);
    cairo_arc(cr, mid, 37, 3, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, mid, 38);
    cairo_line_to(cr, mid, 43);
    cairo_stroke(cr);
  }));
  out.push_back(Coloured("cell_progress_bg", kStatus, kStatusDesign, [](Canvas& c, cairo_t* cr) {
    StatusVeil(c, cr);
    cairo_arc(cr, kStatusDesign / 2, kStatusDesign / 2, kRingRadius, 0, 2 * kPi);
    cairo_set_line_width(cr, kRingWidth);
    c.SetColor({1, 1, 1, 0.3});
    cairo_stroke(cr);
  }));
  // Whole: the image filled round from the top shows the share downloaded.
  out.push_back(PaintWhite("cell_progress", kStatus, [](cairo_t* cr) {
    cairo_scale(cr, kStatus / kStatusDesign, kStatus / kStatusDesign);
    cairo_arc(cr, kStatusDesign / 2, kStatusDesign / 2, kRingRadius, 0, 2 * kPi);
    cairo_set_line_width(cr, kRingWidth);
    cairo_stroke(cr);
  }));
  out.push_back(Coloured("cell_retry", kStatus, kStatusDesign, [](Canvas& c, cairo_t* cr) {
    StatusVeil(c, cr);
    c.SetColor({1, 1, 1, 1});
    CircularArrow(cr, kStatusDesign / 2, kStatusDesign / 2 + 2, 20, 7);
  }));
  out.push_back(PaintWhite("swatch", kSwatch, [](cairo_t* cr) {
    cairo_arc(cr, kSwatch / 2.0, kSwatch / 2.0, kSwatchRadius, 0, 2 * kPi);
    cairo_fill(cr);
  }));
  out.push_back(PaintWhite("swatch_ring", kSwatch, [](cairo_t* cr) {
    cairo_arc(cr, kSwatch / 2.0, kSwatch / 2.0, kSwatch / 2.0 - 3, 0, 2 * kPi);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }));
}

}  // namespace

std::vector<SpritePicture> PaintEditorSprites() {
  std::vector<SpritePicture> out;
  out.push_back(Portrait("sex_female", true, {1, 0.86, 0.9, 1}, {0.55, 0.3, 0.25, 1}));
  out.push_back(Portrait("sex_male", false, {0.82, 0.9, 1, 1}, {0.2, 0.17, 0.2, 1}));
  out.push_back(ClothesBackground("clothes_bg_girl", {1, 0.93, 0.95, 1}, {1, 0.87, 0.91, 1}));
  out.push_back(ClothesBackground("clothes_bg_boy", {0.91, 0.95, 1, 1}, {0.84, 0.91, 1, 1}));

  out.push_back(Icon("ok", [](cairo_t* cr) {
    cairo_arc(cr, 64, 64, 52, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, 38, 66);
    cairo_line_to(cr, 56, 84);
    cairo_line_to(cr, 90, 46);
    cairo_stroke(cr);
  }));
  out.push_back(Icon("back", [](cairo_t* cr) {
    cairo_set_line_width(cr, 12);
    cairo_move_to(cr, 100, 64);
    cairo_line_to(cr, 28, 64);
    cairo_move_to(cr, 60, 30);
    cairo_line_to(cr, 26, 64);
    cairo_line_to(cr, 60, 98);
    cairo_stroke(cr);
  }));

  // Tab icons, drawn inside a margin of 12.
  out.push_back(Icon("tab_head", [](cairo_t* cr) {
    Ellipse(cr, 64, 58, 34, 38);
    cairo_stroke(cr);
    cairo_move_to(cr, 22, 118);
    cairo_curve_to(cr, 30, 96, 98, 96, 106, 118);
    cairo_stroke(cr);
  }));
  out.push_back(Icon("tab_haircut", [](cairo_t* cr) {
    cairo_move_to(cr, 20, 100);
    cairo_curve_to(cr, 10, 20, 118, 20, 108, 100);
    cairo_curve_to(cr, 92, 60, 56, 52, 40, 66);
    cairo_curve_to(cr, 34, 74, 28, 86, 20, 100);
    cairo_fill(cr);
  }));
  out.push_back(Icon("tab_eyebrow", [](cairo_t* cr) {
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, 14, 72);
    cairo_curve_to(cr, 26, 48, 46, 44, 58, 56);
    cairo_move_to(cr, 70, 56);
    cairo_curve_to(cr, 82, 44, 102, 48, 114, 72);
    cairo_stroke(cr);
  }));
  out.push_back(Icon("tab_eyeball", [](cairo_t* cr) {
    cairo_move_to(cr, 12, 64);
    cairo_curve_to(cr, 40, 24, 88, 24, 116, 64);
    cairo_curve_to(cr, 88, 104, 40, 104, 12, 64);
    cairo_stroke(cr);
    cairo_arc(cr, 64, 64, 18, 0, 2 * kPi);
    cairo_fill(cr);
  }));
  out.push_back(Icon("tab_eyeshape", [](cairo_t* cr) {
    cairo_move_to(cr, 14, 72);
    cairo_curve_to(cr, 40, 30, 88, 30, 114, 72);
    cairo_stroke(cr);
    cairo_arc(cr, 64, 74, 16, kPi, 2 * kPi);
    cairo_fill(cr);
  }));
  out.push_back(Icon("tab_eyelash", [](cairo_t* cr) {
    cairo_move_to(cr, 16, 80);
    cairo_curve_to(cr, 40, 48, 88, 48, 112, 80);
    cairo_stroke(cr);
    for (int k = 0; k < 5; ++k) {
      const double a = kPi * (0.15 + 0.175 * k), x = 64 - 44 * std::cos(a), y = 84 - 30 * std::sin(a);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x - 14 * std::cos(a), y - 22 * std::sin(a));
    }
    cairo_stroke(cr);
  }));
  out.push_back(Icon("tab_glass", [](cairo_t* cr) {
    cairo_arc(cr, 38, 68, 24, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, 90, 68, 24, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, 58, 62);
    cairo_curve_to(cr, 62, 56, 66, 56, 70, 62);
    cairo_stroke(cr);
  }));
  out.push_back(Icon("tab_mouth", [](cairo_t* cr) {
    cairo_move_to(cr, 18, 56);
    cairo_curve_to(cr, 40, 44, 52, 50, 64, 56);
    cairo_curve_to(cr, 76, 50, 88, 44, 110, 56);
    cairo_curve_to(cr, 92, 100, 36, 100, 18, 56);
    cairo_fill(cr);
  }));
  out.push_back(Icon("tab_beard", [](cairo_t* cr) {
    cairo_move_to(cr, 16, 30);
    cairo_curve_to(cr, 16, 110, 112, 110, 112, 30);
    cairo_line_to(cr, 96, 30);
    cairo_curve_to(cr, 96, 74, 32, 74, 32, 30);
    cairo_close_path(cr);
    cairo_fill(cr);
  }));
  out.push_back(Icon("tab_eyemakeup", [](cairo_t* cr) {
    cairo_move_to(cr, 14, 84);
    cairo_curve_to(cr, 40, 44, 88, 44, 114, 84);
    cairo_curve_to(cr, 88, 64, 40, 64, 14, 84);
    cairo_fill(cr);
    cairo_move_to(cr, 96, 22);
    cairo_line_to(cr, 100, 34);
    cairo_line_to(cr, 112, 38);
    cairo_line_to(cr, 100, 42);
    cairo_line_to(cr, 96, 54);
    cairo_line_to(cr, 92, 42);
    cairo_line_to(cr, 80, 38);
    cairo_line_to(cr, 92, 34);
    cairo_close_path(cr);
    cairo_fill(cr);
  }));
  out.push_back(Icon("tab_skincolor", [](cairo_t* cr) {
    // A drop.
    cairo_move_to(cr, 64, 14);
    cairo_curve_to(cr, 84, 44, 100, 62, 100, 80);
    cairo_arc(cr, 64, 80, 36, 0, kPi);
    cairo_curve_to(cr, 28, 62, 44, 44, 64, 14);
    cairo_close_path(cr);
    cairo_fill(cr);
  }));
  // A catalogue panel's button to ask for its list again.
  out.push_back(Icon("retry", [](cairo_t* cr) { CircularArrow(cr, 64, 66, 40, kStroke); }));
  AddCellArt(out);
  return out;
}

}  // namespace kit
