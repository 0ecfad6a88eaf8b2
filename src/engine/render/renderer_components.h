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
#include "engine/render/camera_math.h"
#include "engine/render/render_lists.h"

namespace engine {

/// An axis-aligned box in world space; empty when min > max.
struct WorldBounds {
  glm::dvec3 min{1};
  glm::dvec3 max{-1};
  bool empty() const { return min.x > max.x; }
  glm::dvec3 center() const { return (min + max) * 0.5; }
  glm::dvec3 size() const { return max - min; }
  void Encapsulate(const glm::dvec3& p) {
    if (empty()) {
      min = max = p;
    } else {
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
  }
};

/// Draws a mesh with one material a sub-mesh, at its object's pose.
/// `sharedMaterials` may be shared with other renderers; `material(i)` makes
/// (once) and returns an instance of this renderer's own.
class MeshRenderer : public Component {
 public:
  ~MeshRenderer() override;
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  bool castShadows = false;

  /// This renderer's own copy of material `index`, made on first use.
  std::shared_ptr<Material> material(std::size_t index = 0);

  /// The mesh's bounds where it is drawn now; empty without a mesh.
  virtual WorldBounds worldBounds() const;

  /// The renderer's own GPU state (deformed vertices, bone matrices).
  std::unique_ptr<GpuResource> gpu;

  template <class T>
  static void DescribeRenderer(Describer<T>& d) {
    d.Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::sharedMaterials);
  }
  static void Describe(Describer<MeshRenderer>& d) { DescribeRenderer(d); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EnabledList<MeshRenderer>;
  std::vector<bool> instanced_;
  std::size_t listSlot_ = EnabledList<MeshRenderer>::kNotListed;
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

  /// Each bone's world matrix now; a bone that is missing or gone stands
  /// where this renderer's object is, so its vertices are drawn unskinned.
  std::vector<glm::dmat4> BoneMatrices() const;
  /// Contains every vertex whatever the weights: the mesh's box carried by
  /// each bone, joined.
  WorldBounds worldBounds() const override;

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
/// by `depth`, lowest first, into `targetTexture` (a RenderTexture) or the
/// screen, inside `rect` (fractions of the target from the bottom left).
/// Clearing with a colour clears depth too. Only objects whose layer bit is
/// in `cullingMask` are drawn. With `usePhysicalProperties` the field of view
/// follows from `focalLength` and the sensor's height (millimetres).
///
/// Screen points are pixels of the target from its bottom left, with z the
/// distance in front of the camera along its forward axis. A camera marked
/// `main` may be the scene's main camera (see MainCamera).
class Camera : public Component {
 public:
  ~Camera() override;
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
  float focalLength = 50;
  glm::vec2 sensorSize{36, 24};
  bool main = false;

  /// Draws now, into the target or the screen (the renderer's; none: nothing).
  void Render();

  /// The size in pixels of what it draws into: its target or the screen.
  glm::ivec2 targetSize() const;
  /// `rect` in pixels of the target: x, y, width, height.
  glm::ivec4 pixelRect() const;
  /// The vertical field of view drawn with, in degrees.
  float drawnFieldOfView() const;
  CameraView view() const;
  glm::dvec3 WorldToScreenPoint(const glm::dvec3& world) const { return engine::WorldToScreenPoint(view(), world); }
  glm::dvec3 ScreenToWorldPoint(const glm::dvec3& screen) const { return engine::ScreenToWorldPoint(view(), screen); }
  Ray ScreenPointToRay(const glm::dvec2& screen) const { return engine::ScreenPointToRay(view(), screen); }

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
        .Field("usePhysicalProperties", &Camera::usePhysicalProperties)
        .Field("focalLength", &Camera::focalLength)
        .Field("sensorSize", &Camera::sensorSize)
        .Field("main", &Camera::main);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EnabledList<Camera>;
  std::size_t listSlot_ = EnabledList<Camera>::kNotListed;
};

/// The main camera: the first camera marked `main` of those enabled in the
/// loaded scenes, in the order in which they were enabled; null when none
/// is. Screen points and rays for touches come from it.
Camera* MainCamera();

/// A directional light shining along its object's +z; up to four are used.
/// A scene with none is lit by a white key light from above the camera's
/// left shoulder.
class Light : public Component {
 public:
  ~Light() override;
  glm::vec3 color{1, 1, 1};
  float intensity = 1;

  static void Describe(Describer<Light>& d) {
    d.Field("color", &Light::color).Field("intensity", &Light::intensity);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EnabledList<Light>;
  std::size_t listSlot_ = EnabledList<Light>::kNotListed;
};

}  // namespace engine
