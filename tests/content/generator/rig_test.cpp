/*
 * Checks the skeleton, skin weights and face shapes that are worked out from a body's proportions.
 * BodyOf gives the measurements for one sex, BuildSkeleton turns them into bones, BodyInfluences
 * weighs those bones at a point, and NormalisedTopFour cuts the result down to four joints and
 * weights. The face tests hold kFaceShapes against a mirror table written out by hand, then
 * compare each shape's displacement with that of its mirror twin.
 */
#include <gtest/gtest.h>

#include "model/body.h"
#include "model/face_shapes.h"
#include "model/proportions.h"
#include "rig/skeleton.h"
#include "rig/skin_weights.h"

namespace kit {
namespace {

// The six influences keep 0.5, 0.4, 0.3 and 0.2, which add up to 1.4, so the kept weights have to
// be rescaled to reach one.
TEST(NormalisedTopFour, KeepsTheStrongestFourSummingToOne) {
  const struct {
    const char* what;
    Influences in;
    std::vector<int> bones;
  } cases[] = {
      {"six influences", {{1, 0.1f}, {2, 0.5f}, {3, 0.2f}, {4, 0.4f}, {5, 0.3f}, {6, 0.05f}}, {2, 4, 5, 3}},
      {"a tiny one is dropped", {{7, 1.0f}, {8, 0.001f}}, {7}},
      {"none falls back", {}, {9}},
      {"ties keep their order", {{3, 0.5f}, {1, 0.5f}}, {3, 1}},
  };
  for (auto c : cases) {
    glm::u16vec4 joints;
    glm::vec4 weights;
    NormalisedTopFour(c.in, 9, joints, weights);
    EXPECT_NEAR(weights.x + weights.y + weights.z + weights.w, 1.0f, 1e-6f) << c.what;
    for (std::size_t k = 0; k < c.bones.size(); ++k) EXPECT_EQ(joints[k], c.bones[k]) << c.what;
    // Unused slots must weigh exactly zero; their joint index is not checked.
    for (std::size_t k = c.bones.size(); k < 4; ++k) EXPECT_EQ(weights[k], 0.0f) << c.what;
  }
}

TEST(Skeleton, BothSexesShareOneBoneListWithParentsFirst) {
  const Skeleton f = BuildSkeleton(BodyOf(Sex::kFemale)), m = BuildSkeleton(BodyOf(Sex::kMale));
  ASSERT_EQ(f.bones.size(), m.bones.size());
  for (std::size_t i = 0; i < f.bones.size(); ++i) {
    EXPECT_EQ(f.bones[i].name, m.bones[i].name);
    // For bone 0 this demands a negative parent; for the rest it lets one pass in index order meet
    // a parent before its children.
    EXPECT_LT(f.bones[i].parent, static_cast<int>(i));
  }
  for (const char* name : {"Hips", "Spine", "Chest", "Neck", "Head", "LeftUpperArm", "RightHand", "LeftFoot",
                           "Hair_Back_3", "Skirt_Front_2"})
    EXPECT_NO_THROW(f.Find(name)) << name;
  // The left side of the avatar is at +x as modelled.
  EXPECT_GT(f.bones[f.Find("LeftHand")].head.x, 0.1f);
  EXPECT_NEAR(f.bones[f.Find("LeftHand")].head.x, -f.bones[f.Find("RightHand")].head.x, 1e-6f);
}

TEST(BodyInfluences, LimbsFollowTheirBonesAndJointsBlend) {
  const Skeleton s = BuildSkeleton(BodyOf(Sex::kFemale));
  const Proportions& b = BodyOf(Sex::kFemale);
  auto top = [&](glm::vec3 p) {
    Influences in = BodyInfluences(s, p);
    glm::u16vec4 j;
    glm::vec4 w;
    NormalisedTopFour(in, 0, j, w);
    return std::make_pair(s.bones[j.x].name, w.x);
  };
  EXPECT_EQ(top(b.handTip * 0.3f + b.wrist * 0.7f).first, "LeftHand");
  EXPECT_EQ(top(glm::vec3(-b.knee.x, b.knee.y - 0.05f, 0)).first, "RightLowerLeg");
  EXPECT_EQ(top(glm::vec3(0, b.chestY, -b.chestHalf.z)).first, "Chest");
  EXPECT_EQ(top(glm::vec3(0, b.neckTopY + 0.02f, 0)).first, "Head");
  const auto elbow = top(b.elbow + glm::vec3(0, 0.02f, 0));
  // The weights sum to one, so a strongest weight below 0.8 leaves more than 0.2 for other bones.
  EXPECT_LT(elbow.second, 0.8f) << "an elbow should bend between two bones";
}

TEST(FaceShapes, FollowTheFrontCameraSwapTable) {
  // The swap table the face drive uses, by 0-based coefficient.
  int expected[46];
  for (int k = 0; k < 16; ++k) expected[k] = k ^ 1;
  // Entry k - 16 is the mirror of shape k: 17 and 18 swap, 20 and 22 swap around 21, and 16, 19
  // and 21 are their own mirrors.
  const int middle[] = {16, 18, 17, 19, 22, 21, 20, 24, 23, 26, 25, 28, 27, 30, 29, 32, 31};
  for (int k = 16; k <= 32; ++k) expected[k] = middle[k - 16];
  for (int k = 33; k <= 43; ++k) expected[k] = k;
  expected[44] = 45;
  expected[45] = 44;
  for (int k = 0; k < 46; ++k) EXPECT_EQ(kFaceShapes[k].mirror, expected[k]) << kFaceShapes[k].name;
  // Eye units come in left/right pairs that are each other's mirror.
  for (std::size_t i = 0; i < kEyeUnits.size(); i += 2)
    EXPECT_EQ(kFaceShapes[kEyeUnits[i] - 1].mirror, kEyeUnits[i + 1] - 1);
}

TEST(FaceShapes, EachShapeIsTheMirrorImageOfItsTwin) {
  const Proportions& b = BodyOf(Sex::kFemale);
  const glm::vec3 points[] = {b.mouthCentre + glm::vec3(0.03f, 0.004f, 0.002f), b.mouthCentre + glm::vec3(-0.02f, -0.02f, 0),
                              b.eyeCentre + glm::vec3(0.01f, 0.06f, -0.03f), b.eyeCentre + glm::vec3(-0.1f, -0.05f, -0.03f),
                              b.mouthCentre + glm::vec3(0.08f, 0.03f, 0.04f)};
  auto flip = [](glm::vec3 v) { return glm::vec3(-v.x, v.y, v.z); };
  int moving = 0;
  for (int k = 0; k < 46; ++k) {
    const int m = kFaceShapes[k].mirror;
    bool moves = false;
    for (const glm::vec3& p : points) {
      const glm::vec3 n = glm::normalize(p - b.headCentre);
      const glm::vec3 here = FaceDisplacement(k, b, p, n);
      // Moves the point and normal to the other side, applies the twin there and mirrors the
      // result back. A shape that is its own mirror is thereby tested for symmetry.
      const glm::vec3 there = flip(FaceDisplacement(m, b, flip(p), flip(n)));
      EXPECT_NEAR(glm::length(here - there), 0, 1e-6f) << kFaceShapes[k].name << " at " << p.x << "," << p.y;
      moves |= glm::length(here) > 1e-4f;
    }
    moving += moves;
  }
  // Shapes that move nothing would match their twins too, so this count keeps the test from
  // passing on zero displacements.
  EXPECT_GT(moving, 30) << "most shapes should move some of the sampled points";
}

}  // namespace
}  // namespace kit
