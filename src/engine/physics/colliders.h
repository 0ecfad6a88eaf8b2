#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/assets/mesh.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/render/camera_math.h"
#include "engine/render/render_lists.h"

namespace engine {

/// A shape that physics rays meet, on its object and in its object's layer.
/// It takes part while it is enabled in a loaded scene: switching it off or
/// destroying it takes it out at once. A ray that starts inside a shape does
/// not meet that shape.
class Collider : public Component {
 public:
  ~Collider() override;
  /// The distance along `ray` (its direction of length 1) at which it first
  /// enters this shape, ahead of its origin; none when it misses.
  virtual std::optional<double> Intersect(const Ray& ray) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// `ray` in this object's own space; the distance along it stays the
  /// world distance, since its direction is carried without being made
  /// unit again. None for an object scaled flat, which no ray meets.
  std::optional<Ray> LocalRay(const Ray& ray) const;

 private:
  friend class EnabledList<Collider>;
  std::size_t listSlot_ = EnabledList<Collider>::kNotListed;
};

/// A box of `size` around `center`, both in its object's own space (so the
/// object's scale and turn carry it). A negative size counts as positive.
class BoxCollider : public Collider {
 public:
  glm::vec3 center{0, 0, 0};
  glm::vec3 size{1, 1, 1};

  std::optional<double> Intersect(const Ray& ray) const override;

  static void Describe(Describer<BoxCollider>& d) {
    d.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
  }
};

/// The triangles of `mesh` at its object's pose, met from either side;
/// without a mesh, those of the object's MeshRenderer's mesh as it stands
/// when a ray is cast (a skinned mesh in its bind pose). Indices past the
/// vertices are skipped.
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> mesh;

  std::optional<double> Intersect(const Ray& ray) const override;

  static void Describe(Describer<MeshCollider>& d) { d.Field("mesh", &MeshCollider::mesh); }
};

}  // namespace engine
