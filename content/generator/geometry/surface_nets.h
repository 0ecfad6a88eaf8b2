#pragma once

#include <cstddef>

#include "geometry/field.h"
#include "geometry/tri_mesh.h"

namespace kit {

/// Where and how finely a field is meshed.
struct MeshingOptions {
  glm::vec3 min{-1};
  glm::vec3 max{1};
  float cell = 0.003f;             // grid spacing in metres
  std::size_t triangleBudget = 0;  // 0 keeps every triangle
};

/// The closed surface field(p) = 0 inside the box: one vertex per grid cell
/// that the surface crosses, moved onto the surface, joined into quads across
/// every crossed grid edge, then reduced to the budget. Normals are the
/// field's gradient, so they stay smooth however far the mesh is reduced.
/// The field must be negative inside and should be a distance near its
/// surface; a surface that reaches the box's faces is cut open there.
TriMesh MeshField(const Field& field, const MeshingOptions& options);

}  // namespace kit
