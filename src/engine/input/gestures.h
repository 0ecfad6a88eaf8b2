#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"

namespace engine {

class Object;

enum class GestureKind { kTap, kDragStart, kDrag, kDragEnd, kTwist, kPinch, kPinchIn, kPinchOut };
inline constexpr std::size_t kGestureKinds = 8;

/// What a gesture notice carries. One-finger gestures (tap and the drags)
/// are at their finger; two-finger ones (twist and the pinches) at the
/// midpoint of their two fingers, with `finger` the first of them.
/// `deltaPosition` is the movement since this gesture's previous notice
/// (for a tap and a drag start, since the finger came down), `twistAngle`
/// the turn since then in degrees (anticlockwise on the screen is positive)
/// and `deltaPinch` the change of the fingers' distance in pixels (positive
/// when they spread). `pickedObject` is the object of the nearest collider
/// that a ray from the main camera through `position` meets, or empty.
struct Gesture {
  GestureKind kind = GestureKind::kTap;
  int finger = 0;
  glm::vec2 position{0, 0};
  glm::vec2 deltaPosition{0, 0};
  int touchCount = 0;
  float twistAngle = 0;
  float deltaPinch = 0;
  Ref<Object> pickedObject;
};

/// Thresholds of the gestures, in pixels of the screen and seconds of
/// engine time.
struct GestureThresholds {
  /// A tap lifts within this time of coming down...
  static constexpr double kTapMaxSeconds = 0.3;
  /// ...and within this distance of where it came down; a finger that goes
  /// further starts a drag instead.
  static constexpr float kTapMaxDistance = 15.0f;
  /// Two fingers twist once they have turned this far since they came down
  /// together, and pinch once their distance has changed this much.
  static constexpr float kTwistStartDegrees = 5.0f;
  static constexpr float kPinchStartDistance = 10.0f;
};

/// Turns the fingers of each frame into gestures: plain state, no engine.
/// One-finger gestures follow a finger that came down alone; a second
/// finger ends its drag, and no one-finger gesture starts again until every
/// finger has lifted. Twists and pinches follow the first two fingers while
/// both are down; each starts at its threshold with a notice that carries
/// the whole change since the fingers came down, so the notices of a
/// gesture add up to its whole turn or spread. A pinch notice comes with a
/// pinch-in or a pinch-out notice of the same change.
class GestureRecognizer {
 public:
  /// One frame: the fingers as `Input` keeps them, at engine time `time`.
  /// Notices come in the order tap, drags, twist, pinch, pinch in or out;
  /// none has a picked object yet.
  std::vector<Gesture> Step(const std::vector<Touch>& touches, double time);

 private:
  struct OneFinger {
    bool active = false;
    bool dragging = false;
    int finger = 0;
    glm::vec2 start{0, 0}, last{0, 0};
    double began = 0;
  };
  struct TwoFingers {
    bool active = false;
    bool twisting = false, pinching = false;
    int first = 0, second = 0;
    float angle = 0, distance = 0;  // at the last twist and pinch notice, or at the start
    glm::vec2 twistAt{0, 0}, pinchAt{0, 0};  // the midpoint then
  };
  void StepOneFinger(const std::vector<Touch>& touches, double time, std::vector<Gesture>& out);
  void StepTwoFingers(const std::vector<Touch>& touches, std::vector<Gesture>& out);

  OneFinger one_;
  TwoFingers two_;
  bool several_ = false;            // more than one finger came down since all were up
  std::vector<int> last_fingers_;  // the fingers of the previous frame
};

/// Listeners of each gesture kind, bound to an owner as every notice is:
/// one whose owner is gone is dropped, and one that throws is logged and
/// ends only its own call. The engine's `Input` raises them on the engine's
/// thread at step 2 of the frame.
class GestureEvents {
 public:
  using Listener = std::function<void(const Gesture&)>;
  struct Subscription {
    GestureKind kind = GestureKind::kTap;
    std::uint64_t token = 0;
  };

  Subscription Subscribe(GestureKind kind, const Tracked& owner, Listener listener) {
    return {kind, events_[Index(kind)].Subscribe(owner, std::move(listener))};
  }
  void Unsubscribe(const Subscription& subscription) { events_[Index(subscription.kind)].Unsubscribe(subscription.token); }
  std::size_t listeners(GestureKind kind) const { return events_[Index(kind)].size(); }

  /// Recognises this frame's gestures and raises them, each with the object
  /// under it when anybody listens (a main camera and colliders needed).
  void Step(const std::vector<Touch>& touches, double time);

 private:
  static std::size_t Index(GestureKind kind) { return static_cast<std::size_t>(kind); }
  GestureRecognizer recognizer_;
  std::array<Event<const Gesture&>, kGestureKinds> events_;
};

}  // namespace engine
