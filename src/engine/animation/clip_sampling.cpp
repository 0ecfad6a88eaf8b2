/*
 * Turns a clip and a playhead time into numbers and events, without touching any scene object.
 * WrapClipTime folds a running playhead into the clip, SampleCurve finds the surrounding keys with
 * KeyAt and interpolates between them, and ClipSamplingJob does so for a whole clip into one flat
 * array. ClipEventsPassed works on the unwrapped playhead instead, so that it can tell the cycles
 * of a repeating clip apart.
 */
#include "engine/animation/clip_sampling.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr int kCubicParts = 3;     // in-tangent, value, out-tangent
constexpr int kRotationParts = 4;  // x, y, z, w

glm::quat ReadQuat(const float* q) { return glm::quat(q[3], q[0], q[1], q[2]); }

// Normalises because blending the four numbers separately does not keep unit length. The
// quaternion is taken by value, so `out` may be the memory it was read from.
void WriteQuat(glm::quat q, std::span<float> out) {
  q = glm::normalize(q);
  out[0] = q.x;
  out[1] = q.y;
  out[2] = q.z;
  out[3] = q.w;
}

/// The key at or before `time`, and how far towards the next key `time` is
/// (0 to 1); past the last key, the last key and 0.
std::pair<std::size_t, float> KeyAt(const std::vector<float>& times, float time) {
  // Finds the first key strictly after `time`, so a time exactly on a key yields that key and
  // fraction 0. With keys at 0, 1 and 3, time 2 gives key 1 and (2 - 1) / 2 = 0.5.
  const auto after = std::upper_bound(times.begin(), times.end(), time);
  if (after == times.begin()) return {0, 0.0f};
  const std::size_t key = static_cast<std::size_t>(after - times.begin()) - 1;
  if (after == times.end()) return {key, 0.0f};
  const float span = times[key + 1] - times[key];
  return {key, span > 0 ? (time - times[key]) / span : 0.0f};
}

// Each key stores its three parts one after another: with 3 components the stride is 9, the
// in-tangent at 0 to 2, the value at 3 to 5 and the out-tangent at 6 to 8.
void SampleCubic(const AnimationCurve& curve, std::size_t key, float s, std::span<float> out) {
  const auto n = static_cast<std::size_t>(curve.components);
  const std::size_t stride = n * kCubicParts;
  const float* from = &curve.values[key * stride];
  if (key + 1 >= curve.times.size() || s == 0.0f) {
    std::copy_n(from + n, n, out.begin());
  } else {
    const float* to = &curve.values[(key + 1) * stride];
    // The Hermite weights work on a 0 to 1 interval, so tangents per second are multiplied by the
    // seconds between the keys. The segment uses the out-tangent of the key it leaves and the
    // in-tangent of the key it reaches.
    const float gap = curve.times[key + 1] - curve.times[key];
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    for (std::size_t i = 0; i < n; ++i)
      out[i] = h00 * from[n + i] + h10 * gap * from[2 * n + i] + h01 * to[n + i] + h11 * gap * to[i];
  }
  if (curve.property == CurveProperty::kRotation) WriteQuat(ReadQuat(out.data()), out);
}

}  // namespace

double WrapClipTime(double time, double length, ClipWrap wrap) {
  // Written as a negation so that a NaN length is caught too.
  if (!(length > 0)) return 0;
  switch (wrap) {
    case ClipWrap::kLoop: {
      // fmod keeps the sign of the time, so negative times are shifted up one cycle: with length
      // 2, -0.5 shows 1.5. A time of exactly 2 shows 0.
      const double at = std::fmod(time, length);
      return at < 0 ? at + length : at;
    }
    case ClipWrap::kPingPong: {
      // One period is the way out and back. With length 2, time 3 lies on the way back and shows 4
      // - 3 = 1.
      double at = std::fmod(time, 2 * length);
      if (at < 0) at += 2 * length;
      return at <= length ? at : 2 * length - at;
    }
    case ClipWrap::kDefault:
    case ClipWrap::kOnce:
    case ClipWrap::kClampForever:
      break;
  }
  return std::clamp(time, 0.0, length);
}

bool SampleCurve(const AnimationCurve& curve, float time, std::span<float> out) {
  const auto n = static_cast<std::size_t>(curve.components);
  const std::size_t parts = curve.interpolation == Interpolation::kCubic ? kCubicParts : 1;
  // A negative component count becomes a huge unsigned number and fails the size test. These
  // checks are what allow the unchecked indexing below and in SampleCubic.
  if (curve.times.empty() || n == 0 || out.size() < n || curve.values.size() < curve.times.size() * n * parts ||
      (curve.property == CurveProperty::kRotation && n != kRotationParts))
    return false;
  const auto [key, s] = KeyAt(curve.times, time);
  if (curve.interpolation == Interpolation::kCubic) {
    SampleCubic(curve, key, s, out);
    return true;
  }
  const float* from = &curve.values[key * n];
  // Fraction 0 also stands for times before the first key and from the last key on, so past this
  // point a next key exists and `to` is in range.
  if (curve.interpolation == Interpolation::kStep || s == 0.0f) {
    std::copy_n(from, n, out.begin());
    return true;
  }
  const float* to = from + n;
  if (curve.property == CurveProperty::kRotation) {
    WriteQuat(glm::slerp(ReadQuat(from), ReadQuat(to), s), out);
    return true;
  }
  for (std::size_t i = 0; i < n; ++i) out[i] = from[i] + (to[i] - from[i]) * s;
  return true;
}

// Negative counts are taken as 0; Run clamps them the same way, which keeps its offsets in step
// with this total.
std::size_t ClipValueCount(const AnimationClip& clip) {
  std::size_t count = 0;
  for (const AnimationCurve& curve : clip.curves) count += static_cast<std::size_t>(std::max(curve.components, 0));
  return count;
}

bool ClipSamplingJob::Validate() const { return clip && output.size() >= ClipValueCount(*clip); }

bool ClipSamplingJob::Run() const {
  if (!Validate()) return false;
  std::size_t at = 0;
  for (const AnimationCurve& curve : clip->curves) {
    const auto n = static_cast<std::size_t>(std::max(curve.components, 0));
    // The result is ignored on purpose: a failed curve still takes up its slot, so the curves
    // after it keep their places.
    SampleCurve(curve, time, output.subspan(at, n));
    at += n;
  }
  return true;
}

std::vector<ClipEventHit> ClipEventsPassed(const AnimationClip& clip, ClipWrap wrap, double from, double to,
                                           bool include_from) {
  struct Hit {
    double time;
    std::size_t pass;  // which run through the clip: ties go in playing order
    std::size_t event;
  };
  std::vector<Hit> hits;
  const double length = clip.length;
  const bool repeats = length > 0 && (wrap == ClipWrap::kLoop || wrap == ClipWrap::kPingPong);
  // Leaving out `from` but including `to` lets successive calls share an end point without
  // reporting its events twice.
  const auto met = [&](double at) { return (include_from ? at >= from : at > from) && at <= to; };
  // Every playhead time `first + k * period` (k from 0) inside the window.
  const auto periodic = [&](std::size_t event, double first, double period, std::size_t pass, std::size_t passes) {
    // Jumps straight to the last cycle starting at or before `from` rather than counting up from
    // 0. With first 0.5, period 2 and `from` 7, k starts at 3 (time 6.5, which `met` rejects) and
    // goes on to 8.5.
    std::size_t k = from > first ? static_cast<std::size_t>(std::max(0.0, std::floor((from - first) / period))) : 0;
    // Capping each event on its own loses nothing: a hit beyond an event's first kMaxEventsPassed
    // cannot be among the first that many overall.
    for (std::size_t found = 0; found < kMaxEventsPassed; ++k) {
      const double at = first + static_cast<double>(k) * period;
      if (at > to) break;
      if (met(at)) {
        hits.push_back({at, k * passes + pass, event});
        ++found;
      }
    }
  };
  for (std::size_t e = 0; e < clip.events.size(); ++e) {
    const double t = std::clamp(static_cast<double>(clip.events[e].time), 0.0, std::max(length, 0.0));
    if (!repeats) {
      if (met(t)) hits.push_back({t, 0, e});
    } else if (wrap == ClipWrap::kLoop) {
      // In a loop of length 2, an event at 2 and one at 0 both fall at playhead 2; the first has
      // pass 0 and the second pass 1, so the end is reported before the new start.
      periodic(e, t, length, 0, 1);
    } else {
      periodic(e, t, 2 * length, 0, 2);
      // The way back mirrors the event: with length 2, an event at 0.5 is met at 0.5 and 3.5, then
      // at 4.5 and 7.5. Events at either turn are left out here, as the line above already reports
      // them.
      if (t > 0 && t < length) periodic(e, 2 * length - t, 2 * length, 1, 2);
    }
  }
  std::sort(hits.begin(), hits.end(),
            [](const Hit& a, const Hit& b) { return std::tie(a.time, a.pass, a.event) < std::tie(b.time, b.pass, b.event); });
  // Must follow the sort, so that the hits dropped are the latest ones.
  if (hits.size() > kMaxEventsPassed) hits.resize(kMaxEventsPassed);
  std::vector<ClipEventHit> passed;
  passed.reserve(hits.size());
  for (const Hit& h : hits) passed.push_back({h.time, h.event});
  return passed;
}

}  // namespace engine
