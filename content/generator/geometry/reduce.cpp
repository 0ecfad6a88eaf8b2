/*
 * Thins a mesh by choosing new triangles among its existing vertices, then reorders the triangles
 * and drops vertices left unused. No vertex is moved.
 */
#include "geometry/reduce.h"

#include <stdexcept>

#include <meshoptimizer.h>

namespace kit {
namespace {
constexpr float kFirstError = 0.01f;  // relative to the mesh's size
}

void Reduce(TriMesh& mesh, std::size_t triangleBudget) {
  if (!mesh.morphs.empty()) throw std::logic_error("Reduce: blend shapes would be lost");
  if (mesh.triangleCount() > triangleBudget) {
    std::vector<unsigned int> out(mesh.indices.size());
    float error = kFirstError;
    std::size_t count = mesh.indices.size();
    // Each try restarts from the full index list with four times the error: 0.01, 0.04, 0.16,
    // 0.64, 2.56. The next would be 10.24, so the loop ends there even if the budget is not met.
    while (count > triangleBudget * 3) {
      count = meshopt_simplify(out.data(), mesh.indices.data(), mesh.indices.size(), &mesh.positions[0].x,
                               mesh.positions.size(), sizeof(glm::vec3), triangleBudget * 3, error, 0, nullptr);
      error *= 4;
      if (error > 10) break;
    }
    out.resize(count);
    mesh.indices.assign(out.begin(), out.end());
  }
  std::vector<unsigned int> ordered(mesh.indices.size());
  meshopt_optimizeVertexCache(ordered.data(), mesh.indices.data(), mesh.indices.size(), mesh.positions.size());
  mesh.indices.assign(ordered.begin(), ordered.end());
  // Runs last because it numbers vertices by first use in the final triangle order.
  CompactVertices(mesh);
}

}  // namespace kit
