/*
 * Builds the avatar's rest skeleton from body proportions and answers lookups on it. BuildSkeleton
 * adds bones through a Builder, parents before children, so an index found by name stays right
 * while the list grows. Joint positions are kept in one shared frame, and LocalPosition and
 * InverseBind derive the relative forms from them. BodyBones then picks the indices that flesh may
 * be weighted to.
 */
#include "rig/skeleton.h"

#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "model/proportions.h"

namespace kit {

int Skeleton::Find(const std::string& name) const {
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  throw std::out_of_range("no bone named " + name);
}

// Subtracting the two joints is enough because no bone is turned at rest: a joint at y 1.5 under a
// parent at 1.4 gives 0.1.
glm::vec3 Skeleton::LocalPosition(int bone) const {
  const Bone& b = bones[bone];
  return b.parent < 0 ? b.head : b.head - bones[b.parent].head;
}

// Moves the bone's joint to the origin, so a vertex lying on the joint comes out as zero.
glm::mat4 Skeleton::InverseBind(int bone) const {
  return glm::translate(glm::mat4(1), -bones[bone].head);
}

namespace {

struct Builder {
  Skeleton s;
  // The parent must already be in the list, as Find throws otherwise; an empty parent name makes a
  // root with index -1. Returns the new bone's index.
  int Add(const std::string& name, const std::string& parent, glm::vec3 head, glm::vec3 tail, float radius) {
    Bone b;
    b.name = name;
    b.parent = parent.empty() ? -1 : s.Find(parent);
    b.head = head;
    b.tail = tail;
    b.radius = radius;
    s.bones.push_back(b);
    return static_cast<int>(s.bones.size()) - 1;
  }
};

glm::vec3 Mirror(glm::vec3 p) { return {-p.x, p.y, p.z}; }

}  // namespace

Skeleton BuildSkeleton(const Proportions& b) {
  Builder k;
  // The hips pivot sits 3 cm above the leg joints, and Root's capsule ends at the same height.
  const float hipsY = b.hipJoint.y + 0.03f;
  k.Add("Root", "", {0, 0, 0}, {0, hipsY, 0}, 0.0f);
  k.Add("Hips", "Root", {0, hipsY, 0}, {0, b.waistY, 0}, b.hipHalf.x * 0.85f);
  k.Add("Spine", "Hips", {0, b.waistY, 0}, {0, b.chestY - 0.02f, 0}, b.waistHalf.x * 0.9f);
  k.Add("Chest", "Spine", {0, b.chestY - 0.02f, 0}, {0, b.shoulder.y + 0.01f, 0}, b.chestHalf.x * 0.9f);
  k.Add("Neck", "Chest", {0, b.neckBaseY, 0}, {0, b.neckTopY, 0}, b.neckRadius);
  k.Add("Head", "Neck", {0, b.neckTopY, 0}, {0, b.headCentre.y + b.headRadii.y, 0}, b.headRadii.x * 0.9f);
  // The eye's tail lies one radius toward -z, the way the avatar faces; Mirror leaves z alone, so
  // both eyes point the same way.
  k.Add("LeftEye", "Head", b.eyeCentre, b.eyeCentre + glm::vec3(0, 0, -b.eyeRadius), b.eyeRadius);
  k.Add("RightEye", "Head", Mirror(b.eyeCentre), Mirror(b.eyeCentre) + glm::vec3(0, 0, -b.eyeRadius), b.eyeRadius);
  // Each side is a full chain from shoulder to hand, left first. The order of these Add calls
  // fixes the bone indices that skinned meshes store, so moving one shifts the indices after it.
  for (int side = 0; side < 2; ++side) {
    const std::string s = side == 0 ? "Left" : "Right";
    auto m = [side](glm::vec3 p) { return side == 0 ? p : Mirror(p); };
    const glm::vec3 clavicle = m({0.02f, b.shoulder.y, 0});
    k.Add(s + "Shoulder", "Chest", clavicle, m(b.shoulder), b.upperArmRadius * 1.2f);
    k.Add(s + "UpperArm", s + "Shoulder", m(b.shoulder), m(b.elbow), b.upperArmRadius);
    k.Add(s + "LowerArm", s + "UpperArm", m(b.elbow), m(b.wrist), b.foreArmRadius);
    k.Add(s + "Hand", s + "LowerArm", m(b.wrist), m(b.handTip), b.handRadii.x);
  }
  for (int side = 0; side < 2; ++side) {
    const std::string s = side == 0 ? "Left" : "Right";
    auto m = [side](glm::vec3 p) { return side == 0 ? p : Mirror(p); };
    k.Add(s + "UpperLeg", "Hips", m(b.hipJoint), m(b.knee), b.thighRadius);
    k.Add(s + "LowerLeg", s + "UpperLeg", m(b.knee), m(b.ankle), b.calfRadius);
    k.Add(s + "Foot", s + "LowerLeg", m(b.ankle), m(b.toes), b.footRadii.x);
    k.Add(s + "Toes", s + "Foot", m(b.toes), m(b.toes + glm::vec3(0, 0, -0.03f)), b.footRadii.x * 0.8f);
  }
  // Spring chains: hair at the back and the sides, then a skirt all round.
  const glm::vec3 hc = b.headCentre, hr = b.headRadii;
  // Starts behind the head's centre, at 0.9 of its depth. Three steps end 0.33 lower and 0.045
  // further back, each bone beginning where the last one ended.
  glm::vec3 back(0, hc.y - 0.02f, hr.z * 0.9f);
  const float backStep = 0.11f;
  for (int i = 1; i <= 3; ++i) {
    const glm::vec3 next = back + glm::vec3(0, -backStep, 0.015f);
    k.Add("Hair_Back_" + std::to_string(i), i == 1 ? "Head" : "Hair_Back_" + std::to_string(i - 1), back, next, 0.05f);
    back = next;
  }
  for (int side = 0; side < 2; ++side) {
    const std::string s = side == 0 ? "L" : "R";
    auto m = [side](glm::vec3 p) { return side == 0 ? p : Mirror(p); };
    // Only the starting point needs mirroring, as the steps below go straight down.
    glm::vec3 p = m({hr.x * 0.92f, hc.y - 0.06f, -0.02f});
    for (int i = 1; i <= 2; ++i) {
      const glm::vec3 next = p + glm::vec3(0, -0.08f, 0);
      // The fixed "_1" parent holds for chains of two bones; a third would hang from the first,
      // not the second.
      k.Add("Hair_Side_" + s + "_" + std::to_string(i), i == 1 ? "Head" : "Hair_Side_" + s + "_1", p, next, 0.04f);
      p = next;
    }
  }
  const char* skirt[4] = {"Front", "Back", "L", "R"};
  const glm::vec3 dirs[4] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}};
  for (int c = 0; c < 4; ++c) {
    const glm::vec3 d = dirs[c];
    const glm::vec3 reach(b.hipHalf.x * 0.8f, 0, b.hipHalf.z * 0.8f);
    // The product is taken per component, so Front, (0, 0, -1), starts at 0.8 of the hips' half
    // depth and L at 0.8 of their half width.
    glm::vec3 p = glm::vec3(0, b.hipJoint.y + 0.02f, 0) + d * reach;
    for (int i = 1; i <= 2; ++i) {
      // Each bone drops 0.08 and flares 0.02 outward, so the chain ends 0.16 lower and 0.04
      // further out.
      const glm::vec3 next = p + glm::vec3(0, -0.08f, 0) + d * 0.02f;
      const std::string name = std::string("Skirt_") + skirt[c] + "_" + std::to_string(i);
      k.Add(name, i == 1 ? "Hips" : std::string("Skirt_") + skirt[c] + "_1", p, next, 0.05f);
      p = next;
    }
  }
  return k.s;
}

std::vector<int> BodyBones(const Skeleton& skeleton) {
  std::vector<int> out;
  for (std::size_t i = 0; i < skeleton.bones.size(); ++i) {
    const std::string& n = skeleton.bones[i].name;
    // "Eye" is matched anywhere in the name, to catch LeftEye and RightEye, while the spring
    // chains are matched by prefix. A new bone that matches none of these joins the body group.
    if (n == "Root" || n.find("Eye") != std::string::npos || n.rfind("Hair_", 0) == 0 || n.rfind("Skirt_", 0) == 0)
      continue;
    out.push_back(static_cast<int>(i));
  }
  return out;
}

}  // namespace kit
