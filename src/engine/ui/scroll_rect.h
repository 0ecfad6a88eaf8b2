#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class MovementType {
  kUnrestricted = 0,  // the content goes wherever it is dragged
  kElastic = 1,       // it can be pulled past its bounds, resisting more the further, and springs back
  kClamped = 2,       // it stops at its bounds
};

/// The plain maths of a scroll view's motion (in canvas units, per axis).
/// SmoothDamp moves `current` towards `goal` as a critically damped spring,
/// which never overshoots: it returns the next position after `dt` seconds
/// and updates `speed`, covering most of the way in about `smoothTime`.
float SmoothDamp(float current, float goal, float& speed, float smoothTime, float dt);
/// How far content pulled `overStretch` past its bounds shows it moved, in
/// a view `viewSize` long: ever less the further it goes, never past the view.
float RubberDelta(float overStretch, float viewSize);

/// Moves `content` inside `viewport` (its own rectangle when none is named)
/// as a finger drags it: the content follows the finger exactly from where
/// it pressed, on the axes allowed. Past its bounds it resists (elastic) or
/// stops (clamped). Let go, it glides on (`inertia`, losing speed as
/// `decelerationRate` a second) and an elastic one springs back inside
/// within about `elasticity` seconds. Bounds are the content's rectangle,
/// grown to the viewport's size where it is smaller. `onValueChanged`
/// comes with the normalised position (0 to 1: left, bottom) after each move.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::kElastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Event<glm::vec2> onValueChanged;

  glm::vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  /// The content's bounds and the view's, in the viewport's space.
  UiRect ContentBounds() const;
  UiRect ViewBounds() const;
  /// How far the content must move to stand inside its bounds after moving by `delta`.
  glm::vec2 CalculateOffset(const glm::vec2& delta) const;
  /// 0 to 1 on each axis: where the view stands along the content.
  glm::vec2 normalizedPosition() const;
  void StopMovement() { velocity_ = {0, 0}; }

  void OnInitializePotentialDrag(PointerEventData&) override;
  void OnBeginDrag(PointerEventData&) override;
  void OnDrag(PointerEventData&) override;
  void OnEndDrag(PointerEventData&) override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Describe(Describer<ScrollRect>& d) {
    d.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
  }

 private:
  Object& ViewObject() const;
  /// A screen point in the viewport's space.
  glm::vec2 ScreenToViewport(const glm::vec2& screen) const;
  void SetContentPosition(const glm::vec2& position);

  bool dragging_ = false;
  glm::vec2 velocity_{0, 0};
  glm::vec2 pointer_start_{0, 0};
  glm::vec2 content_start_{0, 0};
  glm::vec2 previous_{0, 0};
  bool has_previous_ = false;
};

}  // namespace engine
