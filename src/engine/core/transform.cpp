/*
 * Keeps an object's local pose and derives its world pose through the parent chain. Setters store
 * local values and call Invalidate; LocalToWorld rebuilds the cached matrix on demand, parents
 * first. World setters convert into the parent's space and then use the local setters.
 */
#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/object.h"

namespace engine {
namespace {

// `fmod` keeps the sign, so -90 becomes 270. Values within 1e-9 of a full turn become 0, so
// rounding noise such as -1e-12 does not show up as almost 360.
double Wrap360(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  if (d >= 360.0 - 1e-9) d = 0;
  return d;
}

}  // namespace

glm::dquat QuatFromEuler(const glm::dvec3& degrees) {
  const glm::dvec3 r = glm::radians(degrees);
  const glm::dquat qx = glm::angleAxis(r.x, glm::dvec3(1, 0, 0));
  const glm::dquat qy = glm::angleAxis(r.y, glm::dvec3(0, 1, 0));
  const glm::dquat qz = glm::angleAxis(r.z, glm::dvec3(0, 0, 1));
  // The rightmost factor acts first: z, then x, then y. EulerFromQuat depends on this order.
  return glm::normalize(qy * qx * qz);
}

glm::dvec3 EulerFromQuat(const glm::dquat& rotation) {
  // For R = Ry Rx Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
  // R[1][0] = sin z cos x, R[1][1] = cos z cos x (row, column; glm stores columns).
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&](int row, int column) { return m[column][row]; };
  // Rounding can push the element just past 1, where `asin` would give NaN.
  const double sx = glm::clamp(-at(1, 2), -1.0, 1.0);
  double x = std::asin(sx), y = 0, z = 0;
  if (std::abs(sx) < 1 - 1e-9) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // looking straight up or down: fold z into y
    // With cos x near 0 only a combination of y and z can be recovered. Angles (90, 20, 5) come
    // back as (90, 15, 0), the same rotation.
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::SetLocalPosition(const glm::dvec3& position) {
  position_ = position;
  Invalidate();
}

void Transform::SetLocalRotation(const glm::dquat& rotation) {
  const double length = glm::length(rotation);
  // A zero quaternion has no direction and becomes the identity.
  rotation_ = length > 0 ? rotation / length : glm::dquat(1, 0, 0, 0);
  Invalidate();
}

void Transform::SetLocalScale(const glm::dvec3& scale) {
  scale_ = scale;
  Invalidate();
}

glm::dquat Transform::rotation() const {
  const Object* parent = owner_.parent();
  // Composed from the quaternions, because the columns of the world matrix also contain scale.
  return parent ? glm::normalize(parent->transform().rotation() * rotation_) : rotation_;
}

glm::dvec3 Transform::lossyScale() const {
  const Object* parent = owner_.parent();
  // A product per axis that ignores rotation between the levels.
  return parent ? parent->transform().lossyScale() * scale_ : scale_;
}

void Transform::SetPosition(const glm::dvec3& world) {
  const Object* parent = owner_.parent();
  SetLocalPosition(parent ? parent->transform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::dquat& world) {
  const Object* parent = owner_.parent();
  SetLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * world : world);
}

glm::dmat4 Transform::LocalMatrix() const {
  glm::dmat4 m = glm::mat4_cast(rotation_);
  // Scaling the columns puts scale before rotation; the translation comes last.
  m[0] *= scale_.x;
  m[1] *= scale_.y;
  m[2] *= scale_.z;
  m[3] = glm::dvec4(position_, 1);
  return m;
}

const glm::dmat4& Transform::LocalToWorld() const {
  if (!world_valid_) {
    const Object* parent = owner_.parent();
    // Asking the parent first keeps the rule that a valid matrix has only valid ancestors, which
    // is what lets Invalidate stop early.
    world_ = parent ? parent->transform().LocalToWorld() * LocalMatrix() : LocalMatrix();
    world_valid_ = true;
  }
  return world_;
}

void Transform::Invalidate() {
  if (!world_valid_) return;  // descendants are already invalid too
  world_valid_ = false;
  for (std::size_t i = 0; i < owner_.childCount(); ++i) owner_.child(i).transform().Invalidate();
}

}  // namespace engine
