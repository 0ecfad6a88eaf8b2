/*
 * Makes brows, glasses, earrings and hats as meshes fixed to the Head bone, and mouths, beards,
 * socks, tattoos and the like as bare textures. Frames, hoops and hats are written as distance
 * fields, negative inside, which MeshField turns into triangles, while brows and lenses are laid
 * out directly as surface patches. Brows, hats and the depth of glasses are worked out against
 * both head variants at once, so one item fits either. A finished mesh goes into a single node
 * that refers to the item's materials by index.
 */
#include "model/accessories.h"

#include <cmath>
#include <functional>

#include "geometry/field.h"
#include "geometry/patch.h"
#include "geometry/surface_nets.h"
#include "geometry/uv.h"
#include "model/body.h"
#include "model/face_shapes.h"
#include "model/head.h"
#include "paint/textures.h"
#include "rig/skin_weights.h"

namespace kit {
namespace {

constexpr float kBrowLift = 0.0025f;

std::string Prefixed(bool faceTracked, const std::string& name) { return (faceTracked ? "bs_" : "") + name; }

Item Start(Sex sex, const std::string& kind, const std::string& name) {
  Item item;
  item.name = name;
  item.sex = sex;
  item.kind = kind;
  return item;
}

// The smaller distance wins, so a point counts as outside only when it is outside both head
// variants. Both fields are captured by value, so the result outlives this call.
Field HeadUnion(const Proportions& b) {
  const Field a = HeadField(b, 0), c = HeadField(b, 1);
  return [a, c](const glm::vec3& p) { return std::min(a(p), c(p)); };
}

void FaceOut(TriMesh& mesh, const Field& head) {
  FaceOutward(mesh, [&head](const glm::vec3& p) { return Gradient(head, p); });
}

// The nearest point of either head's face under the rims of a pair of
// glasses centred on the eyes, so that no rim sinks into a cheek or the
// bridge of the nose.
float FaceFrontUnder(const std::function<float(glm::vec2)>& outline, glm::vec3 e, float wire, const Proportions& b) {
  const Field head = HeadUnion(b);
  // Front is -z, so the minimum taken below can only move this forward, never behind the eye
  // centre.
  float front = e.z;
  constexpr int kSamples = 72;
  for (float side : {1.0f, -1.0f})
    for (int k = 0; k < kSamples; ++k) {
      const float a = 2 * static_cast<float>(M_PI) * static_cast<float>(k) / kSamples;
      const glm::vec2 dir(std::cos(a), std::sin(a));
      // Walks outwards in half-millimetre steps until the outline is no longer negative, about
      // 0.056 for the round lens; 0.1 ends the walk if that never happens.
      float r = 0;
      while (r < 0.1f && outline(dir * r) < 0) r += 0.0005f;
      const glm::vec2 q = dir * (r + wire);
      glm::vec3 p(side * e.x + q.x, e.y + q.y, e.z - 0.2f);  // well in front of the face
      while (p.z < e.z + 0.1f && head(p) > 0) p.z += 0.0005f;
      // A ray that passes the head without touching it says nothing about the face and is left
      // out.
      if (head(p) <= 0) front = std::min(front, p.z);
    }
  return front;
}

}  // namespace

Item BuildEyebrow(Sex sex, const std::string& name, int style, bool faceTracked, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  const Field head = HeadUnion(b);
  const float e = b.eyeCentre.y;
  TriMesh brows;
  for (float side : {1.0f, -1.0f}) {
    // From the inner end (u = 0) outwards, rising a little to the outside.
    const float lift = style == 0 ? 0.0f : 0.004f;
    TriMesh m = HeadDecal(head, b, side * 0.11f, side * 0.8f, e + 0.05f + lift, e + 0.075f + lift, kBrowLift, 12);
    // The angles change sign with the side, so the two brows run opposite ways across the head;
    // the facing is settled from the head's gradient instead.
    FaceOut(m, head);
    brows.Append(m);
  }
  SkinRigid(brows, skeleton.Find("Head"));
  if (faceTracked) AddFaceShapes(brows, b);
  Item item = Start(sex, "eyebrow", Prefixed(faceTracked, name));
  item.images.push_back(PaintBrow(name, style));
  Material m;
  m.name = item.name;
  m.shader = "Unlit/Transparent";
  const glm::vec4 brown(0.392f, 0.271f, 0.188f, 1);
  m.colors = {{"_Color", brown}, {"_EndColor", brown}};
  m.floats = {{"_Outline", 0.0f}};
  // The texture goes by the plain name while material, item and node carry the prefixed one, so a
  // brow and its face-tracked twin refer to the same texture.
  m.textures = {{"_MainTex", name}};
  m.blended = true;
  item.materials.push_back(m);
  item.nodes.push_back({item.name, {{std::move(brows), 0}}, true});
  return item;
}

Item BuildGlasses(Sex sex, const std::string& name, int style, bool faceTracked, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  const glm::vec3 e = b.eyeCentre;
  const float rx = style == 0 ? 0.056f : 0.064f, ry = style == 0 ? 0.056f : 0.046f;
  const float wire = style == 0 ? 0.0035f : 0.005f;
  auto outline = [=](glm::vec2 q) {  // the lens outline in its plane, negative inside
    if (style == 0) return glm::length(q) - rx;
    // A rectangle with corners of radius 0.02: it is shrunk by that much and the distance grows it
    // back. At q = (0.064, 0), d is (0.02, -0.026), the length is 0.02 and the result 0, right on
    // the edge.
    const glm::vec2 d = glm::abs(q) - glm::vec2(rx, ry) + glm::vec2(0.02f);
    return glm::length(glm::max(d, glm::vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - 0.02f;
  };
  // Smaller z is further forward, so min takes the stronger demand: 0.018 in front of the eyeball,
  // or 0.006 in front of the foremost point of the face under the rims.
  const float z = std::min(e.z - b.eyeRadius - 0.018f, FaceFrontUnder(outline, e, wire, b) - 0.006f);
  const Field frame = [=](const glm::vec3& p) {
    float d = 1e9f;
    for (float side : {1.0f, -1.0f}) {
      const glm::vec2 q(p.x - side * e.x, p.y - e.y);
      // Distance from the outline and distance from the lens plane act as the two legs of a right
      // angle, which gives a round wire of radius `wire`.
      d = std::min(d, glm::length(glm::vec2(outline(q), p.z - z)) - wire);
      const glm::vec3 hinge(side * (e.x + rx + 0.002f), e.y + 0.01f, z + 0.004f);
      d = SmoothMin(d, SdCapsule(p, hinge, glm::vec3(side * (b.headRadii.x + 0.012f), e.y + 0.02f, b.headCentre.z + 0.01f), wire * 0.9f), 0.006f);
    }
    const glm::vec3 inner(e.x - rx - 0.001f, e.y + 0.012f, z);
    d = SmoothMin(d, SdCapsule(p, {-inner.x, inner.y, inner.z}, inner + glm::vec3(0, 0, 0), wire * 0.9f), 0.006f);
    return d;
  };
  MeshingOptions o;
  o.min = {-0.24f, e.y - 0.08f, z - 0.02f};
  o.max = {0.24f, e.y + 0.08f, b.headCentre.z + 0.04f};
  o.cell = 0.0012f;
  o.triangleBudget = 1500;
  TriMesh mesh = MeshField(frame, o);
  mesh.uvs.assign(mesh.positions.size(), glm::vec2(0.5f));
  TriMesh lenses;
  for (float side : {1.0f, -1.0f}) {
    // u runs around the lens, v from its centre to the rim. The walk stops half a wire short of
    // the outline, for the round lens at about 0.0545, while the wire reaches in to 0.0525, so the
    // lens edge is hidden inside the frame.
    TriMesh lens = MakePatch([=](float u, float v) {
      const float a = 2 * static_cast<float>(M_PI) * u * side;
      const glm::vec2 dir(std::cos(a), std::sin(a));
      // March out to the outline along this direction.
      float r = 0;
      while (r < 0.1f && outline(dir * r) < -wire * 0.5f) r += 0.0005f;
      return glm::vec3(side * e.x + dir.x * r * v, e.y + dir.y * r * v, z - 0.0005f * (1 - v));
    }, 32, 3);
    for (auto& n : lens.normals) n = glm::vec3(0, 0, -1);
    // The angle runs backwards for side -1, which winds the two lenses in opposite directions, so
    // both are turned to face forward here.
    FaceOutward(lens, [](const glm::vec3&) { return glm::vec3(0, 0, -1); });
    lenses.Append(lens);
  }
  const int headBone = skeleton.Find("Head");
  SkinRigid(mesh, headBone);
  SkinRigid(lenses, headBone);
  Item item = Start(sex, "glass", Prefixed(faceTracked, name));
  Material f;
  f.name = "frame";
  f.shader = "Velnari/Body";
  f.colors = {{"_Color", glm::vec4(0.1f, 0.1f, 0.12f, 1)}, {"_SkinColor", glm::vec4(1)}};
  f.floats = {{"_Outline", kOutline * 0.5f}};
  Material l;
  l.name = "lens";
  l.shader = "Velnari/Lens";
  l.colors = {{"_LensColor", glm::vec4(0.85f, 0.93f, 1.0f, 0.22f)}};
  l.floats = {{"_Outline", 0.0f}};
  l.blended = true;
  // The order counts: the node below gives the frame index 0 and the lenses index 1.
  item.materials = {f, l};
  item.nodes.push_back({item.name, {{std::move(mesh), 0}, {std::move(lenses), 1}}, true});
  return item;
}

Item BuildEarrings(Sex sex, const std::string& name, bool faceTracked, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  const float x = b.headRadii.x - 0.002f, y = b.eyeCentre.y - 0.045f, z = b.headCentre.z + 0.012f;
  const Field hoops = [=](const glm::vec3& p) {
    float d = 1e9f;
    for (float side : {1.0f, -1.0f}) {
      const glm::vec3 c(side * x, y - 0.014f, z);
      const glm::vec3 q = p - c;
      // A ring standing in the y-z plane: the inner length less 0.014 is the distance from the
      // circle within the plane, q.x the distance out of it. On the circle itself the result is
      // -0.0028, the wire's radius.
      d = std::min(d, glm::length(glm::vec2(glm::length(glm::vec2(q.y, q.z)) - 0.014f, q.x)) - 0.0028f);
      d = SmoothMin(d, SdSphere(p, c + glm::vec3(0, 0.014f, 0), 0.005f), 0.003f);
    }
    return d;
  };
  MeshingOptions o;
  o.min = {-x - 0.03f, y - 0.05f, z - 0.03f};
  o.max = {x + 0.03f, y + 0.02f, z + 0.03f};
  o.cell = 0.0008f;
  o.triangleBudget = 800;
  TriMesh mesh = MeshField(hoops, o);
  mesh.uvs.assign(mesh.positions.size(), glm::vec2(0.5f));
  SkinRigid(mesh, skeleton.Find("Head"));
  Item item = Start(sex, "earrings", Prefixed(faceTracked, name));
  Material m;
  m.name = item.name;
  m.shader = "Velnari/Body";
  m.colors = {{"_Color", glm::vec4(1.0f, 0.8f, 0.32f, 1)}, {"_SkinColor", glm::vec4(1)}};
  m.floats = {{"_Outline", kOutline * 0.5f}};
  item.materials.push_back(m);
  item.nodes.push_back({item.name, {{std::move(mesh), 0}}, true});
  return item;
}

Item BuildHeadWear(Sex sex, const std::string& name, bool faceTracked, const Skeleton& skeleton) {
  const Proportions& b = BodyOf(sex);
  const Field head = HeadUnion(b);
  const glm::vec3 c = b.headCentre;
  const float rim = b.eyeCentre.y + 0.125f;
  const bool beanie = sex == Sex::kFemale;
  const Field hat = [=](const glm::vec3& p) {
    const float h = head(p);
    // Keeps what lies within 0.036 of the head and above the rim. The rim tilts with depth: 0.2
    // behind the head centre it is 0.02 lower, 0.2 in front of it 0.02 higher.
    float d = SmoothMax(h - 0.036f, rim - p.y - 0.02f * (p.z - c.z) / 0.2f, 0.01f);
    if (beanie) {
      const float band = std::abs(p.y - rim - 0.012f) - 0.014f;
      d = SmoothMin(d, SmoothMax(h - 0.044f, band, 0.01f), 0.01f);
      d = SmoothMin(d, SdSphere(p, c + glm::vec3(0, b.headRadii.y + 0.065f, 0.0f), 0.038f), 0.02f);
    } else {
      // The peak leans down a little towards its front edge.
      const glm::vec3 q(p.x, p.y + 0.25f * (c.z - b.headRadii.z - p.z), p.z);
      const float visor = SdEllipsoid(q, glm::vec3(0, rim + 0.01f, c.z - b.headRadii.z - 0.03f), {0.13f, 0.011f, 0.1f});
      // Cuts off the part of the peak closer than 0.03 to the head; the crown reaches out to
      // 0.036, so the two still overlap and join.
      d = SmoothMin(d, SmoothMax(visor, -(h - 0.03f), 0.005f), 0.01f);
      d = SmoothMin(d, SdSphere(p, c + glm::vec3(0, b.headRadii.y + 0.036f, 0), 0.012f), 0.01f);
    }
    // Hollowing comes last, so nothing added above can fill the room for head and hair. The wall
    // left runs from 0.026 to 0.036, about four and a half cells.
    return SmoothMax(d, -(h - 0.026f), 0.004f);
  };
  MeshingOptions o;
  o.min = c - glm::vec3(0.27f, 0.12f, 0.32f);
  o.max = c + glm::vec3(0.27f, 0.34f, 0.27f);
  o.cell = 0.0022f;
  o.triangleBudget = 2500;
  TriMesh mesh = MeshField(hat, o);
  UvCharts charts;
  charts.chartOf = [](const glm::vec3&, const glm::vec3&) { return 0; };
  charts.project = [c](int, const glm::vec3& p) {
    return CylinderUv(p, c - glm::vec3(0, 0.3f, 0), c + glm::vec3(0, 0.3f, 0), 0.2f, 0.05f);
  };
  // Must use the same radius and tile as the projection above: 2 pi * 0.2 / 0.05 is 25.1, rounded
  // to 25 whole tiles.
  charts.uPeriod = [](int) { return std::max(1.0f, std::round(2.0f * static_cast<float>(M_PI) * 0.2f / 0.05f)); };
  // Copies vertices along the seam, so it comes before skinning, which then covers the copies too.
  AssignUvs(mesh, charts);
  SkinRigid(mesh, skeleton.Find("Head"));
  Item item = Start(sex, "headWear", Prefixed(faceTracked, name));
  item.images.push_back(PaintFabric(name + "_fabric", beanie ? Fabric::kKnit : Fabric::kPlain,
                                    beanie ? glm::vec3(0.95f, 0.55f, 0.6f) : glm::vec3(0.25f, 0.4f, 0.75f),
                                    beanie ? glm::vec3(0.85f, 0.4f, 0.48f) : glm::vec3(0.25f, 0.4f, 0.75f)));
  Material m;
  m.name = item.name;
  m.shader = "Velnari/Body";
  m.colors = {{"_Color", glm::vec4(1)}, {"_SkinColor", glm::vec4(1)}};
  m.floats = {{"_Outline", kOutline}};
  m.textures = {{"_MainTex", item.images.back().name}};
  item.materials.push_back(m);
  item.nodes.push_back({item.name, {{std::move(mesh), 0}}, true});
  return item;
}

// `style` is passed on for mouths and beards, becomes a yes or no for socks and tattoos, and is
// ignored for the rest. A kind not named here turns into freckles without an error. The item gets
// an image but no mesh or material.
Item BuildTextureItem(Sex sex, const std::string& kind, const std::string& name, int style) {
  Item item = Start(sex, kind, name);
  if (kind == "mouth") item.images.push_back(PaintMouth(name, style));
  else if (kind == "beard") item.images.push_back(PaintBeard(name, style));
  else if (kind == "blusher") item.images.push_back(PaintBlush(name));
  else if (kind == "socks") item.images.push_back(PaintSocks(name, style == 0));
  else if (kind == "bodyTattoo") item.images.push_back(PaintBodyTattoo(name, style == 1));
  else item.images.push_back(PaintFreckles(name));
  return item;
}

}  // namespace kit
