/*
 * Holds the operations that join, split, orient, deform and compact indexed meshes. They share one
 * convention: entry i of a per-vertex array belongs to position i, and three consecutive indices
 * form a triangle whose cross product gives its front. Blend shapes are stored as offsets from the
 * rest mesh, so code that renumbers or appends vertices has to treat their arrays the same way.
 */
#include "geometry/tri_mesh.h"

#include <algorithm>
#include <stdexcept>

namespace kit {

// An empty mesh takes over the other's blend shapes; otherwise count, order and names must match.
// Attributes are joined without padding, so one present in only one mesh would put its array out
// of step with the positions.
void TriMesh::Append(const TriMesh& other) {
  if (other.morphs.size() != morphs.size() && !positions.empty())
    throw std::logic_error("TriMesh::Append: the meshes differ in blend shapes");
  // Read before the arrays grow: with 4 vertices already here, the other mesh's index 2 becomes 6.
  const auto base = static_cast<std::uint32_t>(positions.size());
  const bool empty = positions.empty();
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  uvs2.insert(uvs2.end(), other.uvs2.begin(), other.uvs2.end());
  joints.insert(joints.end(), other.joints.begin(), other.joints.end());
  weights.insert(weights.end(), other.weights.begin(), other.weights.end());
  outline.insert(outline.end(), other.outline.begin(), other.outline.end());
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
  if (empty) {
    morphs = other.morphs;
    return;
  }
  for (std::size_t m = 0; m < morphs.size(); ++m) {
    if (morphs[m].name != other.morphs[m].name)
      throw std::logic_error("TriMesh::Append: blend shape names differ");
    auto& dst = morphs[m];
    dst.deltaPositions.insert(dst.deltaPositions.end(), other.morphs[m].deltaPositions.begin(),
                              other.morphs[m].deltaPositions.end());
    dst.deltaNormals.insert(dst.deltaNormals.end(), other.morphs[m].deltaNormals.begin(),
                            other.morphs[m].deltaNormals.end());
  }
}

std::vector<glm::vec3> FaceNormals(const std::vector<glm::vec3>& positions,
                                   const std::vector<std::uint32_t>& indices) {
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0));
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const glm::vec3& a = positions[indices[t]];
    // Left unnormalised, because its length is twice the triangle's area and so supplies the
    // weight: legs of 1 and 2 at a right angle add a vector of length 2.
    const glm::vec3 n = glm::cross(positions[indices[t + 1]] - a, positions[indices[t + 2]] - a);
    for (int k = 0; k < 3; ++k) normals[indices[t + k]] += n;
  }
  for (glm::vec3& n : normals) {
    const float len = glm::length(n);
    // Vertices used by no triangle, or only by degenerate ones, get an upward normal instead of a
    // division by zero.
    n = len > 1e-20f ? n / len : glm::vec3(0, 1, 0);
  }
  return normals;
}

void FlipWinding(TriMesh& mesh) {
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
  for (glm::vec3& n : mesh.normals) n = -n;
  // A normal offset is a difference of two normals, so it changes sign along with them.
  for (auto& m : mesh.morphs)
    for (glm::vec3& n : m.deltaNormals) n = -n;
}

void FaceOutward(TriMesh& mesh, const std::function<glm::vec3(const glm::vec3& point)>& outward) {
  double agreement = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                    c = mesh.positions[mesh.indices[t + 2]];
    // The cross product weights each vote by area, and a degenerate triangle adds zero. A total of
    // exactly zero leaves the order as it is.
    agreement += glm::dot(glm::cross(b - a, c - a), outward((a + b + c) / 3.0f));
  }
  if (agreement < 0)
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
}

// Needs the final triangles, as the normal offsets are derived from them. `displace` gets the
// stored normal, or straight up if the mesh has none.
void AddMorph(TriMesh& mesh, const std::string& name, const Displacement& displace) {
  MorphTarget target;
  target.name = name;
  target.deltaPositions.resize(mesh.positions.size());
  std::vector<glm::vec3> moved(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 n = mesh.normals.empty() ? glm::vec3(0, 1, 0) : mesh.normals[i];
    target.deltaPositions[i] = displace(mesh.positions[i], n);
    moved[i] = mesh.positions[i] + target.deltaPositions[i];
  }
  // Both sets come from the triangles, so the difference holds only the effect of the movement,
  // not the gap between stored and triangle normals.
  const std::vector<glm::vec3> before = FaceNormals(mesh.positions, mesh.indices);
  const std::vector<glm::vec3> after = FaceNormals(moved, mesh.indices);
  target.deltaNormals.resize(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    // An unmoved vertex keeps its normal even if its neighbours move and tilt the triangles around
    // it.
    const bool still = target.deltaPositions[i] == glm::vec3(0);
    target.deltaNormals[i] = still ? glm::vec3(0) : after[i] - before[i];
  }
  mesh.morphs.push_back(std::move(target));
}

std::vector<glm::vec3> Deformed(const TriMesh& mesh, const std::vector<float>& weights) {
  std::vector<glm::vec3> out = mesh.positions;
  // Blend shapes without a weight count as zero, and surplus weights are ignored.
  for (std::size_t m = 0; m < mesh.morphs.size() && m < weights.size(); ++m) {
    if (weights[m] == 0) continue;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += weights[m] * mesh.morphs[m].deltaPositions[i];
  }
  return out;
}

void CompactVertices(TriMesh& mesh) {
  std::vector<std::uint32_t> remap(mesh.positions.size(), UINT32_MAX);
  std::uint32_t next = 0;
  for (std::uint32_t& i : mesh.indices) {
    // Numbers are given at first sight: indices 5, 2, 5 become 0, 1, 0. UINT32_MAX marks a vertex
    // not yet seen, and after the loop one that is unused.
    if (remap[i] == UINT32_MAX) remap[i] = next++;
    i = remap[i];
  }
  // Relies on `next` being the final vertex count, so it may run only after the loop. Absent
  // attributes stay empty.
  auto pick = [&](auto& values) {
    if (values.empty()) return;
    std::remove_reference_t<decltype(values)> out(next);
    for (std::size_t i = 0; i < remap.size(); ++i)
      if (remap[i] != UINT32_MAX) out[remap[i]] = values[i];
    values = std::move(out);
  };
  pick(mesh.positions);
  pick(mesh.normals);
  pick(mesh.uvs);
  pick(mesh.uvs2);
  pick(mesh.joints);
  pick(mesh.weights);
  for (auto& m : mesh.morphs) {
    pick(m.deltaPositions);
    pick(m.deltaNormals);
  }
}

std::vector<TriMesh> SplitTriangles(const TriMesh& mesh, const std::function<int(const glm::vec3&)>& partOf, int parts) {
  if (!mesh.morphs.empty()) throw std::logic_error("SplitTriangles: split before adding blend shapes");
  // Each part starts with all the vertices and is compacted at the end, so a vertex on the border
  // between parts is copied into both. `parts` must be at least 1 for the clamp below.
  std::vector<TriMesh> out(parts, mesh);
  for (auto& m : out) m.indices.clear();
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const glm::vec3 c = (mesh.positions[mesh.indices[t]] + mesh.positions[mesh.indices[t + 1]] +
                         mesh.positions[mesh.indices[t + 2]]) / 3.0f;
    // Out-of-range answers go to the nearest part: with 3 parts, -1 becomes 0 and 7 becomes 2.
    auto& dst = out[std::clamp(partOf(c), 0, parts - 1)].indices;
    dst.insert(dst.end(), mesh.indices.begin() + t, mesh.indices.begin() + t + 3);
  }
  for (auto& m : out) CompactVertices(m);
  return out;
}

}  // namespace kit
