/*
 * Draws the square catalogue icons in three ways: mesh items go through the preview renderer,
 * painted pictures are cropped and resampled pixel by pixel, and the sign for no item is drawn
 * with cairo. The last two lay their own backdrop from one shared gradient, so they sit beside the
 * rendered icons without a visible difference in ground.
 */
#include "package/item_icons.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <cairo.h>

#include "model/catalogue.h"
#include "paint/canvas.h"
#include "paint/png.h"
#include "preview/outfit.h"
#include "preview/raster.h"

namespace kit {
namespace {

/// The part of the icon the item's larger side fills.
constexpr float kFill = 0.86f;
/// Pixels below this alpha count as unpainted when a picture is cropped.
constexpr std::uint8_t kPaintedAlpha = 8;

/// The preview renderer's backdrop, top to bottom.
glm::vec3 Backdrop(int y) {
  // Sampled at the pixel's centre: row 0 lies 0.5/128 of the way down and row 127 lies 127.5/128,
  // so neither is quite an end colour.
  return glm::mix(glm::vec3(0.93f, 0.95f, 0.99f), glm::vec3(0.80f, 0.86f, 0.95f), (y + 0.5f) / kIconSide);
}

}  // namespace

Image MeshIcon(const std::vector<std::string>& names, Sex sex, const ItemsByName& items,
               const std::vector<std::string>& beneath, float yaw_degrees) {
  Outfit outfit;
  outfit.sex = sex;
  outfit.meshes = names;
  // Dressed without `beneath` first, since the frame is measured on these meshes alone; a second
  // dressing is made only when there is something to add.
  const std::vector<DrawMesh> meshes = Dress(outfit, items, SkeletonOf(sex));
  outfit.meshes.insert(outfit.meshes.begin(), beneath.begin(), beneath.end());
  const std::vector<DrawMesh> drawn = beneath.empty() ? meshes : Dress(outfit, items, SkeletonOf(sex));
  // Bounds as the camera sees them: turned about y as the renderer turns.
  const float yaw = glm::radians(yaw_degrees), c = std::cos(yaw), s = std::sin(yaw);
  glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const DrawMesh& mesh : meshes)
    for (const glm::vec3& p : mesh.positions) {
      const glm::vec2 seen(c * p.x + s * p.z, p.y);
      low = glm::min(low, seen);
      high = glm::max(high, seen);
    }
  // The bounds start inside out, so low.x is still above high.x when no vertex was visited.
  if (low.x > high.x) throw std::runtime_error("icon: nothing to draw of " + names.front());
  const glm::vec2 centre = (low + high) * 0.5f;
  View view;
  view.yawDegrees = yaw_degrees;
  // The camera sits at the target's x and y; x turns back with the avatar.
  view.target = glm::vec3(centre.x, centre.y, 0);
  // The image is square, so one height serves both sides: items 0.43 wide and 0.2 high give 0.43 /
  // 0.86 = 0.5.
  view.height = std::max(high.x - low.x, high.y - low.y) / kFill;
  view.size = kIconSide;
  Image icon = Render(drawn, view);
  icon.name = names.front() + "_icon";
  return icon;
}

Image PictureIcon(const Image& picture, const glm::vec3& tint) {
  // The box starts inside out too; x1 stays -1 when no pixel reaches kPaintedAlpha.
  int x0 = picture.width, y0 = picture.height, x1 = -1, y1 = -1;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] >= kPaintedAlpha) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) throw std::runtime_error("icon: " + picture.name + " has nothing painted");
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  // A painted part of 220 by 110 pixels gets a scale of 110.08 / 220, about 0.5, and so covers
  // about 110 by 55 icon pixels, with margins of about 9 at the left and 36.5 at the top.
  const float scale = kFill * kIconSide / static_cast<float>(std::max(w, h));
  const float left = (kIconSide - w * scale) * 0.5f, top = (kIconSide - h * scale) * 0.5f;
  Image icon;
  icon.name = picture.name + "_icon";
  icon.width = icon.height = kIconSide;
  icon.rgba.resize(static_cast<std::size_t>(kIconSide) * kIconSide * 4);
  for (int y = 0; y < kIconSide; ++y)
    for (int x = 0; x < kIconSide; ++x) {
      // A box filter over the source pixels under this one, weighed by alpha.
      const float sx0 = (x - left) / scale, sx1 = (x + 1 - left) / scale;
      // The spans count from the corner of the crop box, not of the picture; x0 and y0 are added
      // back when a pixel is read.
      const float sy0 = (y - top) / scale, sy1 = (y + 1 - top) / scale;
      glm::vec3 sum(0);
      float alpha = 0;
      int count = 0;
      // Clamping to the crop box leaves these loops empty in the margins, where count stays 0 and
      // the bare backdrop shows. Source pixels touched in part count in full.
      for (int sy = std::max(0, int(std::floor(sy0))); sy < std::min(h, int(std::ceil(sy1))); ++sy)
        for (int sx = std::max(0, int(std::floor(sx0))); sx < std::min(w, int(std::ceil(sx1))); ++sx) {
          const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y0 + sy) * picture.width + x0 + sx) * 4];
          const float a = p[3] / 255.0f;
          sum += a * glm::vec3(p[0], p[1], p[2]) / 255.0f;
          alpha += a;
          ++count;
        }
      glm::vec3 colour = Backdrop(y);
      // sum / alpha is the mean colour of what is painted and alpha / count its coverage: one
      // opaque red pixel among three clear ones mixes pure red in at 0.25, with no dark fringe
      // from the clear ones. The test keeps a fully clear patch from dividing by zero.
      if (count > 0 && alpha > 0) colour = glm::mix(colour, tint * sum / alpha, alpha / count);
      std::uint8_t* out = &icon.rgba[(static_cast<std::size_t>(y) * kIconSide + x) * 4];
      for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::clamp(colour[k], 0.0f, 1.0f) * 255 + 0.5f);
      out[3] = 255;
    }
  return icon;
}

Image NoneIcon(const std::string& name) {
  Canvas c(kIconSide, kIconSide);
  cairo_t* cr = c.cr();
  cairo_pattern_t* backdrop = cairo_pattern_create_linear(0, 0, 0, kIconSide);
  const glm::vec3 top = Backdrop(0), bottom = Backdrop(kIconSide - 1);
  cairo_pattern_add_color_stop_rgb(backdrop, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(backdrop, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, backdrop);
  cairo_paint(cr);
  // The context keeps its own reference to the pattern, so ours can be dropped here.
  cairo_pattern_destroy(backdrop);
  // A ring crossed from its upper left to its lower right.
  constexpr double kMid = kIconSide / 2.0, kRadius = 34, kWidth = 9;
  c.SetColor({0.55, 0.58, 0.7, 1});
  cairo_set_line_width(cr, kWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, kMid, kMid, kRadius, 0, 2 * M_PI);
  cairo_stroke(cr);
  // Puts the stroke's ends on the ring at 45 degrees: 34 * 0.7071 is about 24, so it runs from
  // about (40, 40) to (88, 88).
  const double d = kRadius * M_SQRT1_2;
  cairo_move_to(cr, kMid - d, kMid - d);
  cairo_line_to(cr, kMid + d, kMid + d);
  cairo_stroke(cr);
  return c.ToImage(name, false);
}

}  // namespace kit
