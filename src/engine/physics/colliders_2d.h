#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/render/render_lists.h"

namespace engine {

class BoxCollider2D;
class Object;

/// A flat four-cornered shape, corners in order round its edge: a box
/// carried by an element's pose into a plane, so always a parallelogram.
using Quad2D = std::array<glm::dvec2, 4>;

/// Whether two such parallelograms overlap, by separating axes (the normals
/// of their edges); ones that only touch along an edge or at a corner do.
/// A quad flattened to a line or a point overlaps nothing.
bool QuadsOverlap(const Quad2D& a, const Quad2D& b);

/// What a contact notice tells one side: the other side's collider and
/// object, and the collider of its own that touches. In a notice that comes
/// after one of them was destroyed (an exit, or one sent after a handler
/// destroyed it during the same step), that handle is empty.
struct Collision2D {
  Ref<BoxCollider2D> collider;
  Ref<Object> object;
  Ref<BoxCollider2D> ownCollider;
};

/// What a component implements to hear of its object's 2D contacts (each
/// notice is optional). Enter comes at the first step two colliders
/// overlap, stay at each further step they still do, exit at the first
/// step they no longer do, or after one of them was disabled or destroyed.
/// Every active and enabled component of both objects that implements it
/// hears, each guarded: one that throws is logged.
struct ICollision2DHandler {
  virtual ~ICollision2DHandler() = default;
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

/// A rectangle on an interface element that other 2D colliders touch; it
/// only senses, pushing nothing away. It lies in its element's rectangle
/// space: its centre `offset` from the rectangle's centre, its size `size`,
/// a side of 0 taking the rectangle's (so the default is the rectangle; a
/// negative side counts as positive). On an object without a rect
/// transform the rectangle is its parent's, as for drawing. The element's
/// turn, scale and tilt carry it. It takes part while enabled in a loaded
/// scene.
class BoxCollider2D : public Component {
 public:
  ~BoxCollider2D() override;
  glm::vec2 offset{0, 0};
  glm::vec2 size{0, 0};

  /// Its corners carried by `toPlane` from its object's own space, x and
  /// y of the result.
  Quad2D Corners(const glm::dmat4& toPlane) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Describer<BoxCollider2D>& d) {
    d.Field("offset", &BoxCollider2D::offset).Field("size", &BoxCollider2D::size);
  }

 private:
  friend class EnabledList<BoxCollider2D>;
  std::size_t listSlot_ = EnabledList<BoxCollider2D>::kNotListed;
};

}  // namespace engine
