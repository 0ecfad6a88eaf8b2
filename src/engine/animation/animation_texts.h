#pragma once

// Every text clip playback logs. Each is a format string; {0}, {1} stand
// for the arguments, in order.
namespace engine::animation_text {

inline constexpr char kNoDefaultClip[] = "the Animation of \"{0}\" has no default clip to play";
inline constexpr char kNoClipNamed[] = "the Animation of \"{0}\" has no clip named \"{1}\"";
inline constexpr char kEventUnheard[] = "clip \"{0}\" on \"{1}\": no component takes its event \"{2}\" at {3} s";

}  // namespace engine::animation_text
