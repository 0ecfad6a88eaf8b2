/*
 * Runs tweens of an object's position, scale and rotation through frames of chosen lengths and
 * reads the transform back after them. Positions and scales are compared by distance, rotations
 * mostly as quaternions, because one rotation can be written with several sets of Euler angles.
 * The tests cover the landing at the end, a parent that moves meanwhile, and the two ways of
 * turning: by the full angle given or by the shortest way.
 */
#include "engine/animation/tween_targets.h"

#include <functional>

#include <gmock/gmock.h>

#include "engine/core/object.h"
#include "support/engine_fixture.h"

namespace {

using engine::Ease;
using engine::Object;
using engine::RotateMode;

class TweenTargetsTest : public velnari_test::EngineTest {};

/// How far a point is from another.
double Apart(const glm::dvec3& a, const glm::dvec3& b) { return glm::length(a - b); }
/// How far a rotation is from the one that Euler angles give: 0 when they are one.
double Apart(const glm::dquat& q, const glm::dvec3& degrees) {
  // q and -q are the same rotation, hence the absolute value. The result is 1 - cos(half the angle
  // between them), which for small angles is the angle squared over 8: a tolerance of 1e-12 lets
  // through about 3e-6 radians.
  return 1 - std::abs(glm::dot(q, engine::QuatFromEuler(degrees)));
}

TEST_F(TweenTargetsTest, EachLandsOnItsEndExactlyAtItsDurationThroughUnevenFrames) {
  const struct {
    const char* what;
    std::function<void(Object&, const glm::dvec3& end)> start;
    std::function<double(const Object&, const glm::dvec3& end)> apart;
    glm::dvec3 end;
    double tolerance;  // 0: exactly
  } cases[] = {
      {"local position", [](Object& o, const glm::dvec3& e) { engine::MoveLocalTo(o, e, 1); },
       [](const Object& o, const glm::dvec3& e) { return Apart(o.transform().localPosition(), e); },
       {0.1, -2.3, 7.7}, 0},
      {"world position", [](Object& o, const glm::dvec3& e) { engine::MoveTo(o, e, 1); },
       [](const Object& o, const glm::dvec3& e) { return Apart(o.transform().position(), e); },
       {0.1, -2.3, 7.7}, 1e-12},
      {"local scale", [](Object& o, const glm::dvec3& e) { engine::ScaleLocalTo(o, e, 1); },
       [](const Object& o, const glm::dvec3& e) { return Apart(o.transform().localScale(), e); },
       {0.3, 2, 0.01}, 0},
      {"rotation, the shortest way", [](Object& o, const glm::dvec3& e) { engine::RotateLocalTo(o, e, 1); },
       [](const Object& o, const glm::dvec3& e) { return Apart(o.transform().localRotation(), e); },
       {20, 30, 40}, 1e-12},
      {"rotation beyond 360",
       [](Object& o, const glm::dvec3& e) { engine::RotateLocalTo(o, e, 1, {}, RotateMode::kBeyond360); },
       [](const Object& o, const glm::dvec3& e) { return Apart(o.transform().localRotation(), e); },
       {20, 390, 40}, 1e-12},
  };
  const double frames[] = {0.1, 0.25, 0.3, 0.2, 0.15};  // 1 s in all
  for (const auto& c : cases) {
    // Under a parent that is moved, turned and scaled, so world and local differ.
    Object& parent = Object::Create("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    Object& box = Object::Create("box");
    box.SetParent(&parent, false);
    box.transform().SetLocalPosition({1, 1, 1});
    // Position and rotation start away from all the ends in the table, so the "too soon" check
    // below holds even before the first frame.
    box.transform().SetLocalEulerAngles({1, 1, 1});
    c.start(box, c.end);
    for (const double seconds : frames) {
      // Runs before each frame, so it looks at the start and after 0.1, 0.35, 0.65 and 0.85 s, but
      // not after the last frame.
      EXPECT_GT(c.apart(box, c.end), 1e-6) << c.what << ": at its end too soon";
      engine().Frame(seconds);
    }
    // Local position and scale must match to the last bit. A world position goes through the
    // parent's transform and a rotation through quaternions, so those rows allow for rounding.
    EXPECT_LE(c.apart(box, c.end), c.tolerance) << c.what;
    // The tween has to be gone in the very frame that reaches its end, not one later.
    EXPECT_EQ(engine().tweens().size(), 0u) << c.what;
    engine().DestroyImmediate(parent);
  }
}

TEST_F(TweenTargetsTest, AWorldMoveHoldsItsPathWhileTheParentMoves) {
  Object& parent = Object::Create("parent");
  Object& box = Object::Create("box");
  box.SetParent(&parent, false);
  // Started first so that it steps first: the box's world position is then set against the place
  // the parent has in this frame. In the other order the parent would carry the box 4 units up
  // after each half-second step.
  engine::MoveLocalTo(parent, {0, 8, 0}, 1, {.ease = Ease::kLinear});
  engine::MoveTo(box, {4, 0, 0}, 1, {.ease = Ease::kLinear});  // steps after the parent's tween
  Frames(1, 0.5);
  EXPECT_LE(Apart(box.transform().position(), {2, 0, 0}), 1e-12);
  Frames(1, 0.5);
  EXPECT_LE(Apart(box.transform().position(), {4, 0, 0}), 1e-12);
  // The parent now stands at y = 8, so staying at world y = 0 takes a local y of -8.
  EXPECT_LE(Apart(box.transform().localPosition(), {4, -8, 0}), 1e-12);
}

TEST_F(TweenTargetsTest, ARotationBeyond360TurnsWholeTurnsAndEachLoopRestarts) {
  const struct {
    const char* what;
    RotateMode mode;
    // Degrees about z from a start of 0. At -360 in a second each quarter turns by -90, read as
    // 270, 180, 90, 0; the fifth quarter is in the second loop and reads 270 again.
    double end_z;
    std::vector<double> z;  // after each quarter second
  } cases[] = {
      {"to -360", RotateMode::kBeyond360, -360, {270, 180, 90, 0, 270, 180}},
      {"to +360", RotateMode::kBeyond360, 360, {90, 180, 270, 0, 90, 180}},
      {"to 720 in a second", RotateMode::kBeyond360, 720, {180, 0, 180, 0, 180, 0}},
      {"-360 the shortest way is no turn", RotateMode::kShortest, -360, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Object& ring = Object::Create("ring");
    engine::RotateLocalTo(ring, {0, 0, c.end_z}, 1, {.ease = Ease::kLinear, .loops = engine::kLoopForever}, c.mode);
    for (std::size_t i = 0; i < c.z.size(); ++i) {
      Frames(1, 0.25);
      const glm::dvec3 angles = ring.transform().localEulerAngles();
      // Rounding can leave a whole turn a hair below 0, which a plain mod would report as nearly
      // 360. Shifting up by 1e-6 before the mod and back after it makes that read as about 0.
      EXPECT_NEAR(glm::mod(angles.z + 1e-6, 360.0) - 1e-6, c.z[i], 1e-9) << c.what << " after " << i + 1 << " quarters";
      // The same rotation can also be written with x and y at 180 and another z, so z means what
      // the table says only while these two are 0.
      EXPECT_NEAR(glm::length(glm::dvec2(angles.x, angles.y)), 0, 1e-9) << c.what;
    }
    engine().DestroyImmediate(ring);
  }
}

TEST_F(TweenTargetsTest, TheShortestWayCrossesZero) {
  // From 350 to 20 is 30 degrees forward through 0, so halfway is 365, that is 5. From 0 to 270 is
  // 90 degrees backward, so halfway is -45, that is 315.
  const struct {
    glm::dvec3 from, to, half;
  } cases[] = {
      {{350, 0, 0}, {20, 0, 0}, {5, 0, 0}},
      {{0, 0, 0}, {0, 270, 0}, {0, 315, 0}},
      {{0, 10, 0}, {0, -10, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Object& box = Object::Create("box");
    box.transform().SetLocalEulerAngles(c.from);
    engine::RotateLocalTo(box, c.to, 1, {.ease = Ease::kLinear});
    Frames(1, 0.5);
    EXPECT_LE(Apart(box.transform().localRotation(), c.half), 1e-12) << c.to.x << " " << c.to.y;
    engine().DestroyImmediate(box);
  }
}

}  // namespace
