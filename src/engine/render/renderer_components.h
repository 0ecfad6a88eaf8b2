#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

/// Draws a mesh with one material a sub-mesh, at its object's pose.
/// `sharedMaterials` may be shared with other renderers; `material(i)` makes
/// (once) and returns an instance of this renderer's own.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  bool castShadows = false;

  /// This renderer's own copy of material `index`, made on first use.
  std::shared_ptr<Material> material(std::size_t index = 0);

  template <class T>
  static void DescribeRenderer(Describer<T>& d) {
    d.Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::sharedMaterials);
  }
  static void Describe(Describer<MeshRenderer>& d) { DescribeRenderer(d); }

 private:
  std::vector<bool> instanced_;
};

/// Draws a mesh deformed by bones and blend shapes. `bones[i]` is the object
/// of the mesh's bone i (bound by name when the renderer is made); blend
/// shape weights run from 0 to 100, and every non-zero one is applied.
/// Swapping `mesh` and the materials keeps the bones.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  std::vector<Ref<Object>> bones;
  Ref<Object> rootBone;

  float GetBlendShapeWeight(std::size_t index) const {
    return index < weights_.size() ? weights_[index] : 0.0f;
  }
  void SetBlendShapeWeight(std::size_t index, float weight) {
    if (weights_.size() <= index) weights_.resize(index + 1, 0.0f);
    weights_[index] = weight;
  }
  /// By shape name; false when the mesh has no such shape.
  bool SetBlendShapeWeight(const std::string& shape, float weight) {
    const int index = mesh ? mesh->BlendShapeIndex(shape) : -1;
    if (index < 0) return false;
    SetBlendShapeWeight(static_cast<std::size_t>(index), weight);
    return true;
  }
  const std::vector<float>& blendShapeWeights() const { return weights_; }
  /// Finds `bones` below `root` by the mesh's bone names; false when one is missing.
  bool BindBones(Object& root);

  static void Describe(Describer<SkinnedMeshRenderer>& d) {
    DescribeRenderer(d);
    d.Field("bones", &SkinnedMeshRenderer::bones)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Field("blendShapeWeights", &SkinnedMeshRenderer::weights_);
  }

 private:
  std::vector<float> weights_;
};

enum class CameraClear { kColor = 0, kDepth = 1, kNothing = 2 };

/// Looks along its object's +z. Perspective (field of view in degrees,
/// vertical) or orthographic (half the view's height in units). Cameras draw
/// by `depth`, lowest first, into `targetTexture` or the screen, inside
/// `rect` (fractions of the target from the bottom left).
class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  float depth = 0;
  CameraClear clearFlags = CameraClear::kColor;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  int cullingMask = -1;  // a bit for each layer
  glm::vec4 rect{0, 0, 1, 1};
  bool usePhysicalProperties = false;
  std::shared_ptr<Texture> targetTexture;

  static void Describe(Describer<Camera>& d) {
    d.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Field("usePhysicalProperties", &Camera::usePhysicalProperties);
  }
};

/// A directional light shining along its object's +z.
class Light : public Component {
 public:
  glm::vec3 color{1, 1, 1};
  float intensity = 1;

  static void Describe(Describer<Light>& d) {
    d.Field("color", &Light::color).Field("intensity", &Light::intensity);
  }
};

}  // namespace engine
