#pragma once

// Every error text of the tweens, in one place. Each is a format string.
namespace engine::TweenTexts {

/// What failed, for the engine's "... failed: why" line.
inline constexpr const char* kUpdateCallback = "a tween's update callback";
inline constexpr const char* kCompleteCallback = "a tween's completion callback";
/// The duration given.
inline constexpr const char* kBadDuration = "a tween's duration must be 0 or more seconds, not {}";
/// The delay given.
inline constexpr const char* kBadDelay = "a tween's delay must be 0 or more seconds, not {}";
/// The loop count given.
inline constexpr const char* kBadLoops = "{} is no loop count for a tween (1 or more, or without end)";
/// The object's name.
inline constexpr const char* kNothingToFade = "\"{}\" has neither a canvas group nor a graphic to fade";
inline constexpr const char* kNotEngineThread = "tweens are started and killed on the engine's thread only";

}  // namespace engine::TweenTexts
