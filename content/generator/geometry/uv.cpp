#include "geometry/uv.h"

#include <algorithm>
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

namespace {

// The bones on the body's vertical centre line.
bool OnTrunk(const std::string& bone) {
  return bone == "Hips" || bone == "Spine" || bone == "Chest" || bone == "Neck" || bone == "Head";
}

// The collar bones, whose stretch of cloth (the tops of the shoulders) takes
// the trunk's pattern: a shirt's seam runs round the armhole, not the neck.
bool OnShoulder(const std::string& bone) { return bone == "LeftShoulder" || bone == "RightShoulder"; }

}  // namespace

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
  const int chest = skeleton.Find("Chest");
  charts.chartOf = [&skeleton, bones, chest](const glm::vec3& c, const glm::vec3&) {
    int best = bones.front();
    float nearest = 1e9f;
    for (int b : bones) {
      const Bone& bone = skeleton.bones[b];
      const float d = SdCapsule(c, bone.head, bone.tail, bone.radius);
      if (d < nearest) nearest = d, best = b;
    }
    return OnShoulder(skeleton.bones[static_cast<std::size_t>(best)].name) ? chest : best;
  };
  // The trunk's bones stand on one vertical line; with one radius their
  // charts count the same tiles around, so a pattern runs on across the
  // seams between hips, waist and chest.
  std::vector<float> radius(skeleton.bones.size());
  const float trunk = skeleton.bones[static_cast<std::size_t>(chest)].radius;
  for (std::size_t i = 0; i < radius.size(); ++i) {
    radius[i] = (OnTrunk(skeleton.bones[i].name) ? trunk : skeleton.bones[i].radius) + 0.01f;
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

ChartSeams BoneCylinderSeams(const Skeleton& skeleton, const std::vector<int>& bones) {
  // The trunk's charts meet without a change of pattern, and the shoulders
  // take the chest's (see BoneCylinderCharts), so for the seams they are one
  // chart: the first of those bones stands for all of them.
  std::map<int, std::vector<int>> members;
  int trunk = -1;
  for (int b : bones) {
    const std::string& name = skeleton.bones[static_cast<std::size_t>(b)].name;
    if (OnTrunk(name) || OnShoulder(name)) {
      if (trunk < 0) trunk = b;
      members[trunk].push_back(b);
    } else {
      members[b].push_back(b);
    }
  }
  auto distance = [&skeleton, members](int chart, const glm::vec3& p) {
    float d = 1e9f;
    for (int b : members.at(chart)) {
      const Bone& bone = skeleton.bones[static_cast<std::size_t>(b)];
      d = std::min(d, SdCapsule(p, bone.head, bone.tail, bone.radius));
    }
    return d;
  };
  ChartSeams seams;
  seams.chartAt = [members, distance](const glm::vec3& p) {
    int best = members.begin()->first;
    float nearest = 1e9f;
    for (const auto& [chart, unused] : members)
      if (const float d = distance(chart, p); d < nearest) nearest = d, best = chart;
    return best;
  };
  seams.balance = [distance](const glm::vec3& p, int a, int b) { return distance(a, p) - distance(b, p); };
  return seams;
}

void CutAlongSeams(TriMesh& mesh, const ChartSeams& seams) {
  if (!mesh.morphs.empty() || !mesh.joints.empty() || !mesh.uvs.empty())
    throw std::logic_error("CutAlongSeams: cut before uvs, skin weights and blend shapes");
  std::vector<int> chart(mesh.positions.size());
  for (std::size_t v = 0; v < chart.size(); ++v) chart[v] = seams.chartAt(mesh.positions[v]);

  // One new vertex per cut edge, shared by the two triangles beside it.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> cuts;
  auto cut = [&](std::uint32_t u, std::uint32_t w) {
    const auto key = std::minmax(u, w);
    if (auto it = cuts.find(key); it != cuts.end()) return it->second;
    const int a = std::min(chart[u], chart[w]), b = std::max(chart[u], chart[w]);
    const float su = seams.balance(mesh.positions[key.first], a, b), sw = seams.balance(mesh.positions[key.second], a, b);
    // Kept off the corners, so no triangle of the cut is a sliver.
    const float t = su == sw ? 0.5f : std::clamp(su / (su - sw), 0.1f, 0.9f);
    const auto index = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.push_back(glm::mix(mesh.positions[key.first], mesh.positions[key.second], t));
    if (!mesh.normals.empty())
      mesh.normals.push_back(glm::normalize(glm::mix(mesh.normals[key.first], mesh.normals[key.second], t)));
    cuts.emplace(key, index);
    return index;
  };

  std::vector<std::uint32_t> out;
  out.reserve(mesh.indices.size() * 5 / 4);
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t v[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    const int c0 = chart[v[0]], c1 = chart[v[1]], c2 = chart[v[2]];
    const bool two = !(c0 == c1 && c1 == c2) && (c0 == c1 || c1 == c2 || c0 == c2);
    if (!two) {  // one chart, or three: left whole
      out.insert(out.end(), v, v + 3);
      continue;
    }
    // The corner alone in its chart, then the other two in winding order.
    const int lone = c1 == c2 ? 0 : c0 == c2 ? 1 : 2;
    const std::uint32_t l = v[lone], m = v[(lone + 1) % 3], n = v[(lone + 2) % 3];
    const std::uint32_t x = cut(l, m), y = cut(l, n);
    out.insert(out.end(), {l, x, y, x, m, n, x, n, y});
  }
  mesh.indices = std::move(out);
}

}  // namespace kit
