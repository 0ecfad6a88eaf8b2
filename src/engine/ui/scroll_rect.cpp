#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

constexpr float kMinSmoothTime = 1e-4f;
/// Speeds below this (units a second) stop: the content is at rest.
constexpr float kRestSpeed = 1;
/// A spring this close to its goal (canvas units) lands on it.
constexpr float kRestDistance = 0.1f;
/// How quickly the release speed follows the finger's (a fraction a second).
constexpr float kVelocityFollow = 10;
/// Offsets below this count as inside the bounds.
constexpr float kInsideTolerance = 0.001f;

}  // namespace

float SmoothDamp(float current, float goal, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // A close fit of exp(-x) that stays stable for long frames.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - goal;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float next = goal + (change + temp) * decay;
  if ((goal - current > 0) == (next > goal)) {  // overshot: stop on the goal
    next = goal;
    speed = 0;
  }
  return next;
}

float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  constexpr float kResistance = 0.55f;
  const float sign = overStretch < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(overStretch) * kResistance / viewSize + 1)) * viewSize * sign;
}

Object& ScrollRect::ViewObject() const { return viewport ? viewport->object() : object(); }

UiRect ScrollRect::ViewBounds() const { return RectOf(ViewObject()); }

UiRect ScrollRect::ContentBounds() const {
  if (!content) return {};
  const UiRect rect = content->rect();
  const glm::dmat4 to_view = ViewObject().transform().WorldToLocal() * content->transform().LocalToWorld();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec2& c : {rect.min, rect.max(), glm::vec2(rect.min.x, rect.max().y), glm::vec2(rect.max().x, rect.min.y)}) {
    const glm::vec2 p(to_view * glm::dvec4(c, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view is as large as the view, around its pivot.
  const UiRect view = ViewBounds();
  UiRect bounds{lo, hi - lo};
  for (int a = 0; a < 2; ++a) {
    const float missing = view.size[a] - bounds.size[a];
    if (missing > 0) {
      bounds.min[a] -= missing * content->pivot[a];
      bounds.size[a] = view.size[a];
    }
  }
  return bounds;
}

glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const {
  glm::vec2 offset(0);
  if (movementType == MovementType::kUnrestricted || !content) return offset;
  const UiRect view = ViewBounds();
  const UiRect bounds = ContentBounds();
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float min = bounds.min[a] + delta[a], max = bounds.max()[a] + delta[a];
    const float below = view.min[a] - min;  // > 0: the content's low edge is inside the view
    const float above = view.max()[a] - max;  // < 0: its high edge is outside
    if (below < -kInsideTolerance)
      offset[a] = below;
    else if (above > kInsideTolerance)
      offset[a] = above;
  }
  return offset;
}

glm::vec2 ScrollRect::normalizedPosition() const {
  const UiRect view = ViewBounds(), bounds = ContentBounds();
  glm::vec2 n(0);
  for (int a = 0; a < 2; ++a) {
    const float range = bounds.size[a] - view.size[a];
    n[a] = range <= 0 ? 0 : (view.min[a] - bounds.min[a]) / range;
  }
  return n;
}

glm::vec2 ScrollRect::ScreenToViewport(const glm::vec2& screen) const {
  Canvas* canvas = content ? content->canvas() : nullptr;
  if (!canvas) return screen;
  // A list on a canvas drawn into a target takes the point as its view's.
  return canvas->ViewToLocal(ViewObject(), canvas->ScreenToView(screen).value_or(screen));
}

void ScrollRect::SetContentPosition(const glm::vec2& position) {
  glm::vec2 p = position;
  if (!horizontal) p.x = content->anchoredPosition.x;
  if (!vertical) p.y = content->anchoredPosition.y;
  if (p == content->anchoredPosition) return;
  content->anchoredPosition = p;
  content->Apply();
  onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  if (Canvas* canvas = content->canvas()) canvas->Layout();
  // From where the finger pressed, not where the drag threshold was passed,
  // so that the content stays under the finger.
  pointer_start_ = ScreenToViewport(e.pressPosition);
  content_start_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  const glm::vec2 moved = ScreenToViewport(e.position) - pointer_start_;
  glm::vec2 position = content_start_ + moved;
  const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
  position += offset;
  if (movementType == MovementType::kElastic) {
    const UiRect view = ViewBounds();
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view.size[a]);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
  has_previous_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = static_cast<float>(DeltaTime());
  if (dt <= 0) return;
  // Bounds read the elements' poses: lay them out as they stand now.
  if (Canvas* canvas = content->canvas()) canvas->Layout();
  const glm::vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
    glm::vec2 position = content->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::kElastic && offset[a] != 0) {
        float speed = velocity_[a];
        const float goal = content->anchoredPosition[a] + offset[a];
        position[a] = SmoothDamp(content->anchoredPosition[a], goal, speed, elasticity, dt);
        if (std::fabs(speed) < kRestSpeed) speed = 0;
        if (std::fabs(goal - position[a]) < kRestDistance) {
          position[a] = goal;
          speed = 0;
        }
        velocity_[a] = speed;
      } else if (inertia) {
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[a]) < kRestSpeed) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::kClamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
  }
  if (dragging_ && inertia && has_previous_) {
    const glm::vec2 now = (content->anchoredPosition - previous_) / dt;
    velocity_ = glm::mix(velocity_, now, std::min(1.0f, dt * kVelocityFollow));
  }
  previous_ = content->anchoredPosition;
  has_previous_ = true;
}

}  // namespace engine
