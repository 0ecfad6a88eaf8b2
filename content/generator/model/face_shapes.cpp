/*
 * Computes how far each point of a head moves for the 46 expression shapes and the five lip-sync
 * mouths, and adds the results to a mesh as morphs. Shape holds the expressions, built from soft
 * ellipsoid bumps and a masked jaw movement, and LipSyncDisplacement mixes mouths out of weighted
 * calls to it. The result depends only on the point, its normal and the body's proportions, so
 * separate meshes given the same inputs move together. Shape numbers tie the table, the switches
 * and the callers to one another.
 */
#include "model/face_shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace kit {

// The position in this table is the shape's number: the cases of Shape, the numbers 19, 27, 34 and
// 35 in LipSyncDisplacement and kEyeUnits (one higher) rely on it. Within a mirrored pair the left
// shape has the lower number, from which its side is worked out.
const std::array<FaceShape, 46> kFaceShapes = {{
    {"Blink_L", 1},        {"Blink_R", 0},         {"Squint_L", 3},       {"Squint_R", 2},
    {"EyeWide_L", 5},      {"EyeWide_R", 4},       {"BrowDown_L", 7},     {"BrowDown_R", 6},
    {"LookUp_L", 9},       {"LookUp_R", 8},        {"BrowOuterUp_L", 11}, {"BrowOuterUp_R", 10},
    {"LookDown_L", 13},    {"LookDown_R", 12},     {"CheekRaise_L", 15},  {"CheekRaise_R", 14},
    {"BrowInnerUp", 16},   {"Smile_L", 18},        {"Smile_R", 17},       {"JawOpen", 19},
    {"JawLeft", 22},       {"JawForward", 21},     {"JawRight", 20},      {"Frown_L", 24},
    {"Frown_R", 23},       {"Dimple_L", 26},       {"Dimple_R", 25},      {"Stretch_L", 28},
    {"Stretch_R", 27},     {"Press_L", 30},        {"Press_R", 29},       {"UpperLipUp_L", 32},
    {"UpperLipUp_R", 31},  {"LipsClose", 33},      {"Funnel", 34},        {"Pucker", 35},
    {"LowerLipRoll", 36},  {"UpperLipRoll", 37},   {"LowerLipShrug", 38}, {"UpperLipShrug", 39},
    {"CheekPuff", 40},     {"Sneer", 41},          {"LowerLipDown", 42},  {"TongueOut", 43},
    {"MouthLeft", 45},     {"MouthRight", 44},
}};

namespace {

// 1 at `centre`, falling smoothly to 0 at the ellipsoid of `radii`.
float Bump(const glm::vec3& p, const glm::vec3& centre, const glm::vec3& radii) {
  const glm::vec3 q = (p - centre) / radii;
  const float d2 = glm::dot(q, q);
  // Past the ellipsoid the falloff would rise again, since it is squared, so it is cut here.
  // Squaring also brings the slope to 0 at the rim, leaving no crease: half a radius out, d2 is
  // 0.25 and the weight 0.75 * 0.75 = 0.5625.
  if (d2 >= 1) return 0;
  const float t = 1 - d2;
  return t * t;
}

float Step(float e0, float e1, float x) {
  // The edges may be given in falling order, which JawMask uses: both differences turn negative
  // and the result falls as x grows. Step(0.06, -0.04, 0.01) gives t = 0.5 and so 0.5. The edges
  // must differ, or this divides by zero.
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The part of the face that the jaw carries: below the mouth line, in front.
float JawMask(const Proportions& b, const glm::vec3& p) {
  const glm::vec3 m = b.mouthCentre;
  // The front of the face is towards -z. The weight is 0 from 0.004 above the mouth's centre and
  // whole from 0.02 below it, so the upper lip stays behind; 0.008 below, it is half. It also
  // fades out sideways between 0.12 and 0.17.
  return Step(m.y + 0.004f, m.y - 0.02f, p.y) * Step(0.06f, -0.04f, p.z) * (1 - Step(0.12f, 0.17f, std::abs(p.x)));
}

glm::vec3 JawTurn(const Proportions& b, const glm::vec3& p, float degrees) {
  const glm::vec3 hinge(0, b.mouthCentre.y + 0.045f, b.headCentre.z + 0.02f);
  const glm::mat4 r = glm::rotate(glm::mat4(1), glm::radians(degrees), glm::vec3(1, 0, 0));
  const glm::vec3 turned = glm::vec3(r * glm::vec4(p - hinge, 1)) + hinge;
  // The mask scales the displacement, not the angle, so a half-weighted point goes half the
  // straight way to its turned place.
  return (turned - p) * JawMask(b, p);
}

// A left/right point: `x` is the distance from the middle on side `s`.
glm::vec3 Side(float s, float x, float y, float z) { return {s * x, y, z}; }

// The shape number must be 0 to 45, because its mirror is looked up in the table before the
// switch.
glm::vec3 Shape(int k, const Proportions& b, const glm::vec3& p, const glm::vec3& n) {
  const glm::vec3 e = b.eyeCentre, m = b.mouthCentre;
  const float w = 0.048f;  // half the mouth's width
  // The side a shape belongs to: even shapes of the paired rows are left.
  auto sideOf = [](int shape) {
    const int mirror = kFaceShapes[shape].mirror;
    if (mirror == shape) return 0.0f;
    // Left is +1 (+x): shape 20 has mirror 22 and gets +1, shape 22 gets -1. Shapes of the middle
    // get 0, so those that need both sides pass 1 and -1 to Side themselves.
    return shape < mirror ? 1.0f : -1.0f;
  };
  const float s = sideOf(k);
  const glm::vec3 eye = Side(s, e.x, e.y, e.z);
  const glm::vec3 corner = Side(s, w, m.y, m.z + 0.008f);
  const glm::vec3 cornerR(0.04f, 0.035f, 0.05f);
  const glm::vec3 upperLip = m + glm::vec3(0, 0.012f, 0), lowerLip = m + glm::vec3(0, -0.014f, 0.002f);
  const glm::vec3 lipR(0.05f, 0.016f, 0.04f);
  switch (k) {
    case 0: case 1:  // blink: the skin over the lid follows it down
      return glm::vec3(0, -0.006f, 0) * Bump(p, eye + glm::vec3(0, 0.045f, -0.02f), {0.06f, 0.03f, 0.05f});
    case 2: case 3:  // squint: the cheek under the eye rises
      return glm::vec3(0, 0.008f, -0.002f) * Bump(p, eye + glm::vec3(0, -0.05f, -0.02f), {0.06f, 0.035f, 0.06f});
    case 4: case 5:
      return glm::vec3(0, 0.006f, 0) * Bump(p, eye + glm::vec3(0, 0.05f, -0.02f), {0.06f, 0.03f, 0.05f});
    case 6: case 7:
      return glm::vec3(-s * 0.002f, -0.012f, -0.003f) * Bump(p, eye + glm::vec3(-s * 0.01f, 0.072f, -0.05f), {0.07f, 0.035f, 0.07f});
    case 8: case 9:
      // Looking up and down use the blink's centre and radii, so their travels add up over the
      // same patch of skin.
      return glm::vec3(0, 0.004f, 0) * Bump(p, eye + glm::vec3(0, 0.045f, -0.02f), {0.06f, 0.03f, 0.05f});
    case 10: case 11:
      return glm::vec3(0, 0.012f, 0) * Bump(p, eye + glm::vec3(s * 0.035f, 0.072f, -0.04f), {0.05f, 0.035f, 0.07f});
    case 12: case 13:
      return glm::vec3(0, -0.004f, 0) * Bump(p, eye + glm::vec3(0, 0.045f, -0.02f), {0.06f, 0.03f, 0.05f});
    case 14: case 15:
      return glm::vec3(0, 0.01f, -0.004f) * Bump(p, Side(s, 0.085f, m.y + 0.012f, m.z + 0.04f), {0.06f, 0.05f, 0.06f});
    case 16:
      // The two bumps overlap in the middle: at x = 0, level with their centres, each gives about
      // 0.31, so the skin there rises about 0.0074 against 0.012 at either centre.
      return glm::vec3(0, 0.012f, 0) * (Bump(p, Side(1, 0.03f, e.y + 0.072f, e.z - 0.055f), {0.045f, 0.035f, 0.07f}) +
                                        Bump(p, Side(-1, 0.03f, e.y + 0.072f, e.z - 0.055f), {0.045f, 0.035f, 0.07f}));
    case 17: case 18:
      return glm::vec3(s * 0.006f, 0.012f, 0.004f) * Bump(p, corner, cornerR);
    case 19:
      return JawTurn(b, p, 12);
    case 20: case 22:
      return glm::vec3(s * 0.012f, 0, 0) * JawMask(b, p);
    case 21:
      return glm::vec3(0, 0, -0.01f) * JawMask(b, p);
    case 23: case 24:
      return glm::vec3(s * 0.002f, -0.01f, 0) * Bump(p, corner, cornerR);
    case 25: case 26:
      return glm::vec3(s * 0.004f, 0, 0.006f) * Bump(p, corner, cornerR);
    case 27: case 28:
      return glm::vec3(s * 0.01f, -0.004f, 0.002f) * Bump(p, corner, cornerR);
    case 29: case 30:
      return glm::vec3(0, 0, 0.003f) * Bump(p, corner + glm::vec3(-s * 0.015f, 0, 0), cornerR);
    case 31: case 32:
      return glm::vec3(0, 0.006f, -0.001f) * Bump(p, upperLip + glm::vec3(s * 0.025f, 0, 0), {0.03f, 0.016f, 0.04f});
    case 33:
      return glm::vec3(0, 0.004f, 0) * Bump(p, lowerLip, lipR);
    case 34:
      // The sideways part grows with the distance from the middle, so the mouth narrows instead of
      // shifting: 0.02 out, level with the mouth's centre, the bump is 0.79 and the point moves in
      // by about 0.0055.
      return glm::vec3(-0.35f * (p.x - m.x), 0, -0.008f) * Bump(p, m, {0.06f, 0.045f, 0.05f});
    case 35:
      return glm::vec3(-0.5f * (p.x - m.x), 0, -0.012f) * Bump(p, m, {0.06f, 0.045f, 0.05f});
    case 36:
      return glm::vec3(0, 0.002f, 0.004f) * Bump(p, lowerLip, lipR);
    case 37:
      return glm::vec3(0, -0.002f, 0.004f) * Bump(p, upperLip, lipR);
    case 38:
      return glm::vec3(0, 0.005f, -0.003f) * Bump(p, lowerLip, lipR);
    case 39:
      return glm::vec3(0, 0.004f, -0.002f) * Bump(p, upperLip, lipR);
    case 40:
      // The cheeks move along the normal, which must have unit length for 0.012 to be the distance
      // at a bump's centre.
      return 0.012f * n * (Bump(p, Side(1, 0.085f, m.y + 0.005f, m.z + 0.05f), {0.06f, 0.05f, 0.06f}) +
                           Bump(p, Side(-1, 0.085f, m.y + 0.005f, m.z + 0.05f), {0.06f, 0.05f, 0.06f}));
    case 41:
      return glm::vec3(0, 0.006f, -0.002f) * (Bump(p, Side(1, 0.022f, m.y + 0.045f, m.z - 0.01f), {0.03f, 0.025f, 0.04f}) +
                                              Bump(p, Side(-1, 0.022f, m.y + 0.045f, m.z - 0.01f), {0.03f, 0.025f, 0.04f}));
    case 42:
      return glm::vec3(0, -0.008f, 0) * Bump(p, lowerLip, lipR);
    case 43:  // the kit has no tongue: the jaw drops a little
      return JawTurn(b, p, 5);
    case 44: case 45:
      return glm::vec3(s * 0.01f, 0, 0) * Bump(p, m, {0.07f, 0.05f, 0.06f});
  }
  return glm::vec3(0);
}

}  // namespace

glm::vec3 FaceDisplacement(int shape, const Proportions& body, const glm::vec3& p, const glm::vec3& normal) {
  return Shape(shape, body, p, normal);
}

glm::vec3 LipSyncDisplacement(int shape, const Proportions& b, const glm::vec3& p, const glm::vec3& n) {
  // Takes the left shape's number and relies on the right one following it directly, as 27 and 28
  // do. The corner bumps do not reach the middle, so the two sides never add up on one point.
  auto both = [&](int left, float weight) { return weight * (Shape(left, b, p, n) + Shape(left + 1, b, p, n)); };
  switch (shape) {
    case 0:  // A
      return Shape(19, b, p, n) + both(27, 0.3f);
    case 1:  // I
      return 0.25f * Shape(19, b, p, n) + both(27, 1.0f);
    case 2:  // U
      return 0.15f * Shape(19, b, p, n) + Shape(35, b, p, n);
    case 3:  // E
      return 0.45f * Shape(19, b, p, n) + both(27, 0.6f);
    case 4:  // O
      return 0.6f * Shape(19, b, p, n) + Shape(34, b, p, n);
  }
  return glm::vec3(0);
}

void AddFaceShapes(TriMesh& mesh, const Proportions& body) {
  for (int k = 0; k < static_cast<int>(kFaceShapes.size()); ++k)
    AddMorph(mesh, kFaceShapes[k].name,
             [&](const glm::vec3& p, const glm::vec3& n) { return FaceDisplacement(k, body, p, n); });
}

void AddLipSyncShapes(TriMesh& mesh, const Proportions& body) {
  // The order of kLipSyncShapes must match the cases of LipSyncDisplacement, as k picks both the
  // name and the movement.
  for (int k = 0; k < static_cast<int>(kLipSyncShapes.size()); ++k)
    AddMorph(mesh, kLipSyncShapes[k],
             [&](const glm::vec3& p, const glm::vec3& n) { return LipSyncDisplacement(k, body, p, n); });
}

}  // namespace kit
