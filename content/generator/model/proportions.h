#pragma once

#include <string>

#include <glm/glm.hpp>

namespace kit {

enum class Sex { kFemale = 0, kMale = 1 };
inline const char* SexName(Sex s) { return s == Sex::kFemale ? "female" : "male"; }
/// Item names start with the sex's letter: "g_" female, "b_" male.
inline std::string SexPrefix(Sex s) { return s == Sex::kFemale ? "g_" : "b_"; }

/// Measurements of one base body in metres, in the modelling frame (see
/// export/glb_writer.h), A pose, feet on y = 0, the avatar facing -z with its
/// left side at +x. Points are given for the left side; the right side
/// mirrors them. About 2.5 heads tall.
struct Proportions {
  Sex sex = Sex::kFemale;
  float height = 1.0f;

  glm::vec3 headCentre{0};  // the cranium
  glm::vec3 headRadii{0};
  glm::vec3 jawCentre{0};
  glm::vec3 jawRadii{0};
  glm::vec3 eyeCentre{0};  // the left eyeball
  float eyeRadius = 0;
  glm::vec3 mouthCentre{0};  // on the face's surface

  float neckBaseY = 0, neckTopY = 0, neckRadius = 0;
  float chestY = 0, waistY = 0, hipY = 0;
  glm::vec3 chestHalf{0}, waistHalf{0}, hipHalf{0};
  float bust = 0;  // 0 for none

  glm::vec3 shoulder{0}, elbow{0}, wrist{0}, handTip{0};
  float upperArmRadius = 0, foreArmRadius = 0, wristRadius = 0;
  glm::vec3 handRadii{0};

  glm::vec3 hipJoint{0}, knee{0}, ankle{0}, toes{0};
  float thighRadius = 0, kneeRadius = 0, calfRadius = 0, ankleRadius = 0;
  glm::vec3 footCentre{0}, footRadii{0};
};

const Proportions& BodyOf(Sex sex);

}  // namespace kit
