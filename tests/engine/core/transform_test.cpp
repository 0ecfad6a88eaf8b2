#include "engine/core/transform.h"

#include <stdexcept>

#include <glm/gtx/string_cast.hpp>
#include <gmock/gmock.h>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "support/engine_fixture.h"

namespace {

using engine::Object;
using glm::dquat;
using glm::dvec3;

constexpr double kTight = 1e-9;

MATCHER_P2(VecNear, expected, tolerance, glm::to_string(expected)) {
  *result_listener << glm::to_string(arg);
  return glm::length(arg - expected) <= tolerance;
}

// q and -q are the same rotation.
MATCHER_P(SameRotation, expected, glm::to_string(expected)) {
  *result_listener << glm::to_string(arg);
  return std::abs(std::abs(glm::dot(arg, expected)) - 1) < kTight;
}

TEST(EulerAngles, ApplyAboutZThenXThenY) {
  // Left-handed, y up: a quarter turn about y takes forward (+z) to right (+x).
  const struct {
    dvec3 degrees, point, expected;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x before y: y would give (1, 0, 0)
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z before y: y would give (0, 0, -1)
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z before x: x would leave (0, 1, 0)
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_THAT(engine::QuatFromEuler(c.degrees) * c.point, VecNear(c.expected, kTight))
        << glm::to_string(c.degrees);
}

TEST(EulerAngles, ReadBackAsTheSameRotation) {
  const dvec3 cases[] = {
      {30, 45, 60}, {-30, 10, 20}, {0, 0, 0}, {0, 359.5, 0}, {120, 0, 0},
      {90, 30, 20},    // straight down: y and z fold into one angle
      {-90, 30, 20},   // straight up
      {89.9999, 10, 5},
  };
  for (const dvec3& degrees : cases) {
    const dquat q = engine::QuatFromEuler(degrees);
    const dvec3 read = engine::EulerFromQuat(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(read[i], 0) << glm::to_string(degrees);
      EXPECT_LT(read[i], 360) << glm::to_string(degrees);
    }
    EXPECT_THAT(engine::QuatFromEuler(read), SameRotation(q)) << glm::to_string(degrees);
  }
  // Away from straight up and down the angles themselves come back.
  EXPECT_THAT(engine::EulerFromQuat(engine::QuatFromEuler({-30, 10, 20})), VecNear(dvec3(330, 10, 20), 1e-7));
}

class TransformTest : public velnari_test::EngineTest {};

TEST_F(TransformTest, RotationsAreNormalisedWhenSet) {
  auto& parent = Object::Create("parent");
  auto& child = Object::Create("child");
  child.SetParent(&parent);
  parent.transform().SetLocalRotation(dquat(2, 0, 0, 0));

  const struct {
    const char* what;
    void (*set)(engine::Transform&);
  } cases[] = {
      {"local", [](engine::Transform& t) { t.SetLocalRotation(dquat(0, 0, 3, 0)); }},
      {"world", [](engine::Transform& t) { t.SetRotation(dquat(0, 0, 0, 5)); }},
      {"zero", [](engine::Transform& t) { t.SetLocalRotation(dquat(0, 0, 0, 0)); }},
      {"turned", [](engine::Transform& t) { for (int i = 0; i < 1000; ++i) t.Rotate({0.7, 1.3, 0.1}); }},
  };
  for (const auto& c : cases) {
    c.set(child.transform());
    EXPECT_NEAR(glm::length(child.transform().localRotation()), 1, kTight) << c.what;
    // Scale stays 1 in the world matrix: an unnormalised quaternion would scale it.
    EXPECT_NEAR(glm::length(dvec3(child.transform().LocalToWorld()[0])), 1, kTight) << c.what;
  }
  EXPECT_NEAR(glm::length(parent.transform().localRotation()), 1, kTight);
}

TEST_F(TransformTest, WorldPoseKeepsMillimetresFarFromTheOrigin) {
  // An avatar filmed 50 km out: floats step by 4 mm there, doubles do not.
  auto& avatar = Object::Create("avatar");
  avatar.transform().SetLocalPosition({50000, 0, -50000});
  avatar.transform().SetLocalEulerAngles({0, 90, 0});
  auto& hand = Object::Create("hand");
  hand.SetParent(&avatar, false);
  hand.transform().SetLocalPosition({0, 0, 0.001});
  auto& finger = Object::Create("finger");
  finger.SetParent(&hand, false);
  finger.transform().SetLocalPosition({0, 0.001, 0});

  EXPECT_THAT(hand.transform().position(), VecNear(dvec3(50000.001, 0, -50000), 1e-9));
  EXPECT_THAT(finger.transform().position(), VecNear(dvec3(50000.001, 0.001, -50000), 1e-9));
  EXPECT_THAT(finger.transform().InverseTransformPoint(dvec3(50000.001, 0.002, -50000)),
              VecNear(dvec3(0, 0.001, 0), 1e-9));

  // Moving the avatar moves what hangs from it, even after the pose was read.
  avatar.transform().SetLocalPosition({50000, 1, -50000});
  EXPECT_THAT(finger.transform().position(), VecNear(dvec3(50000.001, 1.001, -50000), 1e-9));
}

TEST_F(TransformTest, SetParentKeepsTheWorldOrTheLocalPose) {
  auto& parent = Object::Create("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});

  auto& kept = Object::Create("kept");
  kept.transform().SetLocalPosition({1, 2, 3});
  kept.transform().SetLocalEulerAngles({0, 0, 30});
  kept.SetParent(&parent, true);
  EXPECT_THAT(kept.transform().position(), VecNear(dvec3(1, 2, 3), kTight));
  EXPECT_THAT(kept.transform().rotation(), SameRotation(engine::QuatFromEuler({0, 0, 30})));
  EXPECT_THAT(kept.transform().lossyScale(), VecNear(dvec3(1), kTight));
  EXPECT_THAT(kept.transform().localPosition(), VecNear(dvec3(-1.5, 1, -4.5), kTight));

  auto& local = Object::Create("local");
  local.transform().SetLocalPosition({0, 0, 1});
  local.SetParent(&parent, false);
  EXPECT_THAT(local.transform().localPosition(), VecNear(dvec3(0, 0, 1), kTight));
  EXPECT_THAT(local.transform().position(), VecNear(dvec3(12, 0, 0), kTight));

  // And back to the root, keeping the world pose.
  local.SetParent(nullptr, true);
  EXPECT_EQ(local.parent(), nullptr);
  EXPECT_THAT(local.transform().localPosition(), VecNear(dvec3(12, 0, 0), kTight));
}

/// Records where its object stands when it is enabled.
struct PoseOnEnable : engine::Component {
  dvec3 seen{0};
  void OnEnable() override { seen = transform().position(); }
};

TEST_F(TransformTest, CallbacksOfAMoveSeeTheKeptWorldPose) {
  engine().registry().Register<PoseOnEnable>("PoseOnEnable");
  auto& parent = Object::Create("parent");
  parent.transform().SetLocalPosition({100, 0, 0});
  auto& idle = Object::Create("idle");
  idle.SetActive(false);
  auto& moved = Object::Create("moved");
  moved.SetParent(&idle, true);
  moved.transform().SetPosition({5, 6, 7});
  auto& probe = moved.AddComponent<PoseOnEnable>();
  moved.SetParent(&parent, true);  // becomes active: OnEnable runs inside the move
  EXPECT_THAT(probe.seen, VecNear(dvec3(5, 6, 7), kTight));
}

TEST_F(TransformTest, MovingBelowItselfIsRefused) {
  auto& root = Object::Create("root");
  auto& middle = Object::Create("middle");
  middle.SetParent(&root);
  auto& leaf = Object::Create("leaf");
  leaf.SetParent(&middle);

  EXPECT_THROW(root.SetParent(&root), std::logic_error);
  EXPECT_THROW(root.SetParent(&leaf), std::logic_error);
  // Nothing moved.
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(middle.parent(), &root);
  EXPECT_EQ(leaf.parent(), &middle);
  EXPECT_TRUE(leaf.activeInHierarchy());
}

}  // namespace
