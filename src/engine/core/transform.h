#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

/// Euler angles in degrees, applied about z, then x, then y.
glm::dquat QuatFromEuler(const glm::dvec3& degrees);
/// The angles of `rotation` in the same order, each in [0, 360).
glm::dvec3 EulerFromQuat(const glm::dquat& rotation);

/// Where an object stands: position, rotation and scale against its parent,
/// and the world pose composed in double precision (left-handed, y up).
/// Rotations are normalised when set.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  const glm::dvec3& localPosition() const { return position_; }
  const glm::dquat& localRotation() const { return rotation_; }
  const glm::dvec3& localScale() const { return scale_; }
  glm::dvec3 localEulerAngles() const { return EulerFromQuat(rotation_); }

  void SetLocalPosition(const glm::dvec3& position);
  void SetLocalRotation(const glm::dquat& rotation);
  void SetLocalEulerAngles(const glm::dvec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  void SetLocalScale(const glm::dvec3& scale);

  glm::dvec3 position() const { return glm::dvec3(LocalToWorld()[3]); }
  glm::dquat rotation() const;
  glm::dvec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  glm::dvec3 lossyScale() const;
  void SetPosition(const glm::dvec3& world);
  void SetRotation(const glm::dquat& world);
  void SetEulerAngles(const glm::dvec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

  /// Turns by `degrees` (z, x, y) about the object's own axes.
  void Rotate(const glm::dvec3& degrees) { SetLocalRotation(rotation_ * QuatFromEuler(degrees)); }

  glm::dvec3 forward() const { return rotation() * glm::dvec3(0, 0, 1); }
  glm::dvec3 up() const { return rotation() * glm::dvec3(0, 1, 0); }
  glm::dvec3 right() const { return rotation() * glm::dvec3(1, 0, 0); }

  glm::dmat4 LocalMatrix() const;
  const glm::dmat4& LocalToWorld() const;
  glm::dmat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::dvec3 TransformPoint(const glm::dvec3& local) const {
    return glm::dvec3(LocalToWorld() * glm::dvec4(local, 1));
  }
  glm::dvec3 InverseTransformPoint(const glm::dvec3& world) const {
    return glm::dvec3(WorldToLocal() * glm::dvec4(world, 1));
  }

  /// Marks this pose and every descendant's as changed.
  void Invalidate();

 private:
  Object& owner_;
  glm::dvec3 position_{0, 0, 0};
  glm::dquat rotation_{1, 0, 0, 0};
  glm::dvec3 scale_{1, 1, 1};
  mutable glm::dmat4 world_{1};
  mutable bool world_valid_ = false;
};

}  // namespace engine
