#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };

/// One finger on the screen, in pixels from the bottom left.
struct Touch {
  int finger = 0;
  TouchPhase phase = TouchPhase::kBegan;
  glm::vec2 position{0, 0};
};

/// Touches and keys as the host reports them. Reports are queued from any
/// thread and take effect at step 2 of the next frame; what a frame sees
/// stays the same for the whole frame.
class Input {
 public:
  /// Key names the host may report: "Escape" and "A" to "Z".
  static bool IsKeyName(const std::string& name);

  void QueueTouch(const Touch& touch);
  void QueueKey(const std::string& name, bool down);
  /// Step 2: this frame's touches and key changes.
  void Step();

  const std::vector<Touch>& touches() const { return touches_; }
  bool GetKey(const std::string& name) const { return held_.count(name) > 0; }
  bool GetKeyDown(const std::string& name) const { return pressed_.count(name) > 0; }
  bool GetKeyUp(const std::string& name) const { return released_.count(name) > 0; }

 private:
  struct KeyEvent {
    std::string name;
    bool down;
  };
  std::mutex mutex_;
  std::vector<Touch> queued_touches_;
  std::vector<KeyEvent> queued_keys_;
  std::vector<Touch> touches_;
  std::set<std::string> held_, pressed_, released_;
};

}  // namespace engine
