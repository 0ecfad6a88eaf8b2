/*
 * Fills in one table of body measurements per sex and hands out shared read-only copies. Joints,
 * heights and radii are written as literals, with the sex choosing between two values where the
 * bodies differ; elbow, wrist and hand tip are instead computed down the arm from the shoulder.
 */
#include "model/proportions.h"

#include <cmath>

namespace kit {
namespace {

// Steps outwards to +x and down for angles between 0 and 90, keeping z, so it suits left-side
// points only.
glm::vec3 Along(glm::vec3 from, float degreesBelowHorizontal, float length) {
  const float a = glm::radians(degreesBelowHorizontal);
  return from + length * glm::vec3(std::cos(a), -std::sin(a), 0);
}

Proportions Make(Sex sex) {
  const bool f = sex == Sex::kFemale;
  Proportions p;
  p.sex = sex;
  p.headCentre = {0, 0.792f, 0.005f};
  p.headRadii = f ? glm::vec3(0.198f, 0.19f, 0.182f) : glm::vec3(0.202f, 0.192f, 0.186f);
  p.jawCentre = f ? glm::vec3(0, 0.705f, -0.03f) : glm::vec3(0, 0.70f, -0.028f);
  p.jawRadii = f ? glm::vec3(0.158f, 0.105f, 0.142f) : glm::vec3(0.165f, 0.11f, 0.146f);
  p.eyeRadius = 0.05f;
  p.eyeCentre = {0.078f, 0.735f, -0.114f};
  p.mouthCentre = {0, 0.655f, -0.158f};

  p.neckBaseY = 0.545f;
  p.neckTopY = 0.625f;
  p.neckRadius = f ? 0.030f : 0.034f;
  p.chestY = 0.465f;
  p.waistY = 0.385f;
  p.hipY = 0.315f;
  p.chestHalf = f ? glm::vec3(0.088f, 0.07f, 0.066f) : glm::vec3(0.098f, 0.075f, 0.07f);
  p.waistHalf = f ? glm::vec3(0.072f, 0.05f, 0.058f) : glm::vec3(0.084f, 0.05f, 0.062f);
  p.hipHalf = f ? glm::vec3(0.094f, 0.06f, 0.07f) : glm::vec3(0.09f, 0.058f, 0.068f);
  p.bust = f ? 1.0f : 0.0f;

  p.shoulder = f ? glm::vec3(0.092f, 0.522f, 0.004f) : glm::vec3(0.104f, 0.522f, 0.004f);
  // Each joint starts from the one before, so the shoulder must be set first and moving it shifts
  // the whole arm. Female elbow: x = 0.092 + 0.118 cos 52° ≈ 0.165, y = 0.522 - 0.118 sin 52° ≈
  // 0.429.
  p.elbow = Along(p.shoulder, 52, 0.118f);
  p.wrist = Along(p.elbow, 56, 0.104f);
  p.handTip = Along(p.wrist, 58, 0.062f);
  p.upperArmRadius = f ? 0.027f : 0.031f;
  p.foreArmRadius = f ? 0.023f : 0.027f;
  p.wristRadius = f ? 0.019f : 0.022f;
  p.handRadii = f ? glm::vec3(0.026f, 0.036f, 0.016f) : glm::vec3(0.029f, 0.039f, 0.018f);

  p.hipJoint = {0.063f, 0.268f, 0.004f};
  p.knee = {0.064f, 0.15f, 0.0f};
  p.ankle = {0.065f, 0.052f, 0.006f};
  p.toes = {0.066f, 0.022f, -0.062f};
  p.thighRadius = f ? 0.047f : 0.046f;
  p.kneeRadius = f ? 0.037f : 0.038f;
  p.calfRadius = f ? 0.036f : 0.037f;
  p.ankleRadius = f ? 0.025f : 0.027f;
  p.footCentre = {0.066f, 0.03f, -0.022f};
  p.footRadii = f ? glm::vec3(0.036f, 0.032f, 0.066f) : glm::vec3(0.039f, 0.034f, 0.07f);
  return p;
}

}  // namespace

// The first call builds both tables; the returned reference stays valid until static destruction
// at program exit.
const Proportions& BodyOf(Sex sex) {
  static const Proportions female = Make(Sex::kFemale);
  static const Proportions male = Make(Sex::kMale);
  return sex == Sex::kFemale ? female : male;
}

}  // namespace kit
