#pragma once

#include <functional>

#include "geometry/tri_mesh.h"

namespace kit {

/// Which chart a triangle belongs to, and where a point lands in a chart's
/// texture space. A chart whose u wraps around (a cylinder) reports its
/// period, so that triangles across its seam get copies of their vertices
/// one period further on.
struct UvCharts {
  std::function<int(const glm::vec3& centroid, const glm::vec3& normal)> chartOf;
  std::function<glm::vec2(int chart, const glm::vec3& position)> project;
  std::function<float(int chart)> uPeriod = [](int) { return 0.0f; };
};

/// Gives every vertex a uv from its triangles' chart, copying a vertex where
/// charts meet or a seam passes, so each triangle is whole in one chart.
void AssignUvs(TriMesh& mesh, const UvCharts& charts);

/// Angle around the vertical line through `centre`, 0 at the front (-z) and
/// growing to the avatar's left (+x), in turns (0 to 1, the seam at the back).
float TurnsAround(const glm::vec3& p, const glm::vec3& centre);

}  // namespace kit

namespace kit {

/// Texture coordinates on a cylinder around the segment a-b for a repeating
/// pattern: u counts whole tiles around (so the seam, at the back, matches),
/// v runs along the segment, both `tile` metres a repeat.
glm::vec2 CylinderUv(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float radius, float tile);

/// Charts by nearest bone capsule, each a `CylinderUv` around its bone.
struct Skeleton;
UvCharts BoneCylinderCharts(const Skeleton& skeleton, const std::vector<int>& bones, float tile);

/// Where charts lie on a surface: the chart of a point, and `balance(p, a,
/// b)`, negative where chart a wins over chart b and zero where they meet.
struct ChartSeams {
  std::function<int(const glm::vec3& point)> chartAt;
  std::function<float(const glm::vec3& point, int a, int b)> balance;
};

/// Cuts every triangle that two charts share along the line where they
/// meet, so that the seam between them (where a pattern changes direction)
/// runs smoothly across the surface instead of stepping along the
/// triangles' edges. Before uvs, skin weights and blend shapes.
void CutAlongSeams(TriMesh& mesh, const ChartSeams& seams);

/// The seams of `BoneCylinderCharts`: the nearest bone capsule.
ChartSeams BoneCylinderSeams(const Skeleton& skeleton, const std::vector<int>& bones);

}  // namespace kit
