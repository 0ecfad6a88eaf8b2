#pragma once

namespace engine {

/// How a tween's value runs from its start to its end: a curve over the
/// fraction of the time gone, 0 to 1, that is 0 at 0 and 1 at 1. "In" curves
/// start slowly, "out" curves end slowly, "in-out" curves do both.
enum class Ease {
  kLinear,
  kInQuad,
  kOutQuad,
  kInOutQuad,
  kInCubic,
  kOutCubic,
  kInOutCubic,
  kInSine,
  kOutSine,
  kInOutSine,
};

/// The ease a tween takes when none is named: smooth, ending slowly.
inline constexpr Ease kDefaultEase = Ease::kOutQuad;

/// The eased fraction for `t`, clamped to [0, 1] first; exactly 0 and 1 at
/// the ends.
double Eased(Ease ease, double t);

}  // namespace engine
