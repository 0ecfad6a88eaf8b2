#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/asset.h"

namespace engine {

/// An axis-aligned box; empty when min > max.
struct Bounds {
  glm::vec3 min{1, 1, 1};
  glm::vec3 max{-1, -1, -1};
  bool empty() const { return min.x > max.x; }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  void Encapsulate(const glm::vec3& p) {
    if (empty()) {
      min = max = p;
    } else {
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
  }
};

/// Offsets of every vertex for one blend shape at full weight (100).
struct BlendShape {
  std::string name;
  std::vector<glm::vec3> deltaPositions;
  std::vector<glm::vec3> deltaNormals;  // empty: the normals do not change
};

/// Triangles drawn with one material: three indices a triangle, clockwise
/// seen from the front (left-handed space). `outlineIndices` are the outline
/// pass's: a reduced copy of `indices` over the same vertices that a bundle
/// makes when it loads (see outline_hull.h), or empty to draw `indices`.
/// Code that changes `indices` clears it.
struct SubMesh {
  std::vector<std::uint32_t> indices;
  std::vector<std::uint32_t> outlineIndices;
};

/// Vertex data in engine space. Per-vertex arrays are either empty or as
/// long as `positions`. A skinned mesh names its bones: `boneNames[i]` and
/// `bindPoses[i]` (the bone's world-to-local matrix at bind time) belong to
/// bone index i, and each vertex takes up to four bones with weights that
/// sum to 1. Bump `version` after a change so the renderer uploads again.
class Mesh : public Asset {
 public:
  using Asset::Asset;

  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> tangents;
  std::vector<glm::vec2> uv0;
  std::vector<glm::vec2> uv1;
  std::vector<glm::vec4> colors;
  std::vector<glm::u16vec4> boneIndices;
  std::vector<glm::vec4> boneWeights;
  std::vector<glm::mat4> bindPoses;
  std::vector<std::string> boneNames;
  std::vector<SubMesh> subMeshes;
  std::vector<BlendShape> blendShapes;
  Bounds bounds;

  std::size_t vertexCount() const { return positions.size(); }
  bool skinned() const { return !boneNames.empty(); }
  /// The index of the blend shape named `shape`, or -1.
  int BlendShapeIndex(const std::string& shape) const {
    for (std::size_t i = 0; i < blendShapes.size(); ++i)
      if (blendShapes[i].name == shape) return static_cast<int>(i);
    return -1;
  }
  void RecalculateBounds() {
    bounds = Bounds{};
    for (const glm::vec3& p : positions) bounds.Encapsulate(p);
  }

  std::uint64_t version = 1;
  std::unique_ptr<GpuResource> gpu;
};

}  // namespace engine
