/*
 * Checks the arithmetic of clip playback on plain data, without a running engine. SampleCurve
 * reads one curve at a time, ClipSamplingJob writes a clip's curves one after another into a
 * single output, WrapClipTime folds a running time into the clip, and ClipEventsPassed lists the
 * events between two running times. Weight and Turn build the curves, At and TurnAt read them
 * back. Outputs start out as NaN, so a slot that was not written fails its comparison.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/clip_sampling.h"

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::ClipWrap;
using engine::CurveProperty;
using engine::Interpolation;

constexpr float kNear = 1e-5f;
constexpr float kPoison = std::numeric_limits<float>::quiet_NaN();

AnimationCurve Weight(Interpolation interpolation, std::vector<float> times, std::vector<float> values) {
  AnimationCurve c;
  c.property = CurveProperty::kBlendShape;
  c.blendShape = "smile";
  c.components = 1;
  c.interpolation = interpolation;
  c.times = std::move(times);
  c.values = std::move(values);
  return c;
}

// Has room for one float, so it suits curves of one component.
float At(const AnimationCurve& curve, float time) {
  float out = kPoison;
  EXPECT_TRUE(engine::SampleCurve(curve, time, {&out, 1}));
  return out;
}

TEST(SampleCurve, AtKeysBetweenThemAndPastTheEnds) {
  const AnimationCurve step = Weight(Interpolation::kStep, {0, 1, 2}, {0, 10, 40});
  const AnimationCurve linear = Weight(Interpolation::kLinear, {0, 1, 2}, {0, 10, 40});
  // Cubic keys: in-tangent, value, out-tangent (per second). Flat tangents
  // ease in and out; the last pair leaves key 1 rising at 60 a second.
  const AnimationCurve cubic = Weight(Interpolation::kCubic, {0, 1, 2}, {0, 0, 0, 0, 10, 60, 0, 40, 0});
  // Keys two seconds apart: the tangents count per second, so they weigh twice.
  const AnimationCurve wide = Weight(Interpolation::kCubic, {0, 2}, {0, 0, 20, 0, 10, 0});
  // Halfway between cubic keys, each value weighs 0.5 and the out-tangent 0.125 times the gap. At
  // 1.5 s that is 5 + 7.5 + 20 = 32.5; over the two-second gap it is 0.125 * 2 * 20 + 5 = 10.
  const struct {
    const char* what;
    const AnimationCurve& curve;
    float time;
    float expected;
  } cases[] = {
      {"step at a key", step, 1, 10},
      {"step between keys keeps the earlier", step, 1.9f, 10},
      {"step before the first key", step, -1, 0},
      {"step past the end", step, 5, 40},
      {"linear at a key", linear, 2, 40},
      {"linear between keys", linear, 0.5f, 5},
      {"linear between later keys", linear, 1.25f, 17.5f},
      {"linear past the end", linear, 3, 40},
      {"cubic at a key", cubic, 1, 10},
      {"cubic with flat tangents eases to the middle", cubic, 0.5f, 5},
      {"cubic with a steep out-tangent", cubic, 1.5f, 10 * 0.5f + 0.125f * 60 + 40 * 0.5f},
      {"cubic past the end", cubic, 9, 40},
      {"cubic tangents scale with the gap between keys", wide, 1, 0.125f * 2 * 20 + 5},
  };
  for (const auto& c : cases) EXPECT_NEAR(At(c.curve, c.time), c.expected, 1e-4f) << c.what;
}

// A key holds x, y, z, w; a cubic key holds twelve numbers, as its in-tangent and out-tangent have
// four each.
AnimationCurve Turn(Interpolation interpolation, std::vector<float> values) {
  AnimationCurve c;
  c.property = CurveProperty::kRotation;
  c.components = 4;
  c.interpolation = interpolation;
  c.times = {0, 1};
  c.values = std::move(values);
  return c;
}

glm::quat TurnAt(const AnimationCurve& curve, float time) {
  float q[4] = {kPoison, kPoison, kPoison, kPoison};
  EXPECT_TRUE(engine::SampleCurve(curve, time, q));
  // The glm constructor takes w first, while the curve stores it last.
  return glm::quat(q[3], q[0], q[1], q[2]);
}

// The absolute value treats q and -q as the same turn. The cap at 1 keeps a dot product rounded
// slightly above it from making acos return NaN.
float Degrees(glm::quat a, glm::quat b) { return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); }

TEST(SampleCurve, RotationsTurnAlongTheShortestArcAndStayUnit) {
  const float h = std::sqrt(0.5f);
  // Holds 45 degrees, half of the quarter turn that the key (0, h, 0, h) stands for.
  const glm::quat quarter_y = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  const struct {
    const char* what;
    AnimationCurve curve;
    float time;
    glm::quat expected;
  } cases[] = {
      {"linear, half of a quarter turn", Turn(Interpolation::kLinear, {0, 0, 0, 1, 0, h, 0, h}), 0.5f, quarter_y},
      // -1 is the same turn as 1: the way there is no turn at all, not a full one.
      {"linear to the same turn negated", Turn(Interpolation::kLinear, {0, 0, 0, 1, 0, 0, 0, -1}), 0.5f, glm::quat(1, 0, 0, 0)},
      {"step", Turn(Interpolation::kStep, {0, 0, 0, 1, 0, h, 0, h}), 0.9f, glm::quat(1, 0, 0, 0)},
      {"cubic, flat tangents", Turn(Interpolation::kCubic, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, h, 0, h, 0, 0, 0, 0}),
       0.5f, quarter_y},
  };
  // Blending components shortens a quaternion: the cubic case gives (0, h / 2, 0, (1 + h) / 2)
  // halfway, about 0.92 long, so the sampler has to normalise. For the negated turn, a blend
  // without a sign flip would be all zeros, which has no direction to normalise.
  for (const auto& c : cases) {
    const glm::quat q = TurnAt(c.curve, c.time);
    EXPECT_NEAR(glm::length(q), 1.0f, kNear) << c.what;
    EXPECT_LT(Degrees(q, c.expected), 0.01f) << c.what;
  }
}

TEST(SampleCurve, RefusesCurvesItCannotRead) {
  AnimationCurve none = Weight(Interpolation::kLinear, {}, {});
  // Two cubic keys of one component need 2 * 3 = 6 values, and this has three.
  AnimationCurve short_values = Weight(Interpolation::kCubic, {0, 1}, {0, 1, 2});
  AnimationCurve rotation_of_three = Turn(Interpolation::kLinear, {0, 0, 0, 0, 0, 0});
  // Six values do fit two keys of three, so the component count alone is the ground for refusal.
  rotation_of_three.components = 3;
  for (const AnimationCurve* curve : {&none, &short_values, &rotation_of_three}) {
    float out[4] = {kPoison, kPoison, kPoison, kPoison};
    EXPECT_FALSE(engine::SampleCurve(*curve, 0.5f, out));
    // A refusal must leave the output as it was.
    EXPECT_TRUE(std::isnan(out[0]));
  }
}

TEST(WrapClipTime, EachWrapPastTheEnd) {
  const struct {
    ClipWrap wrap;
    double time;
    double length;
    double expected;
  } cases[] = {
      {ClipWrap::kOnce, 2.5, 2, 2},         {ClipWrap::kDefault, 2.5, 2, 2}, {ClipWrap::kOnce, -1, 2, 0},
      {ClipWrap::kClampForever, 70, 2, 2},  {ClipWrap::kLoop, 2.5, 2, 0.5},  {ClipWrap::kLoop, 2, 2, 0},
      {ClipWrap::kLoop, -0.5, 2, 1.5},      {ClipWrap::kPingPong, 2.5, 2, 1.5},
      {ClipWrap::kPingPong, 4.5, 2, 0.5},   {ClipWrap::kPingPong, 2, 2, 2},  {ClipWrap::kLoop, 3, 0, 0},
  };
  // A loop turns exactly 2 into 0, while ping-pong keeps 2 as its turning point. Ping-pong repeats
  // every 4 s here, so 2.5 becomes 4 - 2.5 = 1.5 and 4.5 becomes 0.5. A negative time loops from
  // the end, -0.5 + 2 = 1.5, and a clip of no length gives 0.
  for (const auto& c : cases)
    EXPECT_NEAR(engine::WrapClipTime(c.time, c.length, c.wrap), c.expected, 1e-12)
        << "wrap " << static_cast<int>(c.wrap) << " at " << c.time;
}

TEST(ClipSamplingJob, FillsEveryCurveInOrderAndRefusesAShortOutput) {
  AnimationClip clip("Nod");
  clip.length = 2;
  AnimationCurve move;
  move.path = "Head";
  move.times = {0, 2};
  move.values = {0, 0, 0, 2, 4, 6};
  clip.curves = {move, Weight(Interpolation::kStep, {0, 1}, {0, 100})};
  // Three values for the position and one for the weight.
  ASSERT_EQ(engine::ClipValueCount(clip), 4u);

  std::vector<float> out(4, kPoison);
  engine::ClipSamplingJob job{&clip, 1.0f, out};
  ASSERT_TRUE(job.Validate());
  ASSERT_TRUE(job.Run());
  // Halfway through the move gives (1, 2, 3), and the step curve has just reached its key at 1 s.
  EXPECT_THAT(out, testing::ElementsAre(1, 2, 3, 100));

  std::vector<float> short_out(3, kPoison);
  const engine::ClipSamplingJob too_short{&clip, 1.0f, short_out};
  EXPECT_FALSE(too_short.Validate());
  EXPECT_FALSE(too_short.Run());
  // Three slots would have held the first curve, yet nothing is written when the whole clip does
  // not fit.
  EXPECT_TRUE(std::isnan(short_out[0]));
  EXPECT_FALSE((engine::ClipSamplingJob{nullptr, 0, out}.Validate()));
}

std::vector<std::size_t> Passed(const AnimationClip& clip, ClipWrap wrap, double from, double to, bool include_from) {
  std::vector<std::size_t> events;
  for (const auto& hit : engine::ClipEventsPassed(clip, wrap, from, to, include_from)) events.push_back(hit.event);
  return events;
}

TEST(ClipEventsPassed, EachEventWhereThePlayheadMeetsIt) {
  AnimationClip clip("Wave");
  clip.length = 2;
  clip.events = {{0, "Start", ""}, {1, "Middle", ""}, {2, "End", ""}};
  using V = std::vector<std::size_t>;
  const struct {
    const char* what;
    ClipWrap wrap;
    double from, to;
    bool include_from;
    V expected;
  } cases[] = {
      {"a start meets the event at its time", ClipWrap::kOnce, 0, 0, true, V{0}},
      {"a step leaves out the time it came from", ClipWrap::kOnce, 0, 0.5, false, V{}},
      {"a step meets the event at its own time", ClipWrap::kOnce, 0.5, 1, false, V{1}},
      {"a long step meets all, the end included", ClipWrap::kOnce, 0, 2, false, V{1, 2}},
      {"clamped, the end comes once", ClipWrap::kClampForever, 1.5, 10, false, V{2}},
      {"a loop meets the end, then the next start", ClipWrap::kLoop, 1.5, 4.5, false, V{2, 0, 1, 2, 0}},
      {"ping-pong meets them back in reverse", ClipWrap::kPingPong, 0.5, 4.5, false, V{1, 2, 1, 0}},
      {"nothing between", ClipWrap::kLoop, 2.25, 2.75, false, V{}},
  };
  // Both times are running times, not folded into the clip; `from` itself is left out unless
  // include_from is set, and `to` is included. The loop from 1.5 to 4.5 meets the end and start at
  // 2, the middle at 3, and the end and start again at 4. Ping-pong meets each turning point once:
  // middle at 1, end at 2, middle at 3, start at 4.
  for (const auto& c : cases) EXPECT_EQ(Passed(clip, c.wrap, c.from, c.to, c.include_from), c.expected) << c.what;

  AnimationClip tiny("Tick");
  tiny.length = 0.001f;
  tiny.events = {{0, "Tick", ""}};
  // About a million cycles of one millisecond fit into 1000 s, so the list has to stop at its
  // limit.
  EXPECT_EQ(engine::ClipEventsPassed(tiny, ClipWrap::kLoop, 0, 1000, false).size(), engine::kMaxEventsPassed);
}

}  // namespace
