#include "model/garments.h"

#include <cmath>
#include <functional>

#include "geometry/surface_nets.h"
#include "geometry/uv.h"
#include "model/body.h"
#include "paint/textures.h"
#include "rig/skin_weights.h"

namespace kit {
namespace {

constexpr float kCell = 0.0018f;
constexpr float kFabricTile = 0.06f;
constexpr float kSoleTop = 0.017f;  // the height up to which a shoe is sole

enum class Sleeve { kNone, kShort, kLong };

struct Spec {
  std::string kind;  // "top", "bottom", "shoe"
  std::string name;
  // The shell's outer face lies `outer` off the skin; its inner face is hidden
  // `inner` inside the body, so that the skin is always within cloth, even in
  // creases (the armpits) where two offsets of the skin meet.
  float inner, outer;
  Sleeve sleeve = Sleeve::kShort;
  float hem = 0;       // height of a bottom's hem, or a shoe's top
  bool skirt = false;
  bool hood = false;
  bool puff = false;
  bool boot = false;
  Fabric fabric = Fabric::kPlain;
  glm::vec3 base{1}, accent{1};
  std::size_t budget = 3500;
};

std::vector<Spec> SpecsOf(Sex sex) {
  const Proportions& b = BodyOf(sex);
  const std::string p = SexPrefix(sex);
  std::vector<Spec> s;
  if (sex == Sex::kFemale) {
    s.push_back({"top", p + "top_a000", 0.004f, 0.012f, Sleeve::kShort, 0, false, false, false, false, Fabric::kStripes,
                 {0.98f, 0.97f, 0.94f}, {0.95f, 0.45f, 0.5f}});
    s.push_back({"top", p + "top_a001", 0.004f, 0.014f, Sleeve::kLong, 0, false, false, false, false, Fabric::kKnit,
                 {0.62f, 0.8f, 0.93f}, {0.48f, 0.66f, 0.84f}});
    s.push_back({"top", p + "top_a002", 0.004f, 0.012f, Sleeve::kShort, 0, false, false, true, false, Fabric::kFloral,
                 {1.0f, 0.93f, 0.78f}, {0.95f, 0.55f, 0.45f}});
    s.push_back({"bottom", p + "bottom_a000", 0.004f, 0.007f, Sleeve::kNone, b.knee.y + 0.03f, true, false, false, false,
                 Fabric::kCheck, {0.95f, 0.5f, 0.55f}, {0.6f, 0.15f, 0.25f}});
    s.push_back({"bottom", p + "bottom_a001", 0.004f, 0.007f, Sleeve::kNone, b.knee.y + 0.045f, false, false, false, false,
                 Fabric::kDenim, {0.35f, 0.5f, 0.75f}, {0.22f, 0.32f, 0.55f}});
    s.push_back({"shoe", p + "shoe_a000", 0.004f, 0.01f, Sleeve::kNone, b.ankle.y + 0.032f, false, false, false, false,
                 Fabric::kPlain, {0.96f, 0.96f, 0.98f}, {0.96f, 0.5f, 0.6f}, 2000});
    s.push_back({"shoe", p + "shoe_a001", 0.004f, 0.01f, Sleeve::kNone, b.knee.y - 0.02f, false, false, false, true,
                 Fabric::kPlain, {0.55f, 0.32f, 0.22f}, {0.4f, 0.22f, 0.15f}, 2000});
  } else {
    s.push_back({"top", p + "top_a000", 0.004f, 0.012f, Sleeve::kShort, 0, false, false, false, false, Fabric::kPlain,
                 {0.3f, 0.62f, 0.55f}, {0.3f, 0.62f, 0.55f}});
    s.push_back({"top", p + "top_a001", 0.004f, 0.016f, Sleeve::kLong, 0, false, true, false, false, Fabric::kPlain,
                 {0.95f, 0.7f, 0.25f}, {0.95f, 0.7f, 0.25f}});
    s.push_back({"top", p + "top_a002", 0.004f, 0.012f, Sleeve::kShort, 0, false, false, false, false, Fabric::kCheck,
                 {0.85f, 0.3f, 0.28f}, {0.25f, 0.12f, 0.12f}});
    s.push_back({"bottom", p + "bottom_a000", 0.004f, 0.007f, Sleeve::kNone, b.ankle.y + 0.03f, false, false, false, false,
                 Fabric::kDenim, {0.3f, 0.42f, 0.68f}, {0.18f, 0.26f, 0.48f}});
    s.push_back({"bottom", p + "bottom_a001", 0.004f, 0.007f, Sleeve::kNone, b.knee.y + 0.04f, false, false, false, false,
                 Fabric::kPlain, {0.82f, 0.74f, 0.56f}, {0.82f, 0.74f, 0.56f}});
    s.push_back({"shoe", p + "shoe_a000", 0.004f, 0.01f, Sleeve::kNone, b.ankle.y + 0.032f, false, false, false, false,
                 Fabric::kPlain, {0.2f, 0.22f, 0.28f}, {0.95f, 0.95f, 0.95f}, 2000});
    s.push_back({"shoe", p + "shoe_a001", 0.004f, 0.01f, Sleeve::kNone, b.knee.y - 0.02f, false, false, false, true,
                 Fabric::kPlain, {0.45f, 0.3f, 0.2f}, {0.3f, 0.2f, 0.12f}, 2000});
  }
  return s;
}

float Union(float a, float b) { return std::min(a, b); }

// A hood lying down over the shoulders behind the neck.
glm::vec3 HoodCentre(const Proportions& b) { return {0, b.neckBaseY - 0.004f, 0.052f}; }
glm::vec3 HoodRadii() { return {0.1f, 0.05f, 0.05f}; }

// Negative where a top covers the body: the torso from the hips to the neck
// (a scooped neckline), and the sleeves.
float TopRegion(const Proportions& b, const Spec& s, const glm::vec3& p) {
  // The hem ends a little below the hips, over the top of a skirt or trousers.
  // The collar rings the base of the neck and dips in front; it never
  // climbs the neck.
  const float hem = b.hipY - 0.022f, top = b.neckBaseY + 0.05f;
  float torso = SdRoundBox(p, glm::vec3(0, (hem + top) * 0.5f, 0.0f),
                           glm::vec3(b.shoulder.x + 0.02f, (top - hem) * 0.5f, 0.15f), 0.01f);
  // Sleeves start at the shoulders and would reach up the neck: the neck
  // opening is cut from all of it, then the hood laid behind.
  const auto finish = [&](float region) {
    region = SmoothMax(region, -NeckOpening(b, p), 0.01f);
    if (s.hood) region = std::min(region, SdEllipsoid(p, HoodCentre(b), HoodRadii() + glm::vec3(0.01f)));
    return region;
  };
  if (s.sleeve == Sleeve::kNone) return finish(torso);
  const glm::vec3 q(std::abs(p.x), p.y, p.z);
  const glm::vec3 dir = glm::normalize(b.elbow - b.shoulder);
  const glm::vec3 end = s.sleeve == Sleeve::kShort ? b.shoulder + 0.55f * (b.elbow - b.shoulder) : b.wrist - 0.012f * glm::normalize(b.wrist - b.elbow);
  glm::vec3 mid = s.sleeve == Sleeve::kShort ? end : b.elbow;
  float sleeve = SdCapsule(q, b.shoulder - dir * 0.03f, mid, 0.07f);
  if (s.sleeve == Sleeve::kLong) sleeve = Union(sleeve, SdCapsule(q, b.elbow, end, 0.05f));
  // A flat cut across the arm at the sleeve's end.
  const glm::vec3 endDir = s.sleeve == Sleeve::kShort ? dir : glm::normalize(b.wrist - b.elbow);
  sleeve = std::max(sleeve, glm::dot(q - end, endDir));
  return finish(Union(torso, sleeve));
}

float BottomRegion(const Proportions& b, const Spec& s, const glm::vec3& p) {
  const float top = b.waistY + 0.012f;
  return SdRoundBox(p, glm::vec3(0, (top + s.hem) * 0.5f, 0), glm::vec3(b.hipHalf.x + 0.04f, (top - s.hem) * 0.5f, 0.15f),
                    0.004f);
}

float ShoeRegion(const Proportions& b, const Spec& s, const glm::vec3& p) {
  const glm::vec3 q(std::abs(p.x), p.y, p.z);
  return SdRoundBox(q, glm::vec3(b.footCentre.x, (s.hem - 0.05f) * 0.5f, b.footCentre.z),
                    glm::vec3(0.07f, (s.hem + 0.05f) * 0.5f, 0.12f), 0.004f);
}

Field GarmentField(const Proportions& b, const Spec& s) {
  const Field body = BodyField(b);
  return [=](const glm::vec3& p) {
    const float skin = body(p);
    float solid = skin - s.outer;
    if (s.skirt) {
      // A bell from the waist, oval across.
      const glm::vec3 q(p.x, p.y, p.z * 1.3f);
      solid = SmoothMin(solid, SdRoundCone(q, glm::vec3(0, b.hipY - 0.035f, 0.0f), glm::vec3(0, s.hem + 0.012f, 0.0f),
                                           b.hipHalf.x * 0.9f, 0.15f), 0.03f);
    }
    if (s.puff)
      for (float side : {1.0f, -1.0f})
        solid = SmoothMin(solid, SdEllipsoid(p, glm::vec3(side * (b.shoulder.x + 0.012f), b.shoulder.y - 0.012f, 0.004f),
                                             {0.045f, 0.04f, 0.045f}), 0.02f);
    if (s.hood) solid = SmoothMin(solid, SdEllipsoid(p, HoodCentre(b), HoodRadii()), 0.03f);
    if (s.kind == "shoe") {
      for (float side : {1.0f, -1.0f}) {
        const glm::vec3 c(side * b.footCentre.x, 0.012f, b.footCentre.z - 0.006f);
        solid = SmoothMin(solid, SdRoundBox(p, c, {b.footRadii.x + 0.01f, 0.013f, b.footRadii.z + 0.012f}, 0.012f), 0.02f);
      }
      solid = SmoothMax(solid, -p.y, 0.004f);
    }
    float shell = SmoothMax(solid, -(skin + s.inner), 0.002f);
    float region = s.kind == "top" ? TopRegion(b, s, p) : s.kind == "bottom" ? BottomRegion(b, s, p) : ShoeRegion(b, s, p);
    if (s.skirt) region = std::max(region, (s.hem + 0.0f) - p.y);
    return SmoothMax(shell, region, 0.005f);
  };
}

Influences SkirtInfluences(const Skeleton& skeleton, const Proportions& b, const glm::vec3& p) {
  const float onHips = SmoothStep(b.hipJoint.y - 0.03f, b.hipY + 0.02f, p.y);
  Influences in;
  if (onHips < 1) {
    std::vector<int> chain;
    for (std::size_t i = 0; i < skeleton.bones.size(); ++i)
      if (skeleton.bones[i].name.rfind("Skirt_", 0) == 0) chain.push_back(static_cast<int>(i));
    in = CapsuleInfluences(p, skeleton, chain, 0.02f);
    float sum = 0;
    for (auto& i : in) sum += i.second;
    for (auto& i : in) i.second *= (1 - onHips) / std::max(sum, 1e-6f);
  }
  for (auto& i : BodyInfluences(skeleton, p)) in.emplace_back(i.first, i.second * onHips);
  return in;
}

Item Build(const Spec& s, Sex sex, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  MeshingOptions o;
  o.min = {-0.34f, -0.005f, -0.16f};
  o.max = {0.34f, b.neckTopY, 0.16f};
  if (s.kind == "shoe") o.max.y = s.hem + 0.02f;
  if (s.kind == "bottom") o.max.y = b.waistY + 0.04f;
  if (s.kind == "top") o.min.y = b.hipY - 0.05f;
  o.cell = kCell;
  o.triangleBudget = s.budget;
  TriMesh mesh = MeshField(GarmentField(b, s), o);
  const int hips = skeleton.Find("Hips");
  const std::vector<int> chartBones = s.skirt ? std::vector<int>{hips} : BodyBones(skeleton);
  // A pattern turns where one chart meets the next (round the armholes, the
  // elbows, the knees); plain cloth hides it and keeps its triangles.
  if (s.fabric == Fabric::kStripes || s.fabric == Fabric::kCheck || s.fabric == Fabric::kFloral)
    CutAlongSeams(mesh, BoneCylinderSeams(skeleton, chartBones));
  AssignUvs(mesh, BoneCylinderCharts(skeleton, chartBones, kFabricTile));
  if (s.skirt)
    Skin(mesh, [&](const glm::vec3& p) { return SkirtInfluences(skeleton, b, p); }, skeleton.Find("Hips"));
  else
    Skin(mesh, [&](const glm::vec3& p) { return BodyInfluences(skeleton, p); }, skeleton.Find("Hips"));

  Item item;
  item.name = s.name;
  item.sex = sex;
  item.kind = s.kind;
  item.images.push_back(PaintFabric(s.name + "_fabric", s.fabric, s.base, s.accent));
  Material m;
  m.name = s.name;
  m.shader = "Velnari/Body";
  m.colors = {{"_Color", glm::vec4(1)}, {"_SkinColor", glm::vec4(1)}};
  m.floats = {{"_Outline", kOutline}};
  m.textures = {{"_MainTex", item.images.back().name}};
  item.materials.push_back(m);
  if (s.kind == "shoe") {
    // The soles get the accent colour.
    Material sole = m;
    sole.name = s.name + "_sole";
    sole.textures.clear();
    sole.colors["_Color"] = glm::vec4(s.accent, 1);
    item.materials.push_back(sole);
    auto parts = SplitTriangles(mesh, [](const glm::vec3& c) { return c.y < kSoleTop ? 1 : 0; }, 2);
    item.nodes.push_back({s.name, {{std::move(parts[0]), 0}, {std::move(parts[1]), 1}}, true});
  } else {
    item.nodes.push_back({s.name, {{std::move(mesh), 0}}, true});
  }
  // The body blend-shape weights this garment sets (see the updater table).
  const bool top = s.kind == "top", bottom = s.kind == "bottom";
  item.values = {{"bsValue1", top ? 100.0f : 0.0f}, {"bsValue2", bottom ? 100.0f : 0.0f}, {"bsValue3", 0.0f}};
  return item;
}

}  // namespace

int GarmentCount(Sex sex) { return static_cast<int>(SpecsOf(sex).size()); }

Item BuildGarment(Sex sex, int index, const Skeleton& skeleton) { return Build(SpecsOf(sex).at(index), sex, skeleton); }

std::string GarmentName(Sex sex, int index) { return SpecsOf(sex).at(index).name; }

bool GarmentCovers(Sex sex, int index, const glm::vec3& p, float margin) {
  const Spec s = SpecsOf(sex).at(index);
  const Proportions& b = BodyOf(sex);
  const float region = s.kind == "top" ? TopRegion(b, s, p) : s.kind == "bottom" ? BottomRegion(b, s, p) : ShoeRegion(b, s, p);
  return region < -margin;
}

}  // namespace kit
