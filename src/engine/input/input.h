#pragma once

#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/gestures.h"
#include "engine/input/touch.h"

namespace engine {

/// Touches and keys as the host reports them. Reports are queued from any
/// thread and take effect at step 2 of the next frame; what a frame sees
/// stays the same for the whole frame.
///
/// Each finger is kept from its first report to the frame after its end: a
/// finger without a report in a frame stands still there (`kStationary`),
/// and one that ended or was cancelled shows so for that one frame. Up to
/// kMaxTouches fingers are kept; a finger that comes down while that many
/// are kept is ignored until it lifts. Reports out of order are taken
/// without complaint: a move for a finger never seen begins it where it is,
/// an end for one never seen is dropped, a second began starts the finger
/// afresh (the host missed its end), and a report that follows a finger's
/// end in the same frame waits for the next frame, so the end is seen.
///
/// The primary pointer is finger 0, else the lowest finger kept: a
/// pressed, held and released button with a position, as a mouse has.
class Input {
 public:
  static constexpr std::size_t kMaxTouches = 6;
  /// The pointer's axes are its movement in a frame, in pixels, times this.
  static constexpr float kPointerAxisPerPixel = 0.1f;

  /// Key names the host may report: "Escape" and "A" to "Z".
  static bool IsKeyName(const std::string& name);

  void QueueTouch(const Touch& touch);
  void QueueKey(const std::string& name, bool down);
  /// Step 2: this frame's fingers and key changes, then the gestures they make.
  void Step(double time = 0);

  /// The fingers kept this frame, in the order in which they came down.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch `index` of touches(); throws std::out_of_range outside [0, touchCount()).
  const Touch& GetTouch(int index) const;

  /// The primary pointer went down this frame, is down (also in the frame
  /// it went down, not in the one it came up), and came up this frame.
  bool pointerPressed() const { return pointer_pressed_; }
  bool pointerHeld() const { return pointer_held_; }
  bool pointerReleased() const { return pointer_released_; }
  /// Where the primary pointer is, or was last, in pixels from the bottom left.
  glm::vec2 pointerPosition() const { return pointer_position_; }
  /// The primary pointer's movement this frame times kPointerAxisPerPixel.
  float pointerAxisX() const { return pointer_delta_.x * kPointerAxisPerPixel; }
  float pointerAxisY() const { return pointer_delta_.y * kPointerAxisPerPixel; }

  bool GetKey(const std::string& name) const { return held_.count(name) > 0; }
  bool GetKeyDown(const std::string& name) const { return pressed_.count(name) > 0; }
  bool GetKeyUp(const std::string& name) const { return released_.count(name) > 0; }

  /// The gesture notices raised at this step.
  GestureEvents& gestures() { return gestures_; }

 private:
  struct KeyEvent {
    std::string name;
    bool down;
  };
  Touch* Find(int finger);
  /// Applies one report; one that must wait for the next frame goes to `later`.
  void Apply(const Touch& report, std::vector<Touch>& later);
  void UpdatePointer();

  std::mutex mutex_;
  std::vector<Touch> queued_touches_;
  std::vector<KeyEvent> queued_keys_;
  std::vector<Touch> touches_;
  std::set<int> began_now_;  // fingers that came down this frame (also when they are up again)
  std::set<int> ignored_;    // fingers past kMaxTouches, until they lift
  bool pointer_pressed_ = false, pointer_held_ = false, pointer_released_ = false;
  glm::vec2 pointer_position_{0, 0};
  glm::vec2 pointer_delta_{0, 0};
  std::set<std::string> held_, pressed_, released_;
  GestureEvents gestures_;
};

}  // namespace engine
