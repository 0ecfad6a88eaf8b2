/*
 * Simulates a chain of bones as verlet points, one at each bone's tip, and turns the bones to
 * follow them. Each Advance first separates the clips' pose from what the chain wrote itself, then
 * either resets to that pose or runs as many fixed substeps as the elapsed time holds. Bones are
 * handled from the top down, since each bone's resulting world matrix is the parent space of the
 * next. The anchor and colliders of the last advance are kept so that substeps can blend from them
 * to the current ones.
 */
#include "engine/animation/spring_bone.h"

#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"

namespace engine {
namespace {

/// A matrix's rotation, its columns' scale divided out.
glm::dquat RotationOf(const glm::dmat4& m) {
  glm::dmat3 r(m);
  for (int c = 0; c < 3; ++c) {
    const double length = glm::length(r[c]);
    // A column of zero length is left as it is, to avoid dividing by zero.
    if (length > 0) r[c] /= length;
  }
  return glm::normalize(glm::quat_cast(r));
}

// Reads the x axis alone, so it takes the scale to be the same on all axes.
double ScaleOf(const glm::dmat4& m) { return glm::length(glm::dvec3(m[0])); }

/// Between two placements: positions and scales along a line, rotations
/// along the shorter arc.
glm::dmat4 Blend(const glm::dmat4& a, const glm::dmat4& b, double t) {
  // Position, rotation and scale are blended apart, because mixing the matrices number by number
  // would shrink and skew a rotating frame.
  const glm::dvec3 position = glm::mix(glm::dvec3(a[3]), glm::dvec3(b[3]), t);
  const glm::dquat rotation = glm::slerp(RotationOf(a), RotationOf(b), t);
  glm::dvec3 scale;
  for (int c = 0; c < 3; ++c) scale[c] = glm::mix(glm::length(glm::dvec3(a[c])), glm::length(glm::dvec3(b[c])), t);
  return glm::translate(glm::dmat4(1), position) * glm::mat4_cast(rotation) * glm::scale(glm::dmat4(1), scale);
}

// Takes the rotation as an argument because the transform may hold the chain's own output while
// the caller needs the clip's pose.
glm::dmat4 LocalMatrix(const Transform& t, const glm::dquat& rotation) {
  return glm::translate(glm::dmat4(1), t.localPosition()) * glm::mat4_cast(rotation) *
         glm::scale(glm::dmat4(1), t.localScale());
}

/// The share of a fraction per kAuthoredStep that one kStep takes.
double PerStep(double fraction) {
  // Works on what remains, so that the steps compound to the authored fraction. With two steps per
  // kAuthoredStep, 0.36 becomes 1 - sqrt(0.64) = 0.2, and two steps leave 0.8 * 0.8 = 0.64.
  return 1.0 - std::pow(1.0 - glm::clamp(fraction, 0.0, 1.0), SpringBone::kStep / SpringBone::kAuthoredStep);
}

}  // namespace

void SpringBone::LateUpdate() {
  if (!manual_) {
    Advance(DeltaTime());
  } else if (queued_ > 0) {
    // Emptying the queue while reading it makes sure queued time is spent only once.
    Advance(std::exchange(queued_, 0.0));
  }
}

// Follows first children down from this object and records a joint for each. On failure joints_
// stays empty, so the next Advance tries again; after success the chain and its collider list are
// kept.
bool SpringBone::Build() {
  joints_.clear();
  for (Object* bone = &object(); bone;) {
    Object* child = bone->childCount() ? &bone->child(0) : nullptr;
    Joint joint;
    joint.bone = Ref<Object>(bone);
    if (child) {
      joint.tipLocal = child->transform().localPosition();
    } else if (!joints_.empty()) {
      // The last bone reaches as far along as the one before it.
      joint.tipLocal = joints_.back().tipLocal;
    } else {
      return false;  // a single bone without a child has nothing to swing
    }
    joint.animated = joint.written = bone->transform().localRotation();
    joints_.push_back(joint);
    bone = child;
  }
  Object* top = &object();
  while (top->parent()) top = top->parent();
  colliders_.clear();
  for (SpringCollider* c : top->GetComponentsInChildren<SpringCollider>()) colliders_.emplace_back(c);
  reset_ = true;
  return true;
}

// Clips and this chain write to the same local rotation. A value that differs from `written` came
// from elsewhere and becomes the new animated pose; an equal one is the chain's own output and
// must not be taken for animation.
void SpringBone::ReadAnimatedPose() {
  for (Joint& j : joints_)
    if (Object* bone = j.bone.get(); bone && bone->transform().localRotation() != j.written)
      j.animated = bone->transform().localRotation();  // a clip posed it since
}

// Disabled and inactive colliders are left out, so the number of spheres can change between
// advances.
std::vector<SpringBone::Sphere> SpringBone::Spheres() const {
  std::vector<Sphere> spheres;
  for (const Ref<SpringCollider>& ref : colliders_)
    if (const SpringCollider* c = ref.get(); c && c->enabled() && c->object().activeInHierarchy()) {
      const Transform& t = c->object().transform();
      spheres.push_back({t.TransformPoint(glm::dvec3(c->offset)), c->radius * ScaleOf(t.LocalToWorld())});
    }
  return spheres;
}

void SpringBone::ResetToAnimatedPose(const glm::dmat4& anchor) {
  glm::dmat4 parent = anchor;
  for (Joint& j : joints_) {
    Object* bone = j.bone.get();
    if (!bone) return;
    const glm::dmat4 world = parent * LocalMatrix(bone->transform(), j.animated);
    // Equal current and previous tips mean no speed, so the chain starts at rest.
    j.tip = j.previous = glm::dvec3(world * glm::dvec4(j.tipLocal, 1));
    bone->transform().SetLocalRotation(j.animated);
    // Read back from the transform, not copied from `animated`, so that ReadAnimatedPose compares
    // with exactly what the transform holds.
    j.written = bone->transform().localRotation();
    parent = world;
  }
}

void SpringBone::Substep(const glm::dmat4& anchor, double scale, const std::vector<Sphere>& spheres) {
  const double keep = 1.0 - PerStep(drag), pull = PerStep(stiffness);
  // Gravity as a displacement per step: acceleration times the step squared, scaled to world size.
  const glm::dvec3 fall = glm::dvec3(gravity) * scale * kStep * kStep;
  const double thickness = radius * scale;
  glm::dmat4 parent = anchor;
  for (Joint& j : joints_) {
    Object* bone = j.bone.get();
    if (!bone) return;
    const glm::dmat4 animated = parent * LocalMatrix(bone->transform(), j.animated);
    const glm::dvec3 origin(animated[3]);
    const glm::dvec3 target(animated * glm::dvec4(j.tipLocal, 1));
    const double length = glm::distance(origin, target);
    // A bone without length has no direction to swing in; it only passes its animated frame on to
    // the next.
    if (length <= 0) {
      parent = animated;
      continue;
    }
    // Verlet step: the speed is the distance moved in the last step. Along one axis, with tip 1.0,
    // previous 0.9, keep 0.8, target 1.2 and pull 0.1, the next tip is 1.0 + 0.08 + 0.02 = 1.1
    // before gravity.
    glm::dvec3 next = j.tip + (j.tip - j.previous) * keep + (target - j.tip) * pull + fall;
    // Puts a point back at the bone's length from its origin, so that bones never stretch. A point
    // on the origin itself gives no direction and falls back to the animated tip.
    auto on_chain = [&](glm::dvec3 p) {
      const glm::dvec3 d = p - origin;
      const double l = glm::length(d);
      return l > 0 ? origin + d * (length / l) : target;
    };
    next = on_chain(next);
    for (const Sphere& s : spheres) {
      const glm::dvec3 d = next - s.centre;
      const double reach = s.radius + thickness, l = glm::length(d);
      // Pushes the tip out to the sphere's surface along the line from its centre, then restores
      // the bone's length. Spheres are handled in order, each starting from the result of the one
      // before.
      if (l < reach && l > 0) next = on_chain(s.centre + d * (reach / l));
    }
    // The old tip has to be saved before it is overwritten, as the difference is the next step's
    // speed.
    j.previous = j.tip;
    j.tip = next;
    parent = TurnToTip(j, *bone, parent, origin, target);
  }
}

glm::dmat4 SpringBone::TurnToTip(Joint& j, Object& bone, const glm::dmat4& parent, const glm::dvec3& origin,
                                 const glm::dvec3& target) {
  // The bone turns from where the clip points it to where its tip is.
  const glm::dquat turn = glm::rotation(glm::normalize(target - origin), glm::normalize(j.tip - origin));
  const glm::dquat parent_rotation = RotationOf(parent);
  // `turn` is a world rotation, so it is carried into the parent's space (inverse parent * turn *
  // parent) before it is applied on top of the animated local rotation.
  bone.transform().SetLocalRotation(glm::inverse(parent_rotation) * turn * parent_rotation * j.animated);
  j.written = bone.transform().localRotation();
  return parent * LocalMatrix(bone.transform(), j.written);
}

void SpringBone::Advance(double seconds) {
  if (joints_.empty() && !Build()) return;
  ReadAnimatedPose();
  Object* holder = object().parent();
  // The chain hangs from its parent's world matrix; without a parent, world space itself is the
  // anchor.
  const glm::dmat4 anchor = holder ? holder->transform().LocalToWorld() : glm::dmat4(1);
  const double scale = ScaleOf(anchor);
  double chain = 0;
  for (const Joint& j : joints_) chain += glm::length(j.tipLocal) * scale;
  const double turned = glm::degrees(glm::angle(glm::inverse(RotationOf(lastAnchor_)) * RotationOf(anchor)));
  // The distance limit grows with the chain: for one 0.5 long in world units, a move of more than
  // 1.0 in one advance counts as a jump.
  const bool jumped =
      glm::distance(glm::dvec3(anchor[3]), glm::dvec3(lastAnchor_[3])) > kJump * chain || turned > kJumpTurnDegrees;
  const std::vector<Sphere> spheres = Spheres();
  // The blend below pairs old and new spheres by index, so when their number changes the old list
  // is replaced and the colliders do not move during this advance.
  if (reset_ || jumped || spheres.size() != lastSpheres_.size()) lastSpheres_ = spheres;
  if (reset_ || jumped) {
    ResetToAnimatedPose(anchor);
    lastAnchor_ = anchor;
    pending_ = 0;
    reset_ = false;
    return;
  }
  pending_ += std::max(0.0, seconds);
  // The small tolerance counts a step that rounding left just short of whole. An advance of 0.02 s
  // makes 2.4 steps: 2 run now and about 0.0033 s stays pending.
  const auto steps = static_cast<int>(std::floor(pending_ / kStep + 1e-9));
  pending_ = std::max(0.0, pending_ - steps * kStep);
  // Each step sees the parent and the colliders where they were at its
  // time, between the last advance and this one, whatever the frame rate.
  std::vector<Sphere> between(spheres.size());
  for (int k = 1; k <= steps; ++k) {
    // The last step has t = 1 and so sees exactly the current anchor and colliders; with two steps
    // the first sees them halfway.
    const double t = double(k) / steps;
    for (std::size_t i = 0; i < spheres.size(); ++i)
      between[i] = {glm::mix(lastSpheres_[i].centre, spheres[i].centre, t), glm::mix(lastSpheres_[i].radius, spheres[i].radius, t)};
    Substep(Blend(lastAnchor_, anchor, t), scale, between);
  }
  if (steps == 0) {
    // No step is due: hold the chain where it is against this frame's pose.
    glm::dmat4 parent = anchor;
    // Only rotations are rewritten here; the tips and their previous positions stay, so the chain
    // keeps its speed for the next step.
    for (Joint& j : joints_) {
      Object* bone = j.bone.get();
      if (!bone) return;
      const glm::dmat4 animated = parent * LocalMatrix(bone->transform(), j.animated);
      parent = TurnToTip(j, *bone, parent, glm::dvec3(animated[3]), glm::dvec3(animated * glm::dvec4(j.tipLocal, 1)));
    }
  }
  lastAnchor_ = anchor;
  lastSpheres_ = spheres;
}

}  // namespace engine
