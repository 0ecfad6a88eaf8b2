// Spring chains as the engine steps them: the same swing whatever the frame
// rate or the chain's scale, kept out of colliders, put back on a teleport,
// and moved only by hand while clips are stepped by hand.

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/spring_bone.h"
#include "engine/core/object.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

constexpr double kSegment = 0.1;  // each bone's length at scale 1
constexpr int kBones = 3;
constexpr double kChain = kSegment * kBones;
constexpr double kSway = 0.15, kSwayPeriod = 0.8;  // the anchor's side to side motion
constexpr double kSettle = 0.2;                     // it stands still this long first
constexpr double kSeconds = 2.0;

/// An anchor (which the test moves) holding a chain of three bones hanging
/// down, the spring on the first, under a root of the given scale.
struct Rig {
  engine::Object* root = nullptr;
  engine::Object* anchor = nullptr;
  engine::SpringBone* spring = nullptr;
  engine::Object* last = nullptr;

  explicit Rig(double scale, const char* name = "Rig") {
    root = &engine::Object::Create(name);
    root->transform().SetLocalScale(glm::dvec3(scale));
    anchor = &root->AddChild(engine::Object::CreateDetached("Anchor"));
    engine::Object* parent = anchor;
    for (int i = 0; i <= kBones; ++i) {  // three bones and the end of the last
      engine::Object& bone = parent->AddChild(engine::Object::CreateDetached("Bone" + std::to_string(i)));
      bone.transform().SetLocalPosition({0, i == 0 ? 0 : -kSegment, 0});
      if (i == 0) spring = &bone.AddComponent<engine::SpringBone>();
      parent = last = &bone;
    }
  }
  /// The end of the chain, in the root's units.
  glm::dvec3 Tip() const { return root->transform().InverseTransformPoint(last->transform().position()); }
  static double SwayAt(double t) { return t < kSettle ? 0 : kSway * std::sin(2 * std::numbers::pi * (t - kSettle) / kSwayPeriod); }
  void Sway(double t) { anchor->transform().SetLocalPosition({SwayAt(t), 0, 0}); }
};

class SpringBoneTest : public EngineTest {
 protected:
  /// The tip every 1/30 s while the anchor sways, at `fps` frames a second.
  std::vector<glm::dvec3> Path(double scale, int fps) {
    Rig rig(scale, ("Rig" + std::to_string(fps) + "_" + std::to_string(int(scale))).c_str());
    std::vector<glm::dvec3> path;
    const int frames = int(kSeconds * fps), every = fps / 30;
    for (int f = 1; f <= frames; ++f) {
      rig.Sway(f / double(fps));
      Frames(1, 1.0 / fps);
      if (f % every == 0) path.push_back(rig.Tip());
    }
    engine::DestroyImmediate(*rig.root);
    return path;
  }
  static double Apart(const std::vector<glm::dvec3>& a, const std::vector<glm::dvec3>& b) {
    double worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, glm::distance(a[i], b[i]));
    return worst;
  }
};

TEST_F(SpringBoneTest, SwingsAlikeAtAnyFrameRateAndScale) {
  const std::vector<glm::dvec3> at60 = Path(1, 60), at30 = Path(1, 30), big = Path(20, 60);
  ASSERT_EQ(at60.size(), at30.size());
  // It does swing: the tip lags the anchor by a good part of the sway.
  double lag = 0;
  for (std::size_t i = 0; i < at60.size(); ++i) {
    lag = std::max(lag, std::abs(at60[i].x - Rig::SwayAt((i + 1) / 30.0)));
  }
  EXPECT_GT(lag, 0.1 * kSway) << "the chain follows its anchor rigidly";
  EXPECT_LE(Apart(at60, at30), 0.02 * kChain) << "30 and 60 frames a second";
  EXPECT_LE(Apart(at60, big), 0.02 * kChain) << "scale 20, measured in the rig's units";
}

TEST_F(SpringBoneTest, StaysInItsRestPoseWhenNothingMovesIt) {
  Rig rig(1);
  rig.spring->gravity = glm::vec3(0);
  const glm::dvec3 rest = rig.Tip();
  Frames(120);
  EXPECT_LT(glm::distance(rig.Tip(), rest), 1e-9);
}

TEST_F(SpringBoneTest, KeepsOutOfColliders) {
  Rig rig(1);
  // A sphere just beside the chain's end, and a pull towards it.
  engine::Object& ball = rig.root->AddChild(engine::Object::CreateDetached("Ball"));
  ball.transform().SetLocalPosition({0.12, -kChain, 0});
  auto& collider = ball.AddComponent<engine::SpringCollider>();
  collider.radius = 0.08f;
  rig.spring->gravity = glm::vec3(3, 0, 0);
  rig.spring->stiffness = 0.01f;
  Frames(240);
  const glm::dvec3 centre = ball.transform().position();
  for (engine::Object* bone = &rig.spring->object(); bone; bone = bone->childCount() ? &bone->child(0) : nullptr)
    EXPECT_GE(glm::distance(bone->transform().position(), centre), 0.99 * (collider.radius + rig.spring->radius))
        << bone->name();
  EXPECT_GT(rig.Tip().x, 0.01) << "the pull moved the chain at all";
}

TEST_F(SpringBoneTest, ATeleportPutsTheChainBackInItsPoseWithoutASwing) {
  Rig rig(1);
  rig.spring->gravity = glm::vec3(0);
  Frames(2);
  rig.anchor->transform().SetLocalPosition({10000, 10000, 10000});
  Frames(1);
  EXPECT_LT(glm::distance(rig.Tip(), glm::dvec3(10000, 10000 - kChain, 10000)), 1e-6);
  Frames(30);
  EXPECT_LT(glm::distance(rig.Tip(), glm::dvec3(10000, 10000 - kChain, 10000)), 1e-6) << "no swing after it";
}

TEST_F(SpringBoneTest, TurnedRoundAtOnceItStandsInItsPoseButATurnOfAFrameSwings) {
  const struct {
    double degrees;
    bool stands;  // in its pose at once, or swinging after it
  } cases[] = {{30, false}, {180, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    Rig rig(1);
    rig.spring->gravity = glm::vec3(0);
    Frames(2);
    // Upside down (or a little turned), the chain's pose points the tip up.
    rig.anchor->transform().SetLocalRotation(glm::angleAxis(glm::radians(c.degrees), glm::dvec3(0, 0, 1)));
    Frames(1);
    const glm::dvec3 posed = rig.anchor->transform().TransformPoint(glm::dvec3(0, -kChain, 0));
    if (c.stands)
      EXPECT_LT(glm::distance(rig.Tip(), posed), 1e-6) << "no swing round";
    else
      EXPECT_GT(glm::distance(rig.Tip(), posed), 1e-3) << "a turn within a frame's reach swings";
  }
}

TEST_F(SpringBoneTest, MovesOnlyByHandWhileClipsAreSteppedByHand) {
  Rig rig(1);
  Frames(1);
  rig.spring->SetManualStep(true);
  rig.anchor->transform().SetLocalPosition({0.05, 0, 0});
  const glm::dvec3 before = rig.last->transform().localPosition();
  const glm::dquat first = rig.spring->object().transform().localRotation();
  Frames(10);
  EXPECT_EQ(rig.spring->object().transform().localRotation(), first) << "frames alone move nothing";
  rig.spring->Advance(1.0 / 15);
  EXPECT_NE(rig.spring->object().transform().localRotation(), first) << "a step of the clip moves the chain";
  EXPECT_EQ(rig.last->transform().localPosition(), before);
}

}  // namespace
}  // namespace velnari_test
