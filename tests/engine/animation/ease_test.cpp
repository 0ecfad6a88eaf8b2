/*
 * Checks the easing curves as plain functions from progress to a value, with no engine running.
 * One test compares each curve with known values at a quarter, a half and both ends; the other
 * walks each curve in small steps and then asks beyond both ends. Both read the same list of
 * curves, so that list decides what is covered.
 */
#include "engine/animation/ease.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;
using engine::Eased;

// A new curve is tested only once it stands here; the size check in the first test then asks for a
// row of marks too.
constexpr Ease kEveryEase[] = {Ease::kLinear,    Ease::kInQuad,  Ease::kOutQuad,  Ease::kInOutQuad,
                               Ease::kInCubic,   Ease::kOutCubic, Ease::kInOutCubic, Ease::kInSine,
                               Ease::kOutSine,   Ease::kInOutSine};

TEST(Ease, EachCurveAtItsMarks) {
  const struct {
    Ease ease;
    const char* name;
    double quarter, half;
  } cases[] = {
      {Ease::kLinear, "linear", 0.25, 0.5},
      {Ease::kInQuad, "in quad", 0.0625, 0.25},
      {Ease::kOutQuad, "out quad", 0.4375, 0.75},
      {Ease::kInOutQuad, "in-out quad", 0.125, 0.5},
      {Ease::kInCubic, "in cubic", 0.015625, 0.125},
      {Ease::kOutCubic, "out cubic", 0.578125, 0.875},
      {Ease::kInOutCubic, "in-out cubic", 0.0625, 0.5},
      {Ease::kInSine, "in sine", 0.0761204675, 0.2928932188},
      {Ease::kOutSine, "out sine", 0.3826834324, 0.7071067812},
      {Ease::kInOutSine, "in-out sine", 0.1464466094, 0.5},
  };
  ASSERT_EQ(std::size(cases), std::size(kEveryEase));
  for (const auto& c : cases) {
    // Exactly 0 and 1 at the ends, so a tween lands on its values.
    EXPECT_EQ(Eased(c.ease, 0), 0.0) << c.name;
    EXPECT_EQ(Eased(c.ease, 1), 1.0) << c.name;
    EXPECT_NEAR(Eased(c.ease, 0.5), c.half, 1e-9) << c.name;
    // The quarter tells an in-out curve's first half from its second.
    EXPECT_NEAR(Eased(c.ease, 0.25), c.quarter, 1e-9) << c.name;
  }
}

TEST(Ease, EveryCurveRisesWithoutJumpsAndStaysInItsRange) {
  constexpr int kSteps = 1000;
  // At slope 3 a step of 0.001 rises about 0.003, under the 0.004 allowed, while a gap of 0.01
  // where two halves of a curve meet would exceed it.
  constexpr double kLargestStep = 4.0 / kSteps;  // the steepest curve (cubic) rises 3 per unit at most
  for (const Ease ease : kEveryEase) {
    double previous = Eased(ease, 0);
    for (int i = 1; i <= kSteps; ++i) {
      // Divided afresh instead of summed, so the last step is exactly 1.
      const double value = Eased(ease, static_cast<double>(i) / kSteps);
      EXPECT_GE(value, previous) << static_cast<int>(ease) << " at " << i;
      EXPECT_LE(value - previous, kLargestStep) << static_cast<int>(ease) << " at " << i;
      previous = value;
    }
    EXPECT_EQ(Eased(ease, -0.5), 0.0) << static_cast<int>(ease);
    EXPECT_EQ(Eased(ease, 1.5), 1.0) << static_cast<int>(ease);
  }
  EXPECT_NE(engine::kDefaultEase, Ease::kLinear) << "the default ease is a smooth one";
}

}  // namespace
