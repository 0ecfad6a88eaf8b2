/*
 * Turns interface elements into meshes and materials, and decides whether a touch lands on an
 * image. Build is the path for every graphic: it works out the colour, lets PopulateMesh fill a
 * scratch mesh, snaps and clips that in view pixels, and copies it to the real mesh only if
 * something changed. Image and RawImage supply their own shapes through PopulateMesh. Image's
 * touch test uses the same drawn rectangle and slices as its drawing, so a change to either must
 * keep the two in step.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_texts.h"

namespace engine {
namespace {

constexpr glm::vec3 kFacingViewer{0, 0, -1};

/// The sprite's rectangle as texture coordinates: its two corners.
std::pair<glm::vec2, glm::vec2> SpriteUv(const Sprite& sprite) {
  // In a 256 x 128 texture, the rectangle (64, 32, 64, 64) becomes (0.25, 0.25) to (0.5, 0.75).
  // The division needs a texture with both sides above 0, which callers check.
  const glm::vec2 size(sprite.texture->width(), sprite.texture->height());
  const glm::vec2 min = glm::vec2(sprite.rect.x, sprite.rect.y) / size;
  const glm::vec2 max = glm::vec2(sprite.rect.x + sprite.rect.z, sprite.rect.y + sprite.rect.w) / size;
  return {min, max};
}

/// Borders `low` and `high` (canvas units) that together are wider than
/// `length` shrink in proportion, so the corners meet and never overlap.
/// A middle band that is stretched shows its texels' centres only, so the
/// border's texels never bleed into it through filtering.
SliceAxis Slice(float min, float length, float low, float high, float uvMin, float uvMax, float uvLow, float uvHigh,
                float texel, float unitsPerTexel) {
  const float total = low + high;
  // Borders of 30 and 10 in a length of 20 become 15 and 5, leaving a middle band of no width,
  // which PopulateMesh then skips.
  if (total > length && total > 0) {
    low *= length / total;
    high *= length / total;
  }
  // Four cuts bound three bands, and each band has its own pair of texture ends. Keeping them
  // separate lets the middle band be inset below without moving the borders' texels.
  SliceAxis axis{{min, min + low, min + length - high, min + length},
                 {glm::vec2(uvMin, uvMin + uvLow), glm::vec2(uvMin + uvLow, uvMax - uvHigh), glm::vec2(uvMax - uvHigh, uvMax)}};
  const float span = axis.uv[1].y - axis.uv[1].x;
  const float texels = texel > 0 ? span / texel : 0;
  constexpr float kStretched = 0.5f;  // canvas units beyond the texels' own size
  // A middle of 32 texels at one unit each, drawn 100 units long, is stretched and gets the inset;
  // drawn 32 long it keeps its exact edges. In a band no wider than a texel both ends meet at its
  // middle.
  if (texels > 0 && std::fabs((length - low - high) - texels * unitsPerTexel) > kStretched) {
    const float inset = std::min(texel, span) * 0.5f;
    axis.uv[1] += glm::vec2(inset, -inset);
  }
  return axis;
}

/// Where a ray from the rectangle's centre at `radians` leaves it.
glm::vec2 OnBoundary(const UiRect& rect, float radians) {
  const glm::vec2 d(std::cos(radians), std::sin(radians));
  const glm::vec2 half = rect.size * 0.5f;
  // The nearer of the vertical and horizontal sides is where the ray leaves. For 200 x 100 at 45
  // degrees the distances are about 141 and 71, so it leaves through the top, at (50, 50) from the
  // centre. A direction nearly parallel to a pair of sides skips them, avoiding a division by
  // almost 0; sine and cosine are never both that small.
  float t = std::numeric_limits<float>::max();
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, half.x / std::fabs(d.x));
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, half.y / std::fabs(d.y));
  return rect.center() + d * t;
}

// Reads the one texel under the point, without filtering. The clamp matters at the far edge: in a
// texture 64 wide, u = 1 gives 64, which becomes column 63. Pixels are four bytes each with alpha
// last, and must be present.
float TexelAlpha(const Texture& texture, const glm::vec2& uv) {
  const int x = std::clamp(static_cast<int>(std::floor(uv.x * texture.width())), 0, texture.width() - 1);
  const int y = std::clamp(static_cast<int>(std::floor(uv.y * texture.height())), 0, texture.height() - 1);
  return texture.pixels()[(std::size_t(y) * std::size_t(texture.width()) + std::size_t(x)) * 4 + 3] / 255.0f;
}

}  // namespace

void UiMeshBuilder::Quad(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax,
                         const glm::vec4& color) {
  // The corners run bottom left, top left, top right, bottom right, so with y up both triangles
  // wind clockwise.
  const std::uint32_t a = Add({min, uvMin, color});
  const std::uint32_t b = Add({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
  const std::uint32_t c = Add({max, uvMax, color});
  const std::uint32_t d = Add({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  Triangle(a, b, c);
  Triangle(a, c, d);
}

// Cuts each triangle against the box one side at a time, in view pixels, because the box is
// upright there but may not be in the element's space. The results are carried back through the
// inverse, so `toView` must be invertible. Texture coordinates and colours are blended along cut
// edges, so the picture isn't distorted.
void ClipMesh(UiMeshBuilder& mesh, const glm::mat4& toView, const glm::vec4& clip) {
  struct Corner {
    glm::vec2 at;  // in view pixels
    glm::vec2 uv;
    glm::vec4 color;
  };
  auto mix = [](const Corner& a, const Corner& b, float t) {
    return Corner{glm::mix(a.at, b.at, t), glm::mix(a.uv, b.uv, t), glm::mix(a.color, b.color, t)};
  };
  const glm::mat4 fromView = glm::inverse(toView);
  UiMeshBuilder out;
  std::vector<Corner> polygon, next;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    polygon.clear();
    for (std::size_t k = 0; k < 3; ++k) {
      const UiVertex& v = mesh.vertices[mesh.indices[i + k]];
      polygon.push_back({glm::vec2(toView * glm::vec4(v.position, 0, 1)), v.uv, v.color});
    }
    // Against each side of the box in turn: x >= x0, x <= x1, y >= y0, y <= y1.
    for (int side = 0; side < 4 && !polygon.empty(); ++side) {
      const int axis = side / 2;
      const float edge = side % 2 == 0 ? clip[axis] : clip[axis + 2];
      const float sign = side % 2 == 0 ? 1.0f : -1.0f;
      next.clear();
      for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Corner& a = polygon[k];
        const Corner& b = polygon[(k + 1) % polygon.size()];
        // Distances are positive inside, whichever side is tested. An edge from 3 inside to 1
        // outside is cut at 3 / (3 + 1) = 0.75 of its length; a corner exactly on the side is
        // kept.
        const float da = (a.at[axis] - edge) * sign, db = (b.at[axis] - edge) * sign;
        if (da >= 0) next.push_back(a);
        if ((da >= 0) != (db >= 0)) next.push_back(mix(a, b, da / (da - db)));
      }
      polygon.swap(next);
    }
    if (polygon.size() < 3) continue;
    // Slots count by triangle, so all pieces of a triangle keep its texture. One beyond the end of
    // the list takes slot 0.
    out.slot = i / 3 < mesh.slots.size() ? mesh.slots[i / 3] : 0;
    const std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
    // Triangles no longer share corners after this: a quad wholly inside the box goes in with four
    // vertices and comes out with six.
    for (const Corner& c : polygon) out.Add({glm::vec2(fromView * glm::vec4(c.at, 0, 1)), c.uv, c.color});
    // A cut triangle stays convex, so a fan from its first corner covers it: five corners make
    // three triangles.
    for (std::uint32_t k = 1; k + 1 < polygon.size(); ++k) out.Triangle(first, first + k, first + k + 1);
  }
  mesh = std::move(out);
}

// Graphic ---------------------------------------------------------------------

void Graphic::PopulateMesh(UiMeshBuilder& mesh, const UiRect& rect, const glm::vec4& c) const {
  mesh.Quad(rect.min, rect.max(), {0, 0}, {1, 1}, c);
}

// Returns whether there is anything to draw. On false the mesh keeps the contents of an earlier
// build, so the caller must not draw it.
bool Graphic::Build(const UiRect& rect, float groupAlpha, const Placement& placement) {
  glm::vec4 shown = color * tint;
  shown.a *= groupAlpha;
  if (shown.a <= 0) return false;
  scratch_.Clear();
  Prepare(rect, placement);
  PopulateMesh(scratch_, rect, shown);
  const glm::mat4& to_view = placement.toView;
  // Snapping goes to view pixels, rounds, and comes back. Neighbouring quads whose corners
  // coincide round alike, so no gap opens between them. It comes before clipping, so the cut
  // follows the mask's exact box and not a rounded one.
  if (placement.snapToPixels && placement.upright()) {
    const glm::mat4 from_view = glm::inverse(to_view);
    for (UiVertex& v : scratch_.vertices)
      v.position = glm::vec2(from_view * glm::vec4(glm::round(glm::vec2(to_view * glm::vec4(v.position, 0, 1))), 0, 1));
  }
  if (placement.clip) ClipMesh(scratch_, to_view, *placement.clip);
  if (scratch_.indices.empty()) return false;

  // One sub-mesh a slot in use, in slot order.
  std::vector<int> used(scratch_.slots);
  // Slots 2, 0, 2 reduce to 0, 2. The search below turns a slot into its place in this list, so
  // triangles of slot 2 go to sub-mesh 1; the materials further down follow the same order.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  std::vector<SubMesh> parts(used.size());
  for (std::size_t t = 0; t < scratch_.slots.size(); ++t) {
    const auto at = std::lower_bound(used.begin(), used.end(), scratch_.slots[t]) - used.begin();
    parts[std::size_t(at)].indices.insert(parts[std::size_t(at)].indices.end(), scratch_.indices.begin() + long(t * 3),
                                           scratch_.indices.begin() + long(t * 3 + 3));
  }

  Mesh& m = *mesh_;
  const std::size_t n = scratch_.vertices.size();
  // The vertex count is compared first, so the loop below can index the mesh without running past
  // its end. Texture coordinates and colours need no count of their own, as they are resized
  // together with the positions.
  bool same = m.positions.size() == n && m.subMeshes.size() == parts.size();
  for (std::size_t i = 0; same && i < parts.size(); ++i) same = m.subMeshes[i].indices == parts[i].indices;
  for (std::size_t i = 0; same && i < n; ++i) {
    const UiVertex& v = scratch_.vertices[i];
    same = m.positions[i] == glm::vec3(v.position, 0) && m.uv0[i] == v.uv && m.colors[i] == v.color;
  }
  // An element that came out the same keeps its mesh and version number, so the version moves only
  // when the contents do. The normals are constant and therefore not compared.
  if (!same) {
    m.positions.resize(n);
    m.uv0.resize(n);
    m.colors.resize(n);
    m.normals.assign(n, kFacingViewer);
    for (std::size_t i = 0; i < n; ++i) {
      const UiVertex& v = scratch_.vertices[i];
      m.positions[i] = glm::vec3(v.position, 0);
      m.uv0[i] = v.uv;
      m.colors[i] = v.color;
    }
    m.subMeshes = std::move(parts);
    m.RecalculateBounds();
    ++m.version;
  }

  // Existing materials are reused, new ones are made only when more slots are in use than before,
  // and the resize drops any left over.
  while (materials_.size() < used.size())
    materials_.push_back(std::make_shared<Material>("interface element", kDefaultShader));
  materials_.resize(used.size());
  for (std::size_t i = 0; i < used.size(); ++i) {
    Material& drawn = *materials_[i];
    // The values are copied into the element's own material, so setting its texture below leaves
    // the shared `material` as it was. Both branches replace everything from the last build, so no
    // earlier texture lingers when SlotTexture returns none.
    if (material) {
      drawn.shaderName = material->shaderName;
      drawn.renderQueue = material->renderQueue;
      drawn.colors = material->colors;
      drawn.floats = material->floats;
      drawn.textures = material->textures;
    } else {
      drawn.shaderName = kDefaultShader;
      drawn.renderQueue = -1;
      drawn.colors.clear();
      drawn.floats.clear();
      drawn.textures.clear();
    }
    if (std::shared_ptr<Texture> texture = SlotTexture(used[i])) drawn.SetTexture("_MainTex", std::move(texture));
  }
  return true;
}

// Starts at the object itself and goes up to the root. One active group that forbids interaction
// is enough, and a group further down cannot lift it.
bool GroupsAllowInteraction(const Object& object) {
  for (const Object* o = &object; o; o = o->parent())
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
      if (group->isActiveAndEnabled() && !group->interactable) return false;
  return true;
}

// Image -----------------------------------------------------------------------

UiRect Image::DrawnRect(const UiRect& rect) const {
  // Only simple images keep their aspect; the sliced and filled kinds use the whole rectangle.
  if (!preserveAspect || !sprite || sprite->rect.z <= 0 || sprite->rect.w <= 0 || type != ImageType::kSimple)
    return rect;
  const float aspect = sprite->rect.z / sprite->rect.w;
  // The side that is too long is shortened and the result centred. A 200 x 100 sprite has aspect
  // 2: in 300 x 100 it is drawn 200 x 100, and in 100 x 100 it is drawn 100 x 50.
  glm::vec2 size = rect.size;
  if (size.x / std::max(size.y, 1e-6f) > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  return {rect.center() - size * 0.5f, size};
}

void Image::PopulateMesh(UiMeshBuilder& mesh, const UiRect& rect, const glm::vec4& c) const {
  // Without a usable texture the coordinates span 0 to 1, and a sliced image falls through to the
  // plain quad further down.
  glm::vec2 uv0(0, 0), uv1(1, 1);
  if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0)
    std::tie(uv0, uv1) = SpriteUv(*sprite);
  const UiRect drawn = DrawnRect(rect);

  if (type == ImageType::kSliced && sprite && sprite->texture && sprite->texture->width() > 0 &&
      sprite->texture->height() > 0) {
    const SliceAxis x = SliceOf(0, drawn), y = SliceOf(1, drawn);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        if (row == 1 && column == 1 && !fillCenter) continue;
        // Bands of no size, such as a border of 0, would only add triangles without area.
        if (x.at[column + 1] <= x.at[column] || y.at[row + 1] <= y.at[row]) continue;
        mesh.Quad({x.at[column], y.at[row]}, {x.at[column + 1], y.at[row + 1]}, {x.uv[column].x, y.uv[row].x},
                  {x.uv[column].y, y.uv[row].y}, c);
      }
    return;
  }

  if (type != ImageType::kFilled) {
    mesh.Quad(drawn.min, drawn.max(), uv0, uv1, c);
    return;
  }
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  // A straight fill cuts the rectangle and the texture coordinates by the same share, so the
  // sprite is uncovered and not squeezed. At 0.25 from origin 0, a width of 200 draws its first 50
  // units with the first quarter of the texture; any other origin keeps the far end.
  if (fillMethod != FillMethod::kRadial360) {
    const int axis = fillMethod == FillMethod::kHorizontal ? 0 : 1;
    glm::vec2 min = drawn.min, max = drawn.max(), umin = uv0, umax = uv1;
    if (fillOrigin == 0) {
      max[axis] = min[axis] + drawn.size[axis] * amount;
      umax[axis] = umin[axis] + (uv1[axis] - uv0[axis]) * amount;
    } else {
      min[axis] = max[axis] - drawn.size[axis] * amount;
      umin[axis] = umax[axis] - (uv1[axis] - uv0[axis]) * amount;
    }
    mesh.Quad(min, max, umin, umax, c);
    return;
  }
  // Radial: a fan from the centre to the rectangle's edge, broken at each
  // corner the sweep passes so that its triangles cover the rectangle exactly.
  constexpr float kPi = 3.14159265358979f;
  constexpr float kOriginAngle[] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
  const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
  // The amount is above 0 here, so the sweep is never 0 and can be divided by below. Its sign
  // carries the direction.
  const float sweep = amount * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
  std::vector<float> angles{start};
  const float corner = std::atan2(drawn.size.y, drawn.size.x);
  std::vector<float> corners;
  for (float k : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
    for (float turn : {-2 * kPi, 0.0f, 2 * kPi}) {
      // A sweep may run past a full turn's boundary, so each corner is also tried one turn earlier
      // and later. From 0, a clockwise quarter ends at -90 degrees; the bottom right corner of a
      // square, at 315, is found as -45.
      const float a = k + turn;
      // The share of the sweep at which the corner is passed, from 0 to 1 in either direction. The
      // strict bounds leave out corners at the start or end, whose angles are added separately.
      const float along = (a - start) / sweep;
      if (along > 0 && along < 1) corners.push_back(a);
    }
  std::sort(corners.begin(), corners.end(),
            [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(start + sweep);
  auto uv_at = [&](const glm::vec2& p) { return uv0 + (p - drawn.min) / drawn.size * (uv1 - uv0); };
  const glm::vec2 centre = drawn.center();
  // The triangles share this centre vertex. A full turn over a square from the bottom has six rim
  // points, the start, four corners and the end, and so five triangles.
  const std::uint32_t hub = mesh.Add({centre, uv_at(centre), c});
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const glm::vec2 p = OnBoundary(drawn, angles[i]);
    const std::uint32_t index = mesh.Add({p, uv_at(p), c});
    if (i > 0) mesh.Triangle(hub, previous, index);
    previous = index;
  }
}

// Borders are given in texels and needed in two measures. With a multiplier of 2 and a texture 64
// wide, a border of 16 covers 8 canvas units and 0.25 of the texture. The sprite and its texture
// must exist, with sides above 0.
SliceAxis Image::SliceOf(int axis, const UiRect& drawn) const {
  const auto [uv0, uv1] = SpriteUv(*sprite);
  const float units = 1 / std::max(pixelsPerUnitMultiplier, 1e-6f);
  const float texel = 1.0f / float(axis == 0 ? sprite->texture->width() : sprite->texture->height());
  // The border's low and high sides on this axis: left and right, or bottom and top.
  const float low = sprite->border[axis], high = sprite->border[axis + 2];
  return Slice(drawn.min[axis], drawn.size[axis], low * units, high * units, uv0[axis], uv1[axis], low * texel,
               high * texel, texel, units);
}

float Image::AlphaAt(const glm::vec2& local, const UiRect& rect) const {
  // With no picture to read, the point counts as opaque, so the touch isn't lost.
  if (!sprite || !sprite->texture) return 1;
  const Texture& texture = *sprite->texture;
  if (texture.pixels().empty() || texture.width() < 1 || texture.height() < 1) return 1;
  const auto [uv0, uv1] = SpriteUv(*sprite);
  const UiRect drawn = DrawnRect(rect);
  glm::vec2 uv;
  // Undoes the slicing: finds the band the point lies in, then carries its share of that band over
  // to the band's texture range. Halfway along a stretched middle reads the middle texel, however
  // long the band is drawn.
  if (type == ImageType::kSliced) {
    const SliceAxis axes[2] = {SliceOf(0, drawn), SliceOf(1, drawn)};
    for (int a = 0; a < 2; ++a) {
      const SliceAxis& s = axes[a];
      const int band = local[a] < s.at[1] ? 0 : (local[a] < s.at[2] ? 1 : 2);
      const float span = s.at[band + 1] - s.at[band];
      const float t = span > 0 ? (local[a] - s.at[band]) / span : 0;
      uv[a] = s.uv[band].x + t * (s.uv[band].y - s.uv[band].x);
    }
  } else {
    const glm::vec2 t = (local - drawn.min) / drawn.size;
    // Outside the drawn part, as beside a sprite that keeps its aspect, there is nothing to hit.
    if (t.x < 0 || t.y < 0 || t.x > 1 || t.y > 1) return 0;
    uv = uv0 + t * (uv1 - uv0);
  }
  return TexelAlpha(texture, uv);
}

bool Image::HitsAt(const glm::vec2& local, const UiRect& rect) const {
  // At 0 or below, the whole rectangle takes touches without a look at the texture; above 1 no
  // alpha could reach the threshold.
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  // This is tested before AlphaAt so that the image can warn, once for each image and not on every
  // touch. The touch then counts as a hit.
  if (sprite && sprite->texture && sprite->texture->pixels().empty()) {
    if (!warned_unreadable_) Engine::Current().console().Warning(fmt::format(ui_text::kHitTestUnreadable, object().name()));
    warned_unreadable_ = true;
    return true;
  }
  // The texture's own alpha decides, without the element's colour or its groups. At a threshold of
  // 0.5, a byte of 128 (about 0.502) hits and 127 (about 0.498) misses.
  return AlphaAt(local, rect) >= alphaHitTestMinimumThreshold;
}

// RawImage --------------------------------------------------------------------

void RawImage::PopulateMesh(UiMeshBuilder& mesh, const UiRect& rect, const glm::vec4& c) const {
  // `uvRect` holds a corner and a size, not two corners: (0.5, 0, 0.5, 1) shows the right half.
  // Values past 0 to 1 are passed on unclamped.
  const glm::vec2 uv0(uvRect.x, uvRect.y);
  mesh.Quad(rect.min, rect.max(), uv0, uv0 + glm::vec2(uvRect.z, uvRect.w), c);
}

}  // namespace engine
