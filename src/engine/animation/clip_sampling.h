#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/assets/animation_clip.h"

namespace engine {

// Clip sampling as plain functions: no scene, no engine. Times are seconds.

/// The wrap a clip plays with when neither its state nor its clip chooses
/// one: kDefault reads as this everywhere.
inline constexpr ClipWrap kFallbackWrap = ClipWrap::kOnce;

/// The time inside a clip of `length` seconds that a playhead `time` seconds
/// into it shows: once and clamp-forever hold at 0 and at the end, a loop
/// starts again at 0, ping-pong runs back from the end. A clip of length 0
/// always shows 0.
double WrapClipTime(double time, double length, ClipWrap wrap);

/// The value of `curve` at `time` (inside its clip) into `out`, which holds
/// `curve.components` numbers. Before the first key the curve holds the first
/// value, after the last key the last. Step keeps each key's value up to the
/// next key; linear interpolates (rotations along the shortest arc); cubic is
/// the Hermite spline of glTF's in-tangent, value and out-tangent, whose
/// tangents are per second. Rotations come out as unit quaternions (x, y, z,
/// w). A curve without keys, or with fewer values than its keys need,
/// leaves `out` alone and returns false.
bool SampleCurve(const AnimationCurve& curve, float time, std::span<float> out);

/// How many numbers a sample of every curve of `clip` has: each curve's
/// components, in the clip's order.
std::size_t ClipValueCount(const AnimationClip& clip);

/// Samples every curve of `clip` at `time` (inside the clip) into `output`,
/// curve after curve as ClipValueCount counts them. `Run` fails, and leaves
/// `output` alone, when `Validate` does: no clip, or an output too short.
/// A curve that cannot be sampled leaves its own numbers alone.
struct ClipSamplingJob {
  const AnimationClip* clip = nullptr;
  float time = 0;
  std::span<float> output;

  bool Validate() const;
  bool Run() const;
};

/// An event a playhead passed: the playhead's time at it and its index in
/// the clip's events.
struct ClipEventHit {
  double time = 0;
  std::size_t event = 0;
};

/// Most events one call of ClipEventsPassed reports; a frame that jumps over
/// more cycles of a short loop reports its first ones only.
inline constexpr std::size_t kMaxEventsPassed = 4096;

/// The events a playhead passes going from `from` to `to` (both seconds of
/// play, as WrapClipTime takes them; `to` not before `from`), in the order it
/// meets them. An event at a time t of the clip is met at every playhead time
/// that shows t: once in a clip played once or clamped (its end included), at
/// each cycle of a loop (an event at the end as well as one at 0 each time
/// round), on the way out and the way back of ping-pong (once at each turn).
/// Times exactly at `from` count only when `include_from` is set (a clip that
/// starts playing there); those at `to` always count.
std::vector<ClipEventHit> ClipEventsPassed(const AnimationClip& clip, ClipWrap wrap, double from, double to,
                                           bool include_from);

}  // namespace engine
