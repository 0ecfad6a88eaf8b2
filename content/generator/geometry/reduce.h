#pragma once

#include <cstddef>

#include "geometry/tri_mesh.h"

namespace kit {

/// Collapses edges until the mesh has at most `triangleBudget` triangles,
/// keeping the shape as closely as the budget allows, then drops the unused
/// vertices and orders the triangles for the vertex cache. Every attribute
/// stays with its vertex; blend shapes must be added afterwards.
void Reduce(TriMesh& mesh, std::size_t triangleBudget);

}  // namespace kit
