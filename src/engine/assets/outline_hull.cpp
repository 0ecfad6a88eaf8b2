#include "engine/assets/outline_hull.h"

#include <map>

#include <meshoptimizer.h>

#include "engine/assets/mesh.h"

namespace engine {
namespace {

/// A reduction that keeps more than this share of the triangles is not
/// worth a second index list.
constexpr double kWorthwhileShare = 0.85;
/// A vertex follows one bone alone when that bone's weight is at least this.
constexpr float kRigidWeight = 0.999f;
constexpr int kBlended = -1;

/// A corner whose colour's alpha is below this draws less than the whole outline.
constexpr float kWholeOutline = 0.999f;

/// The bone every corner of a triangle follows alone, or kBlended; also
/// kBlended when a corner draws less than the whole outline, since the
/// outline's width changes across such triangles as it would not across a
/// reduced one that spans them.
int RigidBone(const Mesh& mesh, const std::uint32_t* corners) {
  if (mesh.colors.size() == mesh.positions.size())
    for (int k = 0; k < 3; ++k)
      if (mesh.colors[corners[k]].a < kWholeOutline) return kBlended;
  if (mesh.boneWeights.empty()) return 0;
  int bone = kBlended;
  for (int k = 0; k < 3; ++k) {
    const glm::vec4& w = mesh.boneWeights[corners[k]];
    const glm::u16vec4& b = mesh.boneIndices[corners[k]];
    int alone = kBlended;
    for (int i = 0; i < 4; ++i)
      if (w[i] >= kRigidWeight) alone = b[i];
    if (alone == kBlended || (bone != kBlended && alone != bone)) return kBlended;
    bone = alone;
  }
  return bone;
}

/// `indices` reduced with their open edges held, appended to `out`.
void AppendReduced(const Mesh& mesh, const std::vector<std::uint32_t>& indices, float scale,
                   std::vector<std::uint32_t>& out) {
  const std::size_t at = out.size();
  out.resize(at + indices.size());
  const std::size_t count = meshopt_simplify(out.data() + at, indices.data(), indices.size(), &mesh.positions[0].x,
                                             mesh.positions.size(), sizeof(glm::vec3), /*target_index_count=*/0,
                                             kOutlineHullError / scale, meshopt_SimplifyLockBorder, nullptr);
  out.resize(at + count);
}

}  // namespace

std::vector<std::uint32_t> OutlineHullIndices(const Mesh& mesh, const SubMesh& sub) {
  const std::vector<std::uint32_t>& indices = sub.indices;
  if (indices.size() < kOutlineHullMinTriangles * 3 || mesh.positions.empty()) return {};
  if (!mesh.boneWeights.empty() && mesh.boneWeights.size() != mesh.positions.size()) return {};
  // The reducer measures error relative to the mesh's extent.
  const float scale = meshopt_simplifyScale(&mesh.positions[0].x, mesh.positions.size(), sizeof(glm::vec3));
  if (!(scale > 0)) return {};
  // A reduced triangle spans the corners of the ones it replaces, so it
  // bends with the bones as they did only where all follow one bone: each
  // bone's rigid part is reduced on its own, with its edges held, and the
  // triangles that bend between bones (or thin the outline) are kept as
  // they are.
  std::map<int, std::vector<std::uint32_t>> parts;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    std::vector<std::uint32_t>& part = parts[RigidBone(mesh, &indices[i])];
    part.insert(part.end(), indices.begin() + std::ptrdiff_t(i), indices.begin() + std::ptrdiff_t(i) + 3);
  }
  std::vector<std::uint32_t> reduced;
  for (const auto& [bone, part] : parts) {
    if (bone == kBlended)
      reduced.insert(reduced.end(), part.begin(), part.end());
    else
      AppendReduced(mesh, part, scale, reduced);
  }
  if (reduced.empty() || double(reduced.size()) > kWorthwhileShare * double(indices.size())) return {};
  return reduced;
}

}  // namespace engine
