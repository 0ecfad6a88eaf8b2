/*
 * Meshes simple distance fields and checks what each later geometry step does to the result: uv
 * seams, chart cuts, morphs and reduction. Closed and SignedVolume are the shared measures of
 * whether a surface is intact and faces outwards. The refusal tests fix the order of the steps:
 * cutting along seams comes before uvs are assigned, and reduction before blend shapes are added.
 */
#include <map>

#include <gtest/gtest.h>

#include "geometry/field.h"
#include "geometry/reduce.h"
#include "geometry/surface_nets.h"
#include "geometry/tri_mesh.h"
#include "geometry/uv.h"

namespace kit {
namespace {

// Every edge of a closed surface is shared by exactly two triangles, once in
// each direction.
bool Closed(const TriMesh& m) {
  // Counts directed edges by vertex index. A lone triangle 0, 1, 2 has the edge (0, 1) but no (1,
  // 0), so it is open. Vertices copied at one position also read as open, and an empty mesh reads
  // as closed.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
  for (std::size_t t = 0; t < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) ++edges[{m.indices[t + k], m.indices[t + (k + 1) % 3]}];
  for (const auto& [e, n] : edges)
    if (n != 1 || !edges.count({e.second, e.first})) return false;
  return true;
}

// Sums signed tetrahedra from the origin to each triangle: corners (1,0,0), (0,1,0), (0,0,1) give
// 1/6. For a closed mesh the origin's place does not matter, and the sum is positive when
// triangles wind counter-clockwise seen from outside.
float SignedVolume(const TriMesh& m) {
  float v = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3)
    v += glm::dot(m.positions[m.indices[t]], glm::cross(m.positions[m.indices[t + 1]], m.positions[m.indices[t + 2]])) / 6;
  return v;
}

TEST(MeshField, MakesClosedOutwardSurfacesOnTheFieldWithinTheBudget) {
  const struct {
    const char* what;
    Field field;
    // The exact volume, 4/3 pi abc for the first two shapes; 0 skips the volume check.
    float volume;
  } cases[] = {
      {"sphere", [](const glm::vec3& p) { return SdSphere(p, glm::vec3(0.01f), 0.1f); }, 4.18879e-3f},
      {"ellipsoid", [](const glm::vec3& p) { return SdEllipsoid(p, glm::vec3(0), {0.12f, 0.08f, 0.05f}); },
       2.0106e-3f},
      {"two blobs joined smoothly",
       [](const glm::vec3& p) {
         return SmoothMin(SdSphere(p, {-0.05f, 0, 0}, 0.06f), SdSphere(p, {0.05f, 0, 0}, 0.06f), 0.03f);
       },
       0},
  };
  for (const auto& c : cases) {
    MeshingOptions o;
    o.min = glm::vec3(-0.2f);
    o.max = glm::vec3(0.2f);
    o.cell = 0.004f;
    o.triangleBudget = 1500;
    const TriMesh m = MeshField(c.field, o);
    EXPECT_LE(m.triangleCount(), 1500u) << c.what;
    // The lower bound catches a reduction that goes far past the budget, and an empty mesh, which
    // would pass the checks on closure.
    EXPECT_GT(m.triangleCount(), 1000u) << c.what;
    EXPECT_TRUE(Closed(m)) << c.what;
    EXPECT_GT(SignedVolume(m), 0) << c.what << ": triangles face inwards";
    if (c.volume > 0) {
      EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * 0.04f) << c.what;
    }
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
      ASSERT_NEAR(c.field(m.positions[i]), 0, 2e-4f) << c.what << ": a vertex is off the surface";
      const glm::vec3 g = glm::normalize(Gradient(c.field, m.positions[i]));
      // A dot product of 0.999 allows about 2.6 degrees between the vertex normal and the field's
      // gradient.
      ASSERT_GT(glm::dot(m.normals[i], g), 0.999f) << c.what;
    }
  }
}

TEST(MeshField, CutsASurfaceOpenAtTheBox) {
  MeshingOptions o;
  // The box floor passes through the sphere's centre, so the lower half is missing and the rim
  // stays open.
  o.min = {-0.2f, 0.0f, -0.2f};
  o.max = glm::vec3(0.2f);
  o.cell = 0.01f;
  const TriMesh half = MeshField([](const glm::vec3& p) { return SdSphere(p, glm::vec3(0), 0.1f); }, o);
  EXPECT_FALSE(Closed(half));
  for (const glm::vec3& p : half.positions) EXPECT_GE(p.y, -1e-4f);
}

TEST(AssignUvs, CopiesVerticesAcrossACylinderSeamSoNoTriangleSpansTheTexture) {
  MeshingOptions o;
  o.min = glm::vec3(-0.2f);
  o.max = glm::vec3(0.2f);
  o.cell = 0.01f;
  TriMesh m = MeshField([](const glm::vec3& p) { return SdCapsule(p, {0, -0.1f, 0}, {0, 0.1f, 0}, 0.05f); }, o);
  const std::size_t before = m.vertexCount();
  UvCharts charts;
  // A single chart covers the whole capsule, so the only seam is where the angle wraps round.
  charts.chartOf = [](const glm::vec3&, const glm::vec3&) { return 0; };
  charts.project = [](int, const glm::vec3& p) { return CylinderUv(p, {0, -0.1f, 0}, {0, 0.1f, 0}, 0.05f, 0.05f); };
  charts.uPeriod = [](int) { return 6.0f; };  // 2 pi 0.05 / 0.05, rounded
  AssignUvs(m, charts);
  EXPECT_GT(m.vertexCount(), before);
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    if (std::abs(m.positions[m.indices[t]].y) > 0.1f) continue;  // the caps' poles take every angle
    float lo = 1e9f, hi = -1e9f;
    // One cell is about 0.2 wide in u, while a triangle left across the wrap would span nearly the
    // whole period of 6.
    for (int k = 0; k < 3; ++k) lo = std::min(lo, m.uvs[m.indices[t + k]].x), hi = std::max(hi, m.uvs[m.indices[t + k]].x);
    ASSERT_LT(hi - lo, 1.0f) << "a triangle stretches round the cylinder";
  }
}

TEST(CutAlongSeams, SplitsTheTrianglesTwoChartsShareAlongTheirMeetingLine) {
  // A closed capsule whose charts meet on the tilted plane x + 0.3 y = 0.01.
  MeshingOptions o;
  o.min = glm::vec3(-0.2f);
  o.max = glm::vec3(0.2f);
  o.cell = 0.01f;
  TriMesh m = MeshField([](const glm::vec3& p) { return SdCapsule(p, {-0.1f, 0, 0}, {0.1f, 0, 0}, 0.05f); }, o);
  const float volume = SignedVolume(m);
  const std::size_t triangles = m.triangleCount();
  const auto side = [](const glm::vec3& p) { return p.x + 0.3f * p.y - 0.01f; };
  ChartSeams seams;
  seams.chartAt = [&](const glm::vec3& p) { return side(p) < 0 ? 0 : 1; };
  // Negative inside chart a, zero on the meeting line, positive beyond it. The origin has side
  // -0.01, so it lies in chart 0 and its balance for a = 0 is -0.01.
  seams.balance = [&](const glm::vec3& p, int a, int) { return a == 0 ? side(p) : -side(p); };
  CutAlongSeams(m, seams);

  EXPECT_GT(m.triangleCount(), triangles);
  EXPECT_TRUE(Closed(m)) << "the cut must not open the surface";
  EXPECT_NEAR(SignedVolume(m), volume, std::abs(volume) * 1e-4f) << "the cut keeps the shape and its winding";
  EXPECT_EQ(m.normals.size(), m.positions.size());
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    // lo and hi are the triangle's extremes across the line, and the smaller overhang is what
    // counts: -0.008 and 0.001 pass with 0.001, -0.005 and 0.004 fail with 0.004.
    float lo = 1e9f, hi = -1e9f;
    for (int k = 0; k < 3; ++k) lo = std::min(lo, side(m.positions[m.indices[t + k]])), hi = std::max(hi, side(m.positions[m.indices[t + k]]));
    // Each triangle lies on one side, its cut corners on the line (kept a
    // little off the old corners, so within a fraction of a cell).
    ASSERT_LE(std::min(-lo, hi), 0.002f) << "triangle " << t / 3 << " still straddles the seam";
  }
  m.uvs.assign(m.positions.size(), glm::vec2(0));
  EXPECT_THROW(CutAlongSeams(m, seams), std::logic_error) << "a cut after the uvs would leave the new corners without";
}

TEST(AddMorph, OffsetsFollowTheDisplacementAndDeformedAppliesWeights) {
  MeshingOptions o;
  o.min = glm::vec3(-0.2f);
  o.max = glm::vec3(0.2f);
  o.cell = 0.02f;
  TriMesh m = MeshField([](const glm::vec3& p) { return SdSphere(p, glm::vec3(0), 0.1f); }, o);
  AddMorph(m, "grow", [](const glm::vec3&, const glm::vec3& n) { return 0.01f * n; });
  AddMorph(m, "still", [](const glm::vec3&, const glm::vec3&) { return glm::vec3(0); });
  // Weights follow the order in which the morphs were added. Half of "grow" moves each vertex
  // 0.005 along its normal, which on a sphere about the origin lengthens its position by just
  // that.
  const auto half = Deformed(m, {0.5f, 1.0f});
  for (std::size_t i = 0; i < m.vertexCount(); ++i) {
    EXPECT_NEAR(glm::length(half[i]), glm::length(m.positions[i]) + 0.005f, 1e-5f);
    EXPECT_EQ(m.morphs[1].deltaNormals[i], glm::vec3(0));
  }
}

TEST(Reduce, RefusesAMeshWithBlendShapes) {
  TriMesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.indices = {0, 1, 2};
  // Offsets of zero are enough to be refused: it is the presence of a morph that counts.
  m.morphs.push_back({"x", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {}});
  EXPECT_THROW(Reduce(m, 1), std::logic_error);
}

}  // namespace
}  // namespace kit
