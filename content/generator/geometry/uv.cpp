#include "geometry/uv.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace kit {

float TurnsAround(const glm::vec3& p, const glm::vec3& centre) {
  const float a = std::atan2(p.x - centre.x, -(p.z - centre.z));  // 0 at the front
  float t = a / (2.0f * static_cast<float>(M_PI)) + 0.5f;           // 0.5 at the front
  return t - std::floor(t);
}

void AssignUvs(TriMesh& mesh, const UvCharts& charts) {
  if (!mesh.morphs.empty()) throw std::logic_error("AssignUvs: add blend shapes after the uvs");
  const std::size_t vertexCount = mesh.positions.size();
  std::map<std::pair<std::uint32_t, std::pair<int, int>>, std::uint32_t> copies;  // (vertex, chart, wrap) -> copy
  TriMesh out;
  out.positions.reserve(vertexCount);
  auto copyOf = [&](std::uint32_t v, int chart, int wrap, glm::vec2 uv) {
    auto key = std::make_pair(v, std::make_pair(chart, wrap));
    auto it = copies.find(key);
    if (it != copies.end()) return it->second;
    const auto index = static_cast<std::uint32_t>(out.positions.size());
    out.positions.push_back(mesh.positions[v]);
    if (!mesh.normals.empty()) out.normals.push_back(mesh.normals[v]);
    if (!mesh.joints.empty()) out.joints.push_back(mesh.joints[v]);
    if (!mesh.weights.empty()) out.weights.push_back(mesh.weights[v]);
    out.uvs.push_back(uv + glm::vec2(static_cast<float>(wrap) * charts.uPeriod(chart), 0));
    copies.emplace(key, index);
    return index;
  };
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t* tri = &mesh.indices[t];
    const glm::vec3 a = mesh.positions[tri[0]], b = mesh.positions[tri[1]], c = mesh.positions[tri[2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    const int chart = charts.chartOf((a + b + c) / 3.0f, glm::length(n) > 0 ? glm::normalize(n) : n);
    glm::vec2 uv[3];
    for (int k = 0; k < 3; ++k) uv[k] = charts.project(chart, mesh.positions[tri[k]]);
    int wrap[3] = {0, 0, 0};
    const float period = charts.uPeriod(chart);
    if (period > 0) {
      const float lo = std::min(uv[0].x, std::min(uv[1].x, uv[2].x));
      const float hi = std::max(uv[0].x, std::max(uv[1].x, uv[2].x));
      if (hi - lo > 0.5f * period)
        for (int k = 0; k < 3; ++k) wrap[k] = uv[k].x < 0.5f * period ? 1 : 0;
    }
    for (int k = 0; k < 3; ++k) out.indices.push_back(copyOf(tri[k], chart, wrap[k], uv[k]));
  }
  mesh.positions = std::move(out.positions);
  mesh.normals = std::move(out.normals);
  mesh.joints = std::move(out.joints);
  mesh.weights = std::move(out.weights);
  mesh.uvs = std::move(out.uvs);
  mesh.indices = std::move(out.indices);
}

}  // namespace kit

#include "rig/skeleton.h"
#include "geometry/field.h"

namespace kit {

glm::vec2 CylinderUv(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float radius, float tile) {
  glm::vec3 axis = b - a;
  const float len = glm::length(axis);
  axis = len > 1e-9f ? axis / len : glm::vec3(0, 1, 0);
  // The reference direction is the avatar's front, kept off the axis.
  glm::vec3 front(0, 0, -1);
  if (std::abs(glm::dot(front, axis)) > 0.9f) front = glm::vec3(0, 1, 0);
  const glm::vec3 r = glm::normalize(front - axis * glm::dot(front, axis));
  const glm::vec3 s = glm::cross(axis, r);
  const glm::vec3 q = p - a;
  float turns = std::atan2(glm::dot(q, s), glm::dot(q, r)) / (2.0f * static_cast<float>(M_PI)) + 0.5f;
  turns -= std::floor(turns);
  const float around = std::max(1.0f, std::round(2.0f * static_cast<float>(M_PI) * radius / tile));
  return {turns * around, glm::dot(p, axis) / tile};
}

UvCharts BoneCylinderCharts(const Skeleton& skeleton, const std::vector<int>& bones, float tile) {
  UvCharts charts;
  charts.chartOf = [&skeleton, bones](const glm::vec3& c, const glm::vec3&) {
    int best = bones.front();
    float nearest = 1e9f;
    for (int b : bones) {
      const Bone& bone = skeleton.bones[b];
      const float d = SdCapsule(c, bone.head, bone.tail, bone.radius);
      if (d < nearest) nearest = d, best = b;
    }
    return best;
  };
  // The trunk's bones stand on one vertical line; with one radius their
  // charts count the same tiles around, so a pattern runs on across the
  // seams between hips, waist and chest.
  std::vector<float> radius(skeleton.bones.size());
  const float trunk = skeleton.bones[static_cast<std::size_t>(skeleton.Find("Chest"))].radius;
  for (std::size_t i = 0; i < radius.size(); ++i) {
    const std::string& name = skeleton.bones[i].name;
    const bool onTrunk = name == "Hips" || name == "Spine" || name == "Chest" || name == "Neck" || name == "Head";
    radius[i] = (onTrunk ? trunk : skeleton.bones[i].radius) + 0.01f;
  }
  charts.project = [&skeleton, tile, radius](int chart, const glm::vec3& p) {
    const Bone& bone = skeleton.bones[chart];
    return CylinderUv(p, bone.head, bone.tail, radius[static_cast<std::size_t>(chart)], tile);
  };
  charts.uPeriod = [tile, radius](int chart) {
    return std::max(1.0f, std::round(2.0f * static_cast<float>(M_PI) * radius[static_cast<std::size_t>(chart)] / tile));
  };
  return charts;
}

}  // namespace kit
