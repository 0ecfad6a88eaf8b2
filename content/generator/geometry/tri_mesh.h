#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kit {

/// One blend shape: per-vertex offsets at full weight.
struct MorphTarget {
  std::string name;
  std::vector<glm::vec3> deltaPositions;
  std::vector<glm::vec3> deltaNormals;
};

/// An indexed triangle mesh in the kit's modelling frame (left-handed, y up,
/// the avatar facing -z). Each triangle's cross product (b - a) x (c - a)
/// points out of the surface, which is the engine's clockwise-from-the-front
/// order.
/// Per-vertex arrays are empty or as long as `positions`.
struct TriMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;  // origin at the texture's bottom left
  std::vector<glm::vec2> uvs2;  // a second set where a shader wants one
  std::vector<glm::u16vec4> joints;
  std::vector<glm::vec4> weights;
  /// How much of the outline each vertex draws, 0 to 1 (written as the
  /// alpha of white vertex colours); empty draws it all.
  std::vector<float> outline;
  std::vector<std::uint32_t> indices;
  std::vector<MorphTarget> morphs;

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  /// Appends `other`, which must carry the same attributes and morph names.
  void Append(const TriMesh& other);
};

/// Area-weighted vertex normals from the triangles.
std::vector<glm::vec3> FaceNormals(const std::vector<glm::vec3>& positions,
                                   const std::vector<std::uint32_t>& indices);

/// Reverses every triangle (for surfaces seen from inside).
void FlipWinding(TriMesh& mesh);

/// Orders the triangles so that their fronts face along `outward` (a
/// direction at a point), keeping the normals. Decided over the whole mesh,
/// so degenerate triangles (a patch's pole) do not mislead it.
void FaceOutward(TriMesh& mesh, const std::function<glm::vec3(const glm::vec3& point)>& outward);

/// Offset of a vertex for a blend shape, from its rest position and normal.
using Displacement = std::function<glm::vec3(const glm::vec3& position, const glm::vec3& normal)>;

/// Adds a blend shape whose positions move by `displace`; its normal offsets
/// are the change of the triangles' normals.
void AddMorph(TriMesh& mesh, const std::string& name, const Displacement& displace);

/// Positions with the listed blend shapes applied at the given weights (0-1).
std::vector<glm::vec3> Deformed(const TriMesh& mesh, const std::vector<float>& weights);

/// Splits a mesh (without blend shapes) into `parts` meshes by which part
/// each triangle's centroid belongs to.
std::vector<TriMesh> SplitTriangles(const TriMesh& mesh, const std::function<int(const glm::vec3&)>& partOf, int parts);

/// Keeps only the vertices the triangles use, in first-use order.
void CompactVertices(TriMesh& mesh);

}  // namespace kit
