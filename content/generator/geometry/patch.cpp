/*
 * Samples a surface function into an indexed grid of triangles, and records a second surface as a
 * blend shape on that grid. Both walk the samples row by row with u fastest, so offsets match
 * vertices by array position alone. Normals come from differences of the surface function, not
 * from the triangles.
 */
#include "geometry/patch.h"

namespace kit {
namespace {

constexpr float kStep = 1e-3f;  // parameter step of the derivatives

glm::vec3 PatchNormal(const Surface& s, float u, float v) {
  // At an edge the difference is one-sided: u = 0 samples 0 and 0.001. The shorter span only
  // scales the cross product, which is normalised anyway.
  const float u0 = std::max(0.0f, u - kStep), u1 = std::min(1.0f, u + kStep);
  const float v0 = std::max(0.0f, v - kStep), v1 = std::min(1.0f, v + kStep);
  const glm::vec3 n = glm::cross(s(u1, v) - s(u0, v), s(u, v1) - s(u, v0));
  const float len = glm::length(n);
  return len > 1e-20f ? n / len : glm::vec3(0, 0, -1);
}

}  // namespace

TriMesh MakePatch(const Surface& surface, int nu, int nv) {
  TriMesh mesh;
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) {
      const float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
      mesh.positions.push_back(surface(u, v));
      mesh.normals.push_back(PatchNormal(surface, u, v));
      mesh.uvs.emplace_back(u, v);
    }
  // With nu = 2 a row holds 3 vertices, so at(1, 1) is 4.
  auto at = [nu](int i, int j) { return static_cast<std::uint32_t>(j * (nu + 1) + i); };
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
  return mesh;
}

// `nu`, `nv` and the vertex order must still be those `MakePatch` used; nothing here checks them.
void AddPatchMorph(TriMesh& patch, const std::string& name, const Surface& rest, const Surface& target, int nu,
                   int nv) {
  MorphTarget morph;
  morph.name = name;
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) {
      const float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
      morph.deltaPositions.push_back(target(u, v) - rest(u, v));
      morph.deltaNormals.push_back(PatchNormal(target, u, v) - PatchNormal(rest, u, v));
    }
  patch.morphs.push_back(std::move(morph));
}

}  // namespace kit
