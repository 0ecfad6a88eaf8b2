#include "engine/animation/tween_targets.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

TweenValue FromQuat(const glm::dquat& q) { return {q.w, q.x, q.y, q.z}; }
glm::dquat ToQuat(const TweenValue& v) { return {v.x, v.y, v.z, v.w}; }

TweenValue Slerp(const TweenValue& from, const TweenValue& to, double t) {
  return FromQuat(glm::slerp(ToQuat(from), ToQuat(to), t));
}

/// A target over one three-number property of the object's transform.
template <class Read, class Write>
TweenTarget TransformTarget(Object& object, Read read, Write write) {
  Transform* transform = &object.transform();
  return TweenTarget{
      .holder = Ref<Tracked>(&object),
      .read = [transform, read] { return TweenValue((transform->*read)(), 0); },
      .write = [transform, write](const TweenValue& v) { (transform->*write)(glm::dvec3(v)); },
  };
}

TweenValue Three(const glm::dvec3& v) { return {v, 0}; }

}  // namespace

TweenTarget PositionTarget(Object& object) {
  return TransformTarget(object, &Transform::position, &Transform::SetPosition);
}

TweenTarget LocalPositionTarget(Object& object) {
  return TransformTarget(object, &Transform::localPosition, &Transform::SetLocalPosition);
}

TweenTarget LocalEulerAnglesTarget(Object& object) {
  return TransformTarget(object, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}

TweenTarget LocalScaleTarget(Object& object) {
  return TransformTarget(object, &Transform::localScale, &Transform::SetLocalScale);
}

TweenTarget LocalRotationTarget(Object& object) {
  Transform* transform = &object.transform();
  return TweenTarget{
      .holder = Ref<Tracked>(&object),
      .read = [transform] { return FromQuat(transform->localRotation()); },
      .write = [transform](const TweenValue& v) { transform->SetLocalRotation(ToQuat(v)); },
      .blend = &Slerp,
  };
}

TweenId MoveTo(Object& object, const glm::dvec3& world, double seconds, TweenSettings settings) {
  return Tweens().Start(PositionTarget(object), Three(world), seconds, std::move(settings));
}

TweenId MoveLocalTo(Object& object, const glm::dvec3& local, double seconds, TweenSettings settings) {
  return Tweens().Start(LocalPositionTarget(object), Three(local), seconds, std::move(settings));
}

TweenId RotateLocalTo(Object& object, const glm::dvec3& degrees, double seconds, TweenSettings settings,
                      RotateMode mode) {
  if (mode == RotateMode::kBeyond360)
    return Tweens().Start(LocalEulerAnglesTarget(object), Three(degrees), seconds, std::move(settings));
  return Tweens().Start(LocalRotationTarget(object), FromQuat(QuatFromEuler(degrees)), seconds, std::move(settings));
}

TweenId ScaleLocalTo(Object& object, const glm::dvec3& scale, double seconds, TweenSettings settings) {
  return Tweens().Start(LocalScaleTarget(object), Three(scale), seconds, std::move(settings));
}

void KillTweens(Object& object) { Tweens().KillAllOf(object); }

}  // namespace engine
