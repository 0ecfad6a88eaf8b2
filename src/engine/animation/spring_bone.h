#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

/// A sphere that spring bones keep out of: `radius` round `offset` in its
/// object's space, both scaled with the object. Spring bones meet every
/// collider under the same topmost object as their chain.
class SpringCollider : public Component {
 public:
  float radius = 0.05f;
  glm::vec3 offset{0.0f};

  static void Describe(Describer<SpringCollider>& d) {
    d.Field("radius", &SpringCollider::radius).Field("offset", &SpringCollider::offset);
  }
};

/// Secondary motion for a chain of bones: placed on the chain's first bone,
/// it lets the bones below it (each the first child of the one above) lag
/// and swing behind their animated pose as a verlet chain. `stiffness`
/// pulls each bone back to its animated pose and `drag` takes speed away,
/// both as fractions per 1/60 s; `gravity` is in the chain's own units per
/// second squared (it scales with the chain), `radius` the bones' thickness
/// against the colliders.
///
/// The chain moves in fixed steps of kStep of engine time, whatever the
/// frame rate, its anchor carried smoothly across the steps of one frame.
/// By default it advances at the late per-frame step by the frame's time;
/// while clips are stepped by hand (`SetManualStep(true)`) it moves only by
/// `Advance`, or at that step by the time queued with `AdvanceAtNextStep`
/// (after the frame's clips have posed the chain), by the clip time each
/// step moves. A jump of its anchor further
/// than kJump chain lengths, or a turn of more than kJumpTurnDegrees, in one
/// advance (a teleport, an avatar turned round at once) puts the chain back
/// in its animated pose, without a swing.
class SpringBone : public Component {
 public:
  static constexpr double kStep = 1.0 / 120.0;
  static constexpr double kAuthoredStep = 1.0 / 60.0;  // what stiffness and drag are fractions of
  static constexpr double kJump = 2.0;
  static constexpr double kJumpTurnDegrees = 90.0;

  float stiffness = 0.2f;
  float drag = 0.4f;
  glm::vec3 gravity{0.0f, -0.6f, 0.0f};
  float radius = 0.02f;

  /// Moves the chain by `seconds` of its own time.
  void Advance(double seconds);
  void AdvanceAtNextStep(double seconds) { queued_ += seconds; }
  void SetManualStep(bool manual) {
    manual_ = manual;
    queued_ = 0;
  }
  bool manualStep() const { return manual_; }

  static void Describe(Describer<SpringBone>& d) {
    d.Field("stiffness", &SpringBone::stiffness)
        .Field("drag", &SpringBone::drag)
        .Field("gravity", &SpringBone::gravity)
        .Field("radius", &SpringBone::radius);
  }

 protected:
  void OnEnable() override { reset_ = true; }
  void LateUpdate() override;

 private:
  /// One bone of the chain and the tip its child (or, for the last, a point
  /// as far along as the bone before it reaches) stands at.
  struct Joint {
    Ref<Object> bone;
    glm::dvec3 tipLocal{0};     // the tip in the bone's space
    glm::dquat animated{1, 0, 0, 0};  // the bone's local rotation as the clips left it
    glm::dquat written{1, 0, 0, 0};   // what this chain last set
    glm::dvec3 tip{0}, previous{0};   // the simulated tip, now and one step ago (world)
  };
  struct Sphere {
    glm::dvec3 centre;
    double radius;
  };

  bool Build();
  void ReadAnimatedPose();
  void ResetToAnimatedPose(const glm::dmat4& anchor);
  void Substep(const glm::dmat4& anchor, double scale, const std::vector<Sphere>& spheres);
  /// Turns the joint's bone so that it points at its tip, from the pose the
  /// clip gives it (`origin` to `target`); the bone's world matrix after.
  static glm::dmat4 TurnToTip(Joint& j, Object& bone, const glm::dmat4& parent, const glm::dvec3& origin,
                              const glm::dvec3& target);
  std::vector<Sphere> Spheres() const;

  std::vector<Joint> joints_;
  std::vector<Ref<SpringCollider>> colliders_;
  glm::dmat4 lastAnchor_{1};  // the chain's parent space at the last advance
  std::vector<Sphere> lastSpheres_;  // the colliders then
  double pending_ = 0;         // time not yet stepped
  double queued_ = 0;          // time to step at the next late step, while stepped by hand
  bool manual_ = false;
  bool reset_ = true;
};

}  // namespace engine
