#pragma once

// Every error text of input and gestures, in one place. Each is a format string.
namespace engine::InputTexts {

/// The index asked for and the number of touches.
inline constexpr const char* kNoSuchTouch = "there is no touch {} ({} touches this frame)";

}  // namespace engine::InputTexts
