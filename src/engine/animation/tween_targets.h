#pragma once

#include <glm/glm.hpp>

#include "engine/animation/tweener.h"

namespace engine {

class Object;
class RectTransform;

// What can be tweened, each as a target maker, and the starters that scene
// code calls. A new kind of target (an interface element's anchored
// position, size or alpha) is one maker here and one starter.

/// The object's world position; its local position changes to match.
TweenTarget PositionTarget(Object& object);
TweenTarget LocalPositionTarget(Object& object);
/// The local Euler angles in degrees, each driven on its own from the angles
/// read at the start ([0, 360)) to those given, which may lie beyond 360 or
/// below 0: a turn from 0 to -360 is one whole turn, not none.
TweenTarget LocalEulerAnglesTarget(Object& object);
/// The local rotation by the shortest way (values are quaternions w, x, y, z).
TweenTarget LocalRotationTarget(Object& object);
TweenTarget LocalScaleTarget(Object& object);
/// An interface element's anchored position and size delta (two numbers),
/// held by its object; nothing is read or written once the rect transform
/// is gone.
TweenTarget AnchoredPositionTarget(RectTransform& rect);
TweenTarget SizeDeltaTarget(RectTransform& rect);
/// An element's alpha: its CanvasGroup's when it has one, else its graphic's
/// colour; held by the object. An object with neither has nothing to fade
/// (std::invalid_argument).
TweenTarget AlphaTarget(Object& object);

/// How a rotation tween goes to its angles.
enum class RotateMode {
  kShortest,   // the shortest way to the rotation the angles give
  kBeyond360,  // each angle from where it reads to the value given, however far
};

/// Starters on the running engine's tweens (see Tweener::Start).
TweenId MoveTo(Object& object, const glm::dvec3& world, double seconds, TweenSettings settings = {});
TweenId MoveLocalTo(Object& object, const glm::dvec3& local, double seconds, TweenSettings settings = {});
TweenId RotateLocalTo(Object& object, const glm::dvec3& degrees, double seconds, TweenSettings settings = {},
                      RotateMode mode = RotateMode::kShortest);
TweenId ScaleLocalTo(Object& object, const glm::dvec3& scale, double seconds, TweenSettings settings = {});
TweenId AnchorPosTo(RectTransform& rect, const glm::vec2& position, double seconds, TweenSettings settings = {});
TweenId SizeDeltaTo(RectTransform& rect, const glm::vec2& size, double seconds, TweenSettings settings = {});
TweenId FadeTo(Object& object, float alpha, double seconds, TweenSettings settings = {});

/// Kills every tween of the object's transform where it stands.
void KillTweens(Object& object);

}  // namespace engine
