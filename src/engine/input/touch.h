#pragma once

#include <glm/glm.hpp>

namespace engine {

/// The host reports the first four phases (velnari.h's numbers); a finger
/// kept without a report in a frame is stationary.
enum class TouchPhase { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3, kStationary = 4 };

inline bool IsLifted(TouchPhase phase) { return phase == TouchPhase::kEnded || phase == TouchPhase::kCancelled; }

/// One finger on the screen, in pixels from the bottom left. `deltaPosition`
/// is its movement since the previous frame (a report leaves it out).
struct Touch {
  int finger = 0;
  TouchPhase phase = TouchPhase::kBegan;
  glm::vec2 position{0, 0};
  glm::vec2 deltaPosition{0, 0};
};

}  // namespace engine
