/*
 * Turns each frame's list of fingers into gesture notices and raises them to listeners.
 * GestureEvents::Step passes the touches to the recognizer, which runs the one-finger tracking
 * first and the two-finger tracking second over the same list, both appending to one vector. Each
 * tracking keeps its state between calls, so Step needs the whole list of fingers once per frame.
 */
#include "engine/input/gestures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer_components.h"

namespace engine {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

const Touch* FindFinger(const std::vector<Touch>& touches, int finger) {
  auto it = std::find_if(touches.begin(), touches.end(), [finger](const Touch& t) { return t.finger == finger; });
  return it == touches.end() ? nullptr : &*it;
}

/// The screen angle of the line from `a` to `b`, in degrees.
float AngleOf(glm::vec2 a, glm::vec2 b) { return std::atan2(b.y - a.y, b.x - a.x) * kDegreesPerRadian; }

/// `degrees` brought into [-180, 180), so a turn across the line behind the
/// fingers reads as the small turn it is.
float Wrapped(float degrees) { return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f); }

// Twist and pinch amounts stay at zero here; the two-finger code fills in the one that applies.
Gesture Notice(GestureKind kind, int finger, glm::vec2 at, glm::vec2 delta, std::size_t count) {
  Gesture g;
  g.kind = kind;
  g.finger = finger;
  g.position = at;
  g.deltaPosition = delta;
  g.touchCount = static_cast<int>(count);
  return g;
}

}  // namespace

std::vector<Gesture> GestureRecognizer::Step(const std::vector<Touch>& touches, double time) {
  std::vector<Gesture> out;
  StepOneFinger(touches, time, out);
  StepTwoFingers(touches, out);
  // Updated after both trackings have run, so during a step several_ and last_fingers_ still
  // describe the earlier frames. The reset comes second and is also true for an empty list, so two
  // fingers that lift together leave the flag false.
  if (touches.size() > 1) several_ = true;
  if (std::all_of(touches.begin(), touches.end(), [](const Touch& t) { return IsLifted(t.phase); })) several_ = false;
  last_fingers_.clear();
  for (const Touch& t : touches) last_fingers_.push_back(t.finger);
  return out;
}

// A finger first seen as kEnded is started and then falls through to the lift test with an elapsed
// time of 0, which gives a tap within one frame.
void GestureRecognizer::StepOneFinger(const std::vector<Touch>& touches, double time, std::vector<Gesture>& out) {
  const auto count = touches.size();
  // A lone finger that is new this frame (it may have lifted already: a tap in one frame).
  if (!one_.active && !several_ && count == 1 &&
      (touches[0].phase == TouchPhase::kBegan ||
       std::find(last_fingers_.begin(), last_fingers_.end(), touches[0].finger) == last_fingers_.end()))
    one_ = {true, false, touches[0].finger, touches[0].position, touches[0].position, time};
  if (!one_.active) return;

  const Touch* touch = FindFinger(touches, one_.finger);
  if (!touch) {
    one_.active = false;
    return;
  }
  if (count > 1) {  // a second finger: two-finger gestures take over
    if (one_.dragging)
      out.push_back(Notice(GestureKind::kDragEnd, one_.finger, touch->position, touch->position - one_.last, count));
    one_.active = false;
    return;
  }
  if (touch->phase == TouchPhase::kBegan) {  // came down afresh
    one_ = {true, false, touch->finger, touch->position, touch->position, time};
    return;
  }
  const glm::vec2 at = touch->position;
  // With a start at x = 100, a move to 110 sends nothing, 120 sends a drag start with a delta of
  // 20, and 125 then sends a drag with a delta of 5. A distance of exactly 15 still counts as a
  // tap.
  if (!one_.dragging && glm::distance(at, one_.start) > GestureThresholds::kTapMaxDistance) {
    one_.dragging = true;
    out.push_back(Notice(GestureKind::kDragStart, one_.finger, at, at - one_.start, count));
    one_.last = at;
  } else if (one_.dragging && at != one_.last) {
    out.push_back(Notice(GestureKind::kDrag, one_.finger, at, at - one_.last, count));
    one_.last = at;
  }
  // Movement of this frame has already been sent and stored in last, so a drag end below carries a
  // zero delta; the one sent for a second finger runs before that and may carry movement. A
  // cancelled finger gives no tap.
  if (!IsLifted(touch->phase)) return;
  if (one_.dragging)
    out.push_back(Notice(GestureKind::kDragEnd, one_.finger, at, at - one_.last, count));
  else if (touch->phase == TouchPhase::kEnded && time - one_.began <= GestureThresholds::kTapMaxSeconds)
    out.push_back(Notice(GestureKind::kTap, one_.finger, at, at - one_.start, count));
  one_.active = false;
}

void GestureRecognizer::StepTwoFingers(const std::vector<Touch>& touches, std::vector<Gesture>& out) {
  const auto count = touches.size();
  // Starting takes exactly two fingers, but a third does not stop the pair, because later frames
  // look the two up by finger number.
  if (!two_.active && count == 2 && !IsLifted(touches[0].phase) && !IsLifted(touches[1].phase)) {
    two_ = {};
    two_.active = true;
    two_.first = touches[0].finger;
    two_.second = touches[1].finger;
    two_.angle = AngleOf(touches[0].position, touches[1].position);
    two_.distance = glm::distance(touches[0].position, touches[1].position);
    two_.twistAt = two_.pinchAt = (touches[0].position + touches[1].position) * 0.5f;
    return;
  }
  if (!two_.active) return;
  const Touch* a = FindFinger(touches, two_.first);
  const Touch* b = FindFinger(touches, two_.second);
  // A finger that came down again makes the stored angle and distance meaningless, so the pair
  // ends and a new one can form in a later step.
  if (!a || !b || IsLifted(a->phase) || IsLifted(b->phase) || a->phase == TouchPhase::kBegan ||
      b->phase == TouchPhase::kBegan) {
    two_.active = false;
    return;
  }
  const glm::vec2 mid = (a->position + b->position) * 0.5f;
  // From 170 to -175 degrees the raw difference is -345, which wraps to a turn of 15.
  const float turn = Wrapped(AngleOf(a->position, b->position) - two_.angle);
  // Below the threshold the stored angle stays put, so slow turns add up: 3 degrees send nothing,
  // 6 send one notice of 6, and from then on each further change is sent however small.
  if (turn != 0 && (two_.twisting || std::abs(turn) >= GestureThresholds::kTwistStartDegrees)) {
    two_.twisting = true;
    Gesture g = Notice(GestureKind::kTwist, two_.first, mid, mid - two_.twistAt, count);
    g.twistAngle = turn;
    out.push_back(g);
    two_.angle = Wrapped(two_.angle + turn);
    two_.twistAt = mid;
  }
  const float spread = glm::distance(a->position, b->position) - two_.distance;
  if (spread != 0 && (two_.pinching || std::abs(spread) >= GestureThresholds::kPinchStartDistance)) {
    two_.pinching = true;
    Gesture g = Notice(GestureKind::kPinch, two_.first, mid, mid - two_.pinchAt, count);
    g.deltaPinch = spread;
    out.push_back(g);
    // The second notice is a copy of the first that differs in its kind alone.
    g.kind = spread < 0 ? GestureKind::kPinchIn : GestureKind::kPinchOut;
    out.push_back(g);
    two_.distance += spread;
    two_.pinchAt = mid;
  }
}

void GestureEvents::Step(const std::vector<Touch>& touches, double time) {
  // The recognizer runs even when nobody listens, since skipping a frame would leave its state
  // behind the fingers.
  const std::vector<Gesture> notices = recognizer_.Step(touches, time);
  for (Gesture gesture : notices) {
    auto& event = events_[Index(gesture.kind)];
    // Checked before the ray is cast, so kinds without listeners cost no physics query. Without an
    // engine, a main camera or a hit the gesture is still raised, with no picked object.
    if (event.size() == 0) continue;
    if (Engine::TryCurrent())
      if (Camera* camera = MainCamera())
        if (auto hit = Physics::Raycast(camera->ScreenPointToRay(gesture.position))) gesture.pickedObject = hit->object;
    event.Raise(gesture);
  }
}

}  // namespace engine
