#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/mesh.h"

namespace engine {

/// A mesh's blend shapes kept sparse: for each shape only the vertices it
/// moves. Made once a mesh version; applying costs in proportion to the
/// vertices the non-zero shapes move, so any number of shapes is fine.
class BlendShapeSet {
 public:
  BlendShapeSet() = default;
  explicit BlendShapeSet(const Mesh& mesh);

  std::size_t shapeCount() const { return shapes_.size(); }

  /// `positions` and `normals` become `basePositions` and `baseNormals`
  /// (the mesh's, as long as each other) with every shape of non-zero
  /// weight (0 to 100, as in `weights`) added. Normals are left
  /// unnormalised; the shaders normalise them.
  void Apply(const std::vector<glm::vec3>& basePositions, const std::vector<glm::vec3>& baseNormals,
             const std::vector<float>& weights, std::vector<glm::vec3>& positions,
             std::vector<glm::vec3>& normals) const;

 private:
  struct Shape {
    std::vector<std::uint32_t> vertices;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // empty, or one for each entry of `vertices`
  };
  std::vector<Shape> shapes_;
};

/// Whether any weight is non-zero.
bool AnyWeight(const std::vector<float>& weights);

/// Skinning matrices for drawing relative to `origin`: for each bone its
/// world matrix times its bind pose, with `origin` subtracted from the
/// translation in double precision before the result turns to float. Each
/// matrix goes out as three rows of an affine 3x4 matrix (12 floats).
void SkinMatrixRows(const std::vector<glm::dmat4>& boneWorld, const std::vector<glm::mat4>& bindPoses,
                    const glm::dvec3& origin, std::vector<float>& rows);

}  // namespace engine
