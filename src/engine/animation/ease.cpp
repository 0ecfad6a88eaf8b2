/*
 * Maps the elapsed fraction of a tween to its eased fraction. Only the "in" shapes are written
 * out; "out" curves are derived by flipping them as 1 - f(1 - t), and "in-out" curves by joining
 * both halves in InOut.
 */
#include "engine/animation/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

double InOut(double t, double (*in)(double)) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }
double Quad(double t) { return t * t; }
double Cubic(double t) { return t * t * t; }
double Sine(double t) { return 1 - std::cos(t * kHalfPi); }

}  // namespace

double Eased(Ease ease, double t) {
  // The ends are exact whatever the curve's rounding (1 - cos(pi / 2) is not 1).
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::kLinear: return t;
    case Ease::kInQuad: return Quad(t);
    case Ease::kOutQuad: return 1 - Quad(1 - t);
    case Ease::kInOutQuad: return InOut(t, Quad);
    case Ease::kInCubic: return Cubic(t);
    case Ease::kOutCubic: return 1 - Cubic(1 - t);
    case Ease::kInOutCubic: return InOut(t, Cubic);
    case Ease::kInSine: return Sine(t);
    case Ease::kOutSine: return std::sin(t * kHalfPi);
    case Ease::kInOutSine: return InOut(t, Sine);
  }
  return t;
}

}  // namespace engine
