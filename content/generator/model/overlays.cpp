#include "model/overlays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/body.h"
#include "paint/textures.h"

namespace kit {
namespace {

constexpr float kOverlayLift = 0.0008f;  // off the skin, under any garment

TriMesh Cut(const TriMesh& skin, const std::function<bool(const glm::vec3&)>& inside) {
  TriMesh out = skin;
  out.morphs.clear();
  out.indices.clear();
  // A triangle belongs by its centre: the body's triangles are large on
  // the limbs, and asking all three corners leaves holes along the edge.
  for (std::size_t t = 0; t + 2 < skin.indices.size(); t += 3) {
    glm::vec3 centre(0);
    for (int k = 0; k < 3; ++k) centre += skin.positions[skin.indices[t + k]] / 3.0f;
    if (inside(centre)) out.indices.insert(out.indices.end(), skin.indices.begin() + t, skin.indices.begin() + t + 3);
  }
  CompactVertices(out);
  for (std::size_t v = 0; v < out.positions.size(); ++v) out.positions[v] += kOverlayLift * out.normals[v];
  return out;
}

// A vertex on the edge a-b where it crosses the height y: attributes
// interpolated, bones and weights of a (the end that is kept).
std::uint32_t EdgeVertex(TriMesh& mesh, std::uint32_t a, std::uint32_t b, float y) {
  const float t = (y - mesh.positions[a].y) / (mesh.positions[b].y - mesh.positions[a].y);
  const auto n = static_cast<std::uint32_t>(mesh.positions.size());
  mesh.positions.push_back(glm::mix(mesh.positions[a], mesh.positions[b], t));
  if (!mesh.normals.empty()) mesh.normals.push_back(glm::normalize(glm::mix(mesh.normals[a], mesh.normals[b], t)));
  if (!mesh.uvs.empty()) mesh.uvs.push_back(glm::mix(mesh.uvs[a], mesh.uvs[b], t));
  if (!mesh.uvs2.empty()) mesh.uvs2.push_back(glm::mix(mesh.uvs2[a], mesh.uvs2[b], t));
  if (!mesh.joints.empty()) mesh.joints.push_back(mesh.joints[a]);
  if (!mesh.weights.empty()) mesh.weights.push_back(mesh.weights[a]);
  if (!mesh.outline.empty()) mesh.outline.push_back(glm::mix(mesh.outline[a], mesh.outline[b], t));
  return n;
}

// The skin below the height y, the triangles across it cut along it, so the
// overlay ends in a clean line round the leg.
TriMesh CutBelow(const TriMesh& skin, float y) {
  TriMesh out = skin;
  out.morphs.clear();
  out.indices.clear();
  for (std::size_t t = 0; t + 2 < skin.indices.size(); t += 3) {
    std::vector<std::uint32_t> polygon;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = skin.indices[t + k], b = skin.indices[t + (k + 1) % 3];
      const bool aIn = skin.positions[a].y < y, bIn = skin.positions[b].y < y;
      if (aIn) polygon.push_back(a);
      if (aIn != bIn) polygon.push_back(aIn ? EdgeVertex(out, a, b, y) : EdgeVertex(out, b, a, y));
    }
    for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
      out.indices.insert(out.indices.end(), {polygon[0], polygon[k], polygon[k + 1]});
  }
  CompactVertices(out);
  for (std::size_t v = 0; v < out.positions.size(); ++v) out.positions[v] += kOverlayLift * out.normals[v];
  return out;
}

float AlongSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float& distance) {
  const glm::vec3 ab = b - a;
  const float t = glm::dot(p - a, ab) / glm::dot(ab, ab);
  distance = glm::length(p - (a + glm::clamp(t, 0.0f, 1.0f) * ab));
  return t;
}

// The body-tattoo overlay takes one clamped picture, not the body's tiles:
// its square, kTattooSpan a side, lies on the front of the forearm halfway
// down, its top towards the elbow, and the rest of the overlay samples the
// picture's clear border.
constexpr float kTattooSpan = 0.05f;
constexpr float kQuarterTurn = static_cast<float>(M_PI) / 2;
constexpr float kOffPicture = 2.0f;

void TattooUvs(TriMesh& mesh, const Proportions& b) {
  const glm::vec3 axis = glm::normalize(b.wrist - b.elbow);
  const glm::vec3 front = glm::normalize(glm::vec3(0, 0, -1) - axis * glm::dot(glm::vec3(0, 0, -1), axis));
  const glm::vec3 side = glm::cross(axis, front);
  const float length = glm::length(b.wrist - b.elbow);
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    float d = 0;
    const float t = AlongSegment(mesh.positions[v], b.elbow, b.wrist, d);
    const glm::vec3 q = mesh.positions[v] - b.elbow;
    const float angle = std::atan2(glm::dot(q, side), glm::dot(q, front));
    // The back half lies off the picture as a whole, so no triangle across
    // the seam there sweeps through it.
    const bool back = std::abs(angle) >= kQuarterTurn;
    const float around = std::clamp(angle, -kQuarterTurn, kQuarterTurn);
    mesh.uvs[v] = {0.5f + around * b.foreArmRadius / kTattooSpan,
                   back ? kOffPicture : 0.5f - (t - 0.5f) * length / kTattooSpan};
  }
}

}  // namespace

Item BuildBodyOverlays(Sex sex, const Item& body) {
  const Proportions& b = BodyOf(sex);
  const TriMesh& skin = body.nodes.at(0).primitives.at(0).mesh;
  Item item;
  item.name = SexPrefix(sex) + "body_overlays";
  item.sex = sex;
  item.kind = "overlay";
  item.images.push_back(BlankImage("clear"));
  Material m;
  m.name = "overlay";
  m.shader = "Unlit/Transparent";
  m.colors = {{"_Color", glm::vec4(1)}};
  m.floats = {{"_Outline", 0.0f}};
  m.textures = {{"_MainTex", "clear"}};
  m.blended = true;
  item.materials.push_back(m);
  const float kneeY = b.knee.y;
  item.nodes.push_back({"Socks", {{CutBelow(skin, kneeY), 0}}, true});
  TriMesh tattoo = Cut(skin, [&](const glm::vec3& p) {
    float d = 0;
    const float t = AlongSegment(p, b.elbow, b.wrist, d);
    return p.x > 0 && t > 0.2f && t < 0.8f && d < 2.0f * b.foreArmRadius;
  });
  TattooUvs(tattoo, b);
  item.nodes.push_back({"BodyTattoo", {{std::move(tattoo), 0}}, true});
  return item;
}

}  // namespace kit
