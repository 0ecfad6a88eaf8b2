/*
 * Deforms meshes in two independent ways. BlendShapeSet filters each shape's deltas once, then
 * Apply adds them by weight to a fresh copy of the base arrays, so nothing builds up between
 * calls. SkinMatrixRows packs bone matrices into floats.
 */
#include "engine/render/deform.h"

#include <algorithm>

namespace engine {

BlendShapeSet::BlendShapeSet(const Mesh& mesh) {
  const std::size_t count = mesh.vertexCount();
  shapes_.resize(mesh.blendShapes.size());
  for (std::size_t s = 0; s < mesh.blendShapes.size(); ++s) {
    const BlendShape& from = mesh.blendShapes[s];
    Shape& to = shapes_[s];
    // Normal deltas count only when there is one for each vertex; otherwise the shape's list stays
    // empty and Apply leaves the normals alone.
    const bool has_normals = from.deltaNormals.size() == count;
    for (std::size_t v = 0; v < count && v < from.deltaPositions.size(); ++v) {
      const glm::vec3 dp = from.deltaPositions[v];
      const glm::vec3 dn = has_normals ? from.deltaNormals[v] : glm::vec3(0);
      // A vertex where only the normal changes is kept with a zero position delta, so the lists
      // stay aligned by index.
      if (dp == glm::vec3(0) && dn == glm::vec3(0)) continue;
      to.vertices.push_back(static_cast<std::uint32_t>(v));
      to.positions.push_back(dp);
      if (has_normals) to.normals.push_back(dn);
    }
  }
}

void BlendShapeSet::Apply(const std::vector<glm::vec3>& basePositions, const std::vector<glm::vec3>& baseNormals,
                          const std::vector<float>& weights, std::vector<glm::vec3>& positions,
                          std::vector<glm::vec3>& normals) const {
  positions = basePositions;
  normals = baseNormals;
  // Shapes without a weight stay unapplied, and surplus weights are ignored.
  const std::size_t count = std::min(weights.size(), shapes_.size());
  for (std::size_t s = 0; s < count; ++s) {
    if (weights[s] == 0) continue;
    // Weight 50 adds half the delta; nothing clamps, so 150 adds one and a half.
    const float w = weights[s] / 100.0f;
    const Shape& shape = shapes_[s];
    for (std::size_t i = 0; i < shape.vertices.size(); ++i) positions[shape.vertices[i]] += w * shape.positions[i];
    for (std::size_t i = 0; i < shape.normals.size(); ++i) normals[shape.vertices[i]] += w * shape.normals[i];
  }
}

bool AnyWeight(const std::vector<float>& weights) {
  return std::any_of(weights.begin(), weights.end(), [](float w) { return w != 0; });
}

void SkinMatrixRows(const std::vector<glm::dmat4>& boneWorld, const std::vector<glm::mat4>& bindPoses,
                    const glm::dvec3& origin, std::vector<float>& rows) {
  rows.resize(boneWorld.size() * 12);
  for (std::size_t b = 0; b < boneWorld.size(); ++b) {
    glm::dmat4 m = boneWorld[b];
    // A bone past the end of the bind poses uses its world matrix alone.
    if (b < bindPoses.size()) m = m * glm::dmat4(bindPoses[b]);
    // With a bone at x 100000000.25 and the origin at 100000000, 0.25 survives; as a float the
    // position would already have lost it.
    m[3] -= glm::dvec4(origin, 0);
    float* out = &rows[b * 12];
    // glm indexes by column first, so m[c][r] transposes, and the translation lands in each row's
    // fourth float.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) out[r * 4 + c] = static_cast<float>(m[c][r]);
  }
}

}  // namespace engine
