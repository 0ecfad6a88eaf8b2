/*
 * Draws meshes on the CPU into an oversized frame of colour, depth, normal and mesh id, then
 * averages that down to an 8-bit image. The order of passes matters: opaque triangles fill all
 * four buffers, the outline pass reads depth, normal and id to paint lines into the colour, and
 * blended triangles go on last, testing depth without writing it. Each covered pixel gets its
 * surface colour from the material's shader name and textures, and then its light from the
 * interpolated normal. All lighting happens after the avatar is turned, so the light stays fixed
 * to the camera.
 */
#include "preview/raster.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// Samples per picture pixel along each axis: a 1024 picture is drawn at 2048 x 2048 and each pixel
// averages four samples.
constexpr int kSuper = 2;
constexpr float kDistance = 6.0f;  // camera distance: a long lens, little perspective

// Parallel row-major arrays, where pixel (x, y) sits at y * w + x in each.
struct Frame {
  int w, h;
  std::vector<float> depth;
  std::vector<glm::vec3> color, normal;
  std::vector<int> id;  // outlined material id + 1, 0 for none
};

// Bilinear lookup. A null or zero-width image gives white, so multiplying by it leaves a colour as
// it was. Texel centres lie at half steps, hence the -0.5: with width 4 and u = 0.5, x is 1.5, an
// even mix of texels 1 and 2.
glm::vec4 Sample(const Image* img, glm::vec2 uv) {
  if (!img || img->width == 0) return glm::vec4(1);
  float u = uv.x, v = 1 - uv.y;  // image rows run from the top
  if (img->repeat) {
    u -= std::floor(u);
    v -= std::floor(v);
  } else {
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
  }
  const float x = u * img->width - 0.5f, y = v * img->height - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto px = [&](int xi, int yi) {
    if (img->repeat) {
      // The % operator keeps the sign of its left side, so the width is added before a second %:
      // -1 in a width of 4 becomes 3, the far edge.
      xi = (xi % img->width + img->width) % img->width;
      yi = (yi % img->height + img->height) % img->height;
    } else {
      xi = std::clamp(xi, 0, img->width - 1);
      yi = std::clamp(yi, 0, img->height - 1);
    }
    const std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(yi) * img->width + xi) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  };
  return glm::mix(glm::mix(px(x0, y0), px(x0 + 1, y0), fx), glm::mix(px(x0, y0 + 1), px(x0 + 1, y0 + 1), fx), fy);
}

glm::vec4 Prop(const Material& m, const char* key, glm::vec4 fallback) {
  auto it = m.colors.find(key);
  return it == m.colors.end() ? fallback : it->second;
}

// Surface colour and coverage of a material at one point.
glm::vec4 Albedo(const DrawMesh& d, glm::vec2 uv, glm::vec2 uv2) {
  const Material& m = d.material;
  const glm::vec4 tex = Sample(d.texture, uv);
  const glm::vec4 color = Prop(m, "_Color", glm::vec4(1));
  // The second UV set runs along the gradient: y = 0 gives the end colour, y = 1 the main colour.
  if (m.shader == "Velnari/Hair3D") {
    const glm::vec4 g = glm::mix(Prop(m, "_EndColor", glm::vec4(1)), Prop(m, "_MainColor", glm::vec4(1)), uv2.y);
    return glm::vec4(glm::vec3(tex) * glm::vec3(g), 1);
  }
  // The texture's alpha is a tint mask here, not coverage: 0 keeps the texture's own colour, 1
  // multiplies it fully by _Color.
  if (m.shader == "Velnari/Eye") return glm::vec4(glm::vec3(tex) * glm::mix(glm::vec3(1), glm::vec3(color), tex.a), 1);
  // Alpha is again a mask: where it is 0 the skin colour shows in place of the texture.
  if (m.shader == "Velnari/Eye3D") {
    const glm::vec3 skin(Prop(m, "_SkinColor", glm::vec4(1)));
    return glm::vec4(glm::mix(skin, glm::vec3(tex), tex.a), 1);
  }
  if (m.shader == "Velnari/ClearOrNot") return color;
  if (m.shader == "Velnari/Lens") return Prop(m, "_LensColor", glm::vec4(1));
  if (m.blended) return glm::vec4(glm::vec3(tex) * glm::vec3(color), tex.a * color.a);
  return glm::vec4(glm::vec3(tex) * glm::vec3(color) * glm::vec3(Prop(m, "_SkinColor", glm::vec4(1))), 1);
}

// Expects unit vectors. The step from shadow to light is a narrow ramp on n·light: -0.3 and below
// is full shadow, -0.2 is half, -0.1 and above is fully lit. The rim adds up to 0.18 where the
// surface is edge-on to the eye, and is scaled by lit so it fades out in shadow.
glm::vec3 Shade(glm::vec3 albedo, glm::vec3 n, glm::vec3 toEye) {
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.5f, -0.77f));
  const float ndl = glm::dot(n, light);
  const float lit = 0.5f + 0.5f * std::clamp((ndl + 0.2f) / 0.1f, -1.0f, 1.0f);
  const glm::vec3 shadow = albedo * glm::vec3(0.87f, 0.80f, 0.86f);
  glm::vec3 c = glm::mix(shadow, albedo, lit);
  const float rim = std::pow(1 - std::clamp(glm::dot(n, toEye), 0.0f, 1.0f), 4.0f);
  c += rim * 0.18f * lit * glm::vec3(1);
  return glm::min(c, glm::vec3(1));
}

}  // namespace

Image Render(const std::vector<DrawMesh>& meshes, const View& view) {
  Frame f;
  f.w = f.h = view.size * kSuper;
  const std::size_t n = static_cast<std::size_t>(f.w) * f.h;
  // 1e30 marks a pixel nothing has covered; the outline pass tests for it with 1e29.
  f.depth.assign(n, 1e30f);
  f.color.assign(n, glm::vec3(0));
  f.normal.assign(n, glm::vec3(0));
  // Values in use: -1 for background, -2 for a mesh without outlines, 0 and up for the index of an
  // outlined mesh.
  f.id.assign(n, -1);
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x)
      f.color[static_cast<std::size_t>(y) * f.w + x] = glm::mix(glm::vec3(0.93f, 0.95f, 0.99f), glm::vec3(0.80f, 0.86f, 0.95f), float(y) / f.h);

  // The avatar turns; the camera stays on -z looking along +z.
  const float yaw = glm::radians(view.yawDegrees);
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  // A pure rotation, so it serves normals as well as positions.
  auto turn = [&](glm::vec3 p) { return glm::vec3(cy * p.x + sy * p.z, p.y, -sy * p.x + cy * p.z); };
  const glm::vec3 eye(view.target.x, view.target.y, -kDistance);
  // With height 1.12 this is 6 / 0.56, about 10.7, so a point at z = 0 and 0.56 above the target
  // lands on the top edge.
  const float focal = kDistance / (view.height * 0.5f);  // in half-heights of the picture
  // Returns pixel coordinates with y downwards and hands back the distance along z. Points must
  // lie in front of the eye, since it divides by that distance.
  auto project = [&](glm::vec3 p, float& depth) {
    const glm::vec3 q = p - eye;
    depth = q.z;
    const float sx = q.x / q.z * focal, syy = (q.y - 0.0f) / q.z * focal;
    return glm::vec2((sx * 0.5f + 0.5f) * f.w, (0.5f - syy * 0.5f) * f.h);
  };
  // The vertical target offset is in the eye position already.

  struct Tri {
    const DrawMesh* mesh;
    std::uint32_t a, b, c;
    float key;
    int id;
  };
  std::vector<Tri> blended;

  // Draws one triangle. Indices must be valid for positions; normals and each UV set must be empty
  // or cover the same vertices. Blended triangles are drawn from both sides.
  auto raster = [&](const DrawMesh& d, std::uint32_t ia, std::uint32_t ib, std::uint32_t ic, int id, bool blend) {
    const glm::vec3 pa = turn(d.positions[ia]), pb = turn(d.positions[ib]), pc = turn(d.positions[ic]);
    const glm::vec3 fn = glm::cross(pb - pa, pc - pa);
    if (!blend && glm::dot(fn, pa - eye) >= 0) return;  // back face
    float za, zb, zc;
    const glm::vec2 sa = project(pa, za), sb = project(pb, zb), sc = project(pc, zc);
    // Twice the signed area. Either sign works because the weights are divided by it; a triangle
    // seen edge-on is dropped before that division.
    const float area = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
    if (std::abs(area) < 1e-9f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({sa.x, sb.x, sc.x})))),
              x1 = std::min(f.w - 1, static_cast<int>(std::ceil(std::max({sa.x, sb.x, sc.x})))),
              y0 = std::max(0, static_cast<int>(std::floor(std::min({sa.y, sb.y, sc.y})))),
              y1 = std::min(f.h - 1, static_cast<int>(std::ceil(std::max({sa.y, sb.y, sc.y}))));
    const glm::vec3 na = d.normals.empty() ? fn : turn(d.normals[ia]), nb = d.normals.empty() ? fn : turn(d.normals[ib]),
                    nc = d.normals.empty() ? fn : turn(d.normals[ic]);
    auto uvAt = [&](const std::vector<glm::vec2>& uv, std::uint32_t i) { return uv.empty() ? glm::vec2(0.5f) : uv[i]; };
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p(x + 0.5f, y + 0.5f);
        // w0 is the share of corner a: 1 at a itself, 0 along the opposite edge. A negative weight
        // means the pixel centre lies outside.
        float w0 = ((sb.x - p.x) * (sc.y - p.y) - (sb.y - p.y) * (sc.x - p.x)) / area;
        float w1 = ((sc.x - p.x) * (sa.y - p.y) - (sc.y - p.y) * (sa.x - p.x)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * za + w1 * zb + w2 * zc;
        const std::size_t i = static_cast<std::size_t>(y) * f.w + x;
        // Opaque pixels must be strictly nearer, so the first one drawn wins a tie. Blended ones
        // may lie up to 0.0015 behind, which lets a decal resting on a surface show despite
        // rounding.
        if (blend ? z > f.depth[i] + 0.0015f : z >= f.depth[i]) continue;
        glm::vec3 nrm = glm::normalize(w0 * na + w1 * nb + w2 * nc);
        // A blended triangle seen from behind is lit as if its normal faced the viewer.
        if (blend && glm::dot(nrm, eye - (w0 * pa + w1 * pb + w2 * pc)) < 0) nrm = -nrm;
        const glm::vec2 uv = w0 * uvAt(d.uvs, ia) + w1 * uvAt(d.uvs, ib) + w2 * uvAt(d.uvs, ic);
        const glm::vec2 uv2 = w0 * uvAt(d.uvs2, ia) + w1 * uvAt(d.uvs2, ib) + w2 * uvAt(d.uvs2, ic);
        const glm::vec4 al = Albedo(d, uv, uv2);
        const glm::vec3 toEye = glm::normalize(eye - (w0 * pa + w1 * pb + w2 * pc));
        const glm::vec3 c = Shade(glm::vec3(al), nrm, toEye);
        if (blend) {
          f.color[i] = glm::mix(f.color[i], c, al.a);
        } else {
          f.depth[i] = z;
          f.color[i] = c;
          f.normal[i] = nrm;
          f.id[i] = id;
        }
      }
  };

  for (std::size_t m = 0; m < meshes.size(); ++m) {
    const DrawMesh& d = meshes[m];
    const bool outlined = d.material.floats.count("_Outline") && d.material.floats.at("_Outline") > 0;
    const int id = outlined ? static_cast<int>(m) : -2;
    // One or two leftover indices at the end are ignored.
    for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
      // Blended triangles wait until the outlines are done, keyed by the depth of their centre.
      if (d.material.blended) {
        float z;
        project(turn((d.positions[d.indices[t]] + d.positions[d.indices[t + 1]] + d.positions[d.indices[t + 2]]) / 3.0f), z);
        blended.push_back({&d, d.indices[t], d.indices[t + 1], d.indices[t + 2], z, id});
      } else {
        raster(d, d.indices[t], d.indices[t + 1], d.indices[t + 2], id, false);
      }
    }
  }

  // Outlines: where the depth jumps, the normal turns sharply or one
  // outlined mesh meets another.
  std::vector<glm::vec3> lined = f.color;
  // Distance to the compared neighbours in oversized pixels, one pixel of the final picture. The
  // loops stay r away from the border so that each neighbour exists.
  const int r = 2;
  for (int y = r; y < f.h - r; ++y)
    for (int x = r; x < f.w - r; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * f.w + x;
      bool edge = false;
      for (int k = 0; k < 4 && !edge; ++k) {
        const int dx = k == 0 ? r : k == 1 ? -r : 0, dy = k == 2 ? r : k == 3 ? -r : 0;
        const std::size_t j = static_cast<std::size_t>(y + dy) * f.w + (x + dx);
        const bool mine = f.id[i] >= 0, theirs = f.id[j] >= 0;
        if (!mine && !theirs) continue;
        // An uncovered pixel has depth 1e30, so it passes this test beside an outlined mesh, while
        // the next test marks the mesh's own side. Silhouettes are thus lined on both sides, but
        // steps and creases inside the figure only on the farther side. A normal product below
        // 0.35 means a turn of more than about 70 degrees.
        if (f.depth[i] > f.depth[j] + 0.012f && theirs) edge = true;  // i lies behind an outlined j
        else if (f.depth[j] > 1e29f && mine) edge = true;           // silhouette against the sky
        else if (mine && theirs && f.id[i] != f.id[j] && f.depth[i] > f.depth[j] + 0.01f) edge = true;
        else if (mine && theirs && f.depth[j] < 1e29f && glm::dot(f.normal[i], f.normal[j]) < 0.35f && f.depth[i] > f.depth[j]) edge = true;
      }
      if (edge) lined[i] = glm::vec3(0.22f, 0.16f, 0.2f);
    }
  f.color.swap(lined);

  // Farthest first, as each layer mixes with what is already behind it. The stable sort keeps mesh
  // order for equal depths.
  std::stable_sort(blended.begin(), blended.end(), [](const Tri& a, const Tri& b) { return a.key > b.key; });
  for (const Tri& t : blended) raster(*t.mesh, t.a, t.b, t.c, t.id, true);

  Image out;
  out.width = out.height = view.size;
  out.rgba.resize(static_cast<std::size_t>(view.size) * view.size * 4);
  for (int y = 0; y < view.size; ++y)
    for (int x = 0; x < view.size; ++x) {
      glm::vec3 c(0);
      for (int sy2 = 0; sy2 < kSuper; ++sy2)
        for (int sx2 = 0; sx2 < kSuper; ++sx2) c += f.color[static_cast<std::size_t>(y * kSuper + sy2) * f.w + x * kSuper + sx2];
      c /= float(kSuper * kSuper);
      std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * view.size + x) * 4];
      // Adding 0.5 rounds to nearest, as the cast alone would cut down: 0.5 becomes 128.
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255 + 0.5f);
      p[3] = 255;
    }
  return out;
}

}  // namespace kit
