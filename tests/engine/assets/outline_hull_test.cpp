// The outline pass's reduced triangles: fewer, over the same vertices, close
// to the surface, with open edges where they were.

#include <array>
#include <cmath>
#include <numbers>
#include <set>

#include <gmock/gmock.h>

#include "engine/assets/mesh.h"
#include "engine/assets/outline_hull.h"

namespace velnari_test {
namespace {

/// A cap of a sphere of `radius` from the top down to `down` radians (pi: the
/// whole sphere), `rings` by `segments` quads; its rim is an open edge
/// unless it reaches the bottom.
struct Cap {
  engine::Mesh mesh{"cap"};
  std::vector<glm::vec3>& positions = mesh.positions;
  std::vector<std::uint32_t>& indices = mesh.subMeshes.emplace_back().indices;
  std::set<std::uint32_t> rim;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> seam;  // the two copies of each seam vertex
};

/// Made in place: the cap's references point into its own mesh.
void MakeCap(Cap& cap, float radius, double down, int rings, int segments) {
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {  // the seam column repeats, as a texture seam does
      const double a = down * r / rings, b = 2 * std::numbers::pi * s / segments;
      cap.positions.emplace_back(radius * std::sin(a) * std::cos(b), radius * std::cos(a), radius * std::sin(a) * std::sin(b));
      if (r == rings && down < std::numbers::pi) cap.rim.insert(std::uint32_t(r * (segments + 1) + s));
    }
  for (int r = 1; r < rings; ++r)
    cap.seam.emplace_back(std::uint32_t(r * (segments + 1)), std::uint32_t(r * (segments + 1) + segments));
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
      cap.indices.insert(cap.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
}

float DistanceToTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  if (glm::length(n) < 1e-12f) return glm::length(p - a);
  const glm::vec3 u = glm::normalize(n);
  const glm::vec3 q = p - u * glm::dot(p - a, u);
  const auto inside = [&](const glm::vec3& x, const glm::vec3& y) { return glm::dot(glm::cross(y - x, q - x), n) >= 0; };
  if (inside(a, b) && inside(b, c) && inside(c, a)) return std::abs(glm::dot(p - a, u));
  const auto segment = [&](const glm::vec3& x, const glm::vec3& y) {
    const float t = glm::clamp(glm::dot(p - x, y - x) / glm::dot(y - x, y - x), 0.0f, 1.0f);
    return glm::length(p - (x + t * (y - x)));
  };
  return std::min({segment(a, b), segment(b, c), segment(c, a)});
}

TEST(OutlineHull, HalvesASmoothSurfaceAndStaysOnIt) {
  for (const double down : {std::numbers::pi, std::numbers::pi / 2}) {
    Cap cap;
    MakeCap(cap, 0.1f, down, 48, 64);
    const std::vector<std::uint32_t> hull = engine::OutlineHullIndices(cap.mesh, cap.mesh.subMeshes[0]);
    ASSERT_FALSE(hull.empty()) << down;
    EXPECT_EQ(hull.size() % 3, 0u);
    EXPECT_LT(hull.size(), cap.indices.size() / 2) << down;
    std::set<std::uint32_t> used(hull.begin(), hull.end());
    for (std::uint32_t v : used) ASSERT_LT(v, cap.positions.size());
    // Every original vertex lies near the reduced surface: within twice the
    // error, as the reducer's measure of it is an estimate.
    float worst = 0;
    for (const glm::vec3& p : cap.positions) {
      float nearest = INFINITY;
      for (std::size_t i = 0; i < hull.size(); i += 3)
        nearest = std::min(nearest, DistanceToTriangle(p, cap.positions[hull[i]], cap.positions[hull[i + 1]],
                                                       cap.positions[hull[i + 2]]));
      worst = std::max(worst, nearest);
    }
    EXPECT_LE(worst, 2 * engine::kOutlineHullError) << down;
    // The open rim of the cap keeps every vertex, so the outline's edge stays put.
    for (std::uint32_t v : cap.rim) EXPECT_TRUE(used.count(v)) << "rim vertex " << v;
    // A seam closes: both copies of a seam vertex stay or both go.
    for (const auto& [a, b] : cap.seam) EXPECT_EQ(used.count(a), used.count(b)) << "seam vertices " << a << ", " << b;
  }
}

TEST(OutlineHull, SmallOrFlatGainsNothingWorthASecondList) {
  Cap small, coarse;
  MakeCap(small, 0.1f, std::numbers::pi, 6, 8);  // below the triangle count worth reducing
  EXPECT_THAT(engine::OutlineHullIndices(small.mesh, small.mesh.subMeshes[0]), ::testing::IsEmpty());
  // A sphere so coarse that no triangle can go without straying too far keeps them all.
  MakeCap(coarse, 1.0f, std::numbers::pi, 12, 16);
  EXPECT_THAT(engine::OutlineHullIndices(coarse.mesh, coarse.mesh.subMeshes[0]), ::testing::IsEmpty());
  const engine::Mesh empty("empty");
  EXPECT_THAT(engine::OutlineHullIndices(empty, engine::SubMesh{}), ::testing::IsEmpty());
}

TEST(OutlineHull, KeepsTheTrianglesThatThinTheOutlineAsTheyAre) {
  // The upper half of the sphere draws half an outline or none (vertex
  // colours' alpha below 1): its triangles stay whole, the lower half is reduced.
  Cap cap;
  MakeCap(cap, 0.1f, std::numbers::pi, 48, 64);
  cap.mesh.colors.resize(cap.positions.size(), glm::vec4(1));
  std::set<std::array<std::uint32_t, 3>> thinned;
  for (std::size_t v = 0; v < cap.positions.size(); ++v)
    if (cap.positions[v].y > 0) cap.mesh.colors[v].a = cap.positions[v].y > 0.05f ? 0.0f : 0.5f;
  for (std::size_t i = 0; i < cap.indices.size(); i += 3) {
    std::array<std::uint32_t, 3> t{cap.indices[i], cap.indices[i + 1], cap.indices[i + 2]};
    for (std::uint32_t v : t)
      if (cap.mesh.colors[v].a < 1) {
        thinned.insert(t);
        break;
      }
  }
  const std::vector<std::uint32_t> hull = engine::OutlineHullIndices(cap.mesh, cap.mesh.subMeshes[0]);
  ASSERT_FALSE(hull.empty()) << "the lower half is worth reducing";
  std::set<std::array<std::uint32_t, 3>> kept;
  for (std::size_t i = 0; i < hull.size(); i += 3) kept.insert({hull[i], hull[i + 1], hull[i + 2]});
  for (const auto& t : thinned) EXPECT_TRUE(kept.count(t)) << "a triangle that thins the outline was reduced";
  EXPECT_LT(hull.size(), cap.indices.size());
}

}  // namespace
}  // namespace velnari_test
