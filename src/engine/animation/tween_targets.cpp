/*
 * Turns properties of scene objects into TweenTargets and starts tweens on them. A starter builds
 * the target, packs the end value into the four slots of a TweenValue and hands both to the
 * tweener, which calls the target's read once and its write at every step. Every target here has
 * the object as its holder, even those over a rect transform, a CanvasGroup or a Graphic, and that
 * is how KillTweens finds them.
 */
#include "engine/animation/tween_targets.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/animation/tween_texts.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// w goes into the first slot, so no rotation is {1, 0, 0, 0}. ToQuat must undo the same order: its
// v.x is w, not the quaternion's x.
TweenValue FromQuat(const glm::dquat& q) { return {q.w, q.x, q.y, q.z}; }
glm::dquat ToQuat(const TweenValue& v) { return {v.x, v.y, v.z, v.w}; }

// Replaces the straight blend for rotations, whose halfway values would not be unit quaternions.
// glm::slerp negates one end when the dot product is negative, so the turn is never more than 180
// degrees.
TweenValue Slerp(const TweenValue& from, const TweenValue& to, double t) {
  return FromQuat(glm::slerp(ToQuat(from), ToQuat(to), t));
}

/// A target over one three-number property of the object's transform.
template <class Read, class Write>
TweenTarget TransformTarget(Object& object, Read read, Write write) {
  // A plain pointer is enough: the tweener tests the holder before it steps a tween, so neither
  // function runs once the object is gone.
  Transform* transform = &object.transform();
  return TweenTarget{
      .holder = Ref<Tracked>(&object),
      .read = [transform, read] { return TweenValue((transform->*read)(), 0); },
      .write = [transform, write](const TweenValue& v) { (transform->*write)(glm::dvec3(v)); },
  };
}

TweenValue Three(const glm::dvec3& v) { return {v, 0}; }
TweenValue Two(const glm::vec2& v) { return {v.x, v.y, 0, 0}; }

/// A target over a two-number field of a rect transform, held by its object.
TweenTarget RectTarget(RectTransform& rect, glm::vec2 RectTransform::*field) {
  // The holder vouches for the object only, so the rect transform has its own ref, tested at every
  // call.
  Ref<RectTransform> ref(&rect);
  return TweenTarget{
      .holder = Ref<Tracked>(&rect.object()),
      .read = [ref, field] { return ref ? Two(ref.get()->*field) : TweenValue(0); },
      .write = [ref, field](const TweenValue& v) {
        if (RectTransform* r = ref.get()) r->*field = glm::vec2(v.x, v.y);
      },
  };
}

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

TweenTarget AnchoredPositionTarget(RectTransform& rect) { return RectTarget(rect, &RectTransform::anchoredPosition); }
TweenTarget SizeDeltaTarget(RectTransform& rect) { return RectTarget(rect, &RectTransform::sizeDelta); }

TweenTarget AlphaTarget(Object& object) {
  // A CanvasGroup wins over a Graphic on the same object. The choice is made once, here, so a
  // group added later does not redirect a running fade.
  if (auto* found = object.GetComponent<CanvasGroup>()) {
    Ref<CanvasGroup> group(found);
    return TweenTarget{
        .holder = Ref<Tracked>(&object),
        .read = [group] { return TweenValue(group ? group->alpha : 0, 0, 0, 0); },
        .write = [group](const TweenValue& v) {
          if (CanvasGroup* g = group.get()) g->alpha = static_cast<float>(v.x);
        },
    };
  }
  auto* found = object.GetComponent<Graphic>();
  if (!found) throw std::invalid_argument(fmt::format(TweenTexts::kNothingToFade, object.name()));
  Ref<Graphic> graphic(found);
  return TweenTarget{
      .holder = Ref<Tracked>(&object),
      .read = [graphic] { return TweenValue(graphic ? graphic->color.a : 0, 0, 0, 0); },
      .write = [graphic](const TweenValue& v) {
        // Only the alpha is written; changes others make to red, green and blue during the fade
        // stay.
        if (Graphic* g = graphic.get()) g->color.a = static_cast<float>(v.x);
      },
  };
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

// Only the destination is fixed here. With a delay, the starting position is read when the delay
// is over, so moves made meanwhile count.
TweenId MoveTo(Object& object, const glm::dvec3& world, double seconds, TweenSettings settings) {
  return Tweens().Start(PositionTarget(object), Three(world), seconds, std::move(settings));
}

TweenId MoveLocalTo(Object& object, const glm::dvec3& local, double seconds, TweenSettings settings) {
  return Tweens().Start(LocalPositionTarget(object), Three(local), seconds, std::move(settings));
}

TweenId RotateLocalTo(Object& object, const glm::dvec3& degrees, double seconds, TweenSettings settings,
                      RotateMode mode) {
  // Going from 350 to 10 degrees about one axis, kBeyond360 runs the number down by 340 and passes
  // 180 halfway, while kShortest turns 20 degrees through 0.
  if (mode == RotateMode::kBeyond360)
    return Tweens().Start(LocalEulerAnglesTarget(object), Three(degrees), seconds, std::move(settings));
  return Tweens().Start(LocalRotationTarget(object), FromQuat(QuatFromEuler(degrees)), seconds, std::move(settings));
}

TweenId ScaleLocalTo(Object& object, const glm::dvec3& scale, double seconds, TweenSettings settings) {
  return Tweens().Start(LocalScaleTarget(object), Three(scale), seconds, std::move(settings));
}

TweenId AnchorPosTo(RectTransform& rect, const glm::vec2& position, double seconds, TweenSettings settings) {
  return Tweens().Start(AnchoredPositionTarget(rect), Two(position), seconds, std::move(settings));
}

TweenId SizeDeltaTo(RectTransform& rect, const glm::vec2& size, double seconds, TweenSettings settings) {
  return Tweens().Start(SizeDeltaTarget(rect), Two(size), seconds, std::move(settings));
}

// Throws from AlphaTarget, before any tween starts, when there is nothing to fade.
TweenId FadeTo(Object& object, float alpha, double seconds, TweenSettings settings) {
  return Tweens().Start(AlphaTarget(object), TweenValue(alpha, 0, 0, 0), seconds, std::move(settings));
}

// Goes by holder, so size, anchor and fade tweens end as well as transform ones, with no
// completion callback. A tween that merely names the object in bound_to goes on.
void KillTweens(Object& object) { Tweens().KillAllOf(object); }

}  // namespace engine
