/*
 * Shapes the headless base body and supplies the measures that garments share with it. BodyBlob
 * joins ellipsoids and round cones placed by one sex's proportions, BodyField cuts the soles flat,
 * and BuildBody meshes the result and adds uvs, weights and three blend shapes. Those shapes pull
 * the skin in wherever TuckMask is above zero, and TuckMask relies on NeckOpening to spare the
 * skin a collar leaves bare. Lengths are in metres, with y up and the front at -z.
 */
#include "model/body.h"

#include <cmath>

#include "geometry/surface_nets.h"
#include "geometry/uv.h"
#include "paint/textures.h"

namespace kit {
namespace {

constexpr float kCell = 0.0025f;
constexpr std::size_t kBodyTriangles = 6000;
constexpr float kWeightFalloff = 0.012f;
constexpr float kSkinTile = 0.08f;
// The soles of the bare feet; shoes fill the space below.
constexpr float kSoleHeight = 0.012f;

// A rotation whose y axis is `dir`; for (0, 1, 0) it is the identity. `dir` must be neither zero
// nor parallel to z, because the cross product would vanish and leave no valid x axis.
glm::mat3 AlongY(glm::vec3 dir) {
  const glm::vec3 y = glm::normalize(dir);
  const glm::vec3 z(0, 0, 1);
  const glm::vec3 x = glm::normalize(glm::cross(y, z));
  return glm::mat3(x, y, glm::cross(x, y));
}

Blob BodyBlob(const Proportions& b) {
  Blob blob;
  blob.Ellipsoid({0, b.hipY, 0.006f}, b.hipHalf, 0);
  blob.Ellipsoid({0, b.waistY, 0}, b.waistHalf, 0.05f);
  blob.Ellipsoid({0, b.chestY, 0}, b.chestHalf, 0.05f);
  blob.Ellipsoid({0, b.shoulder.y - 0.012f, 0.004f}, {b.shoulder.x * 0.92f, 0.032f, b.chestHalf.z * 0.82f}, 0.04f);
  blob.RoundCone({0, b.neckBaseY - 0.03f, 0.004f}, {0, b.neckTopY + 0.035f, 0.008f}, b.neckRadius * 1.1f, b.neckRadius,
                 0.03f);
  // `bust` is only a switch here: the two ellipsoids have fixed sizes.
  if (b.bust > 0) {
    blob.Ellipsoid({0.036f, b.chestY + 0.004f, -0.042f}, {0.036f, 0.032f, 0.03f}, 0.03f);
    blob.Ellipsoid({-0.036f, b.chestY + 0.004f, -0.042f}, {0.036f, 0.032f, 0.03f}, 0.03f);
  }
  for (int side = 0; side < 2; ++side) {
    // The proportions describe the limbs of one side; the second pass negates x to get the other.
    auto m = [side](glm::vec3 p) { return side == 0 ? p : glm::vec3(-p.x, p.y, p.z); };
    blob.RoundCone(m(b.shoulder), m(b.elbow), b.upperArmRadius, b.foreArmRadius * 1.02f, 0.03f);
    blob.RoundCone(m(b.elbow), m(b.wrist), b.foreArmRadius, b.wristRadius, 0.015f);
    const glm::vec3 dir = m(b.handTip) - m(b.wrist);
    BlobPart& hand = blob.Ellipsoid(m(b.wrist) + 0.55f * dir, b.handRadii, 0.018f);
    hand.rotation = AlongY(-dir);
    BlobPart& thumb = blob.Ellipsoid(m(b.wrist) + 0.3f * dir + glm::vec3(0, 0, -0.014f), {0.011f, 0.017f, 0.011f}, 0.01f);
    thumb.rotation = AlongY(-dir + glm::vec3(0, 0, -0.5f * glm::length(dir)));
    blob.RoundCone(m(b.hipJoint), m(b.knee), b.thighRadius, b.kneeRadius, 0.035f);
    blob.RoundCone(m(b.knee), m(b.ankle), b.kneeRadius, b.ankleRadius, 0.015f);
    blob.Ellipsoid(m(b.knee) + glm::vec3(0, -0.035f, 0.008f), {b.calfRadius, 0.04f, b.calfRadius}, 0.02f);
    blob.Ellipsoid(m(b.footCentre), b.footRadii, 0.03f);
  }
  return blob;
}

}  // namespace

Field BodyField(const Proportions& body) {
  Blob blob = BodyBlob(body);
  // Whatever lies below kSoleHeight counts as outside, however deep in a foot it is. The blob is
  // captured by value, so the field outlives this call.
  return [blob](const glm::vec3& p) { return SmoothMax(blob(p), kSoleHeight - p.y, 0.008f); };
}

float NeckOpening(const Proportions& b, const glm::vec3& p) {
  // A round hole about the neck, a little wider than where it meets the
  // shoulders, so the collar follows the neck's base on the sloping
  // shoulders rather than a height; and a dip in front.
  const float radial = glm::length(glm::vec2(p.x, p.z - 0.004f)) - (b.neckRadius * 1.1f + 0.012f);
  // The height limit keeps the round hole from running on down through the torso.
  const float collar = std::max(radial, (b.neckBaseY - 0.03f) - p.y);
  const float dip = SdEllipsoid(p, glm::vec3(0, b.neckBaseY + 0.012f, -0.035f), {0.056f, 0.032f, 0.07f});
  return std::min(collar, dip);
}

float TuckMask(GarmentShape shape, const Proportions& b, const glm::vec3& p) {
  const float ax = std::abs(p.x);
  // Torso: from the hips to a little short of the neck opening (skin the
  // collar leaves bare keeps its place), the shoulders and the upper arms to
  // their middle.
  float torso = SmoothStep(b.hipY - 0.03f, b.hipY + 0.01f, p.y) * SmoothStep(0.008f, 0.02f, NeckOpening(b, p));
  if (ax > b.shoulder.x * 0.9f) {
    const glm::vec3 s(b.shoulder.x, b.shoulder.y, b.shoulder.z);
    const glm::vec3 q(ax, p.y, p.z);
    const glm::vec3 dir = glm::normalize(b.elbow - b.shoulder);
    // 0 at the shoulder and 1 at the elbow. The mask fades between 0.35 and 0.6, so at 0.475 half
    // of it is left, and the forearm and hand get none.
    const float along = glm::dot(q - s, dir) / glm::length(b.elbow - b.shoulder);
    torso *= 1 - SmoothStep(0.35f, 0.6f, along);
  }
  // Hips: from the waist to above the knees, the hands excluded.
  float hips = SmoothStep(b.knee.y + 0.03f, b.knee.y + 0.07f, p.y) * (1 - SmoothStep(b.waistY + 0.01f, b.waistY + 0.04f, p.y));
  hips *= 1 - SmoothStep(b.hipHalf.x + 0.02f, b.hipHalf.x + 0.04f, ax);
  switch (shape) {
    case kUnderTop:
      return torso;
    case kUnderBottom:
      return hips;
    case kUnderLongTop:
      // Taking the larger value rather than the sum keeps the mask within 1 where the two regions
      // overlap, between hips and waist.
      return std::max(torso, hips);
  }
  return 0;
}

Influences BodyInfluences(const Skeleton& skeleton, const glm::vec3& p) {
  return CapsuleInfluences(p, skeleton, BodyBones(skeleton), kWeightFalloff);
}

Item BuildBody(Sex sex, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  MeshingOptions o;
  o.min = {-0.34f, -0.01f, -0.13f};
  o.max = {0.34f, b.neckTopY + 0.07f, 0.12f};
  o.cell = kCell;
  o.triangleBudget = kBodyTriangles;
  TriMesh mesh = MeshField(BodyField(b), o);
  // Copies vertices where charts meet, so weights and morphs come afterwards. The weights depend
  // on position alone, so the copies of a vertex move together and the seam stays closed when the
  // body bends.
  AssignUvs(mesh, BoneCylinderCharts(skeleton, BodyBones(skeleton), kSkinTile));
  Skin(mesh, [&](const glm::vec3& p) { return BodyInfluences(skeleton, p); }, skeleton.Find("Hips"));
  for (int s = 0; s < 3; ++s) {
    const auto shape = static_cast<GarmentShape>(s);
    AddMorph(mesh, kGarmentShapeNames[s], [&](const glm::vec3& p, const glm::vec3& n) {
      // Moves the skin against its normal by at most 6 mm; a mask of 0.5 gives 3 mm.
      return -kTuckDepth * TuckMask(shape, b, p) * n;
    });
  }

  Item item;
  item.name = "body";
  item.sex = sex;
  item.kind = "body";
  // The items of both sexes are named "body", so the image name needs the sex prefix to tell the
  // skins apart.
  item.images.push_back(PaintSkin(SexPrefix(sex) + "body_skin"));
  Material m;
  m.name = "body";
  m.shader = "Velnari/Body";
  m.colors = {{"_Color", glm::vec4(1)}, {"_SkinColor", kDefaultSkin}};
  m.floats = {{"_Outline", kOutline}};
  m.textures = {{"_MainTex", item.images.back().name}};
  item.materials.push_back(m);
  item.nodes.push_back({"body", {{std::move(mesh), 0}}, true});
  return item;
}

}  // namespace kit
