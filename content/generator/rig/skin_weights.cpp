/*
 * Gives mesh vertices their bone indices and weights. Skin asks a callback for each vertex's raw
 * influences, for which CapsuleInfluences can serve, and NormalisedTopFour reduces them to the
 * four slots a vertex has. SkinRigid skips both steps and binds the whole mesh to one bone.
 */
#include "rig/skin_weights.h"

#include <algorithm>
#include <cmath>

#include "geometry/field.h"

namespace kit {
namespace {
constexpr float kSmallest = 0.01f;
}

void NormalisedTopFour(Influences& in, int fallback, glm::u16vec4& joints, glm::vec4& weights) {
  // The stable sort keeps equal weights in the caller's order, so ties at the fourth place resolve
  // the same way each time. The caller's list is reordered and cut.
  std::stable_sort(in.begin(), in.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (in.size() > 4) in.resize(4);
  float sum = 0;
  for (const auto& i : in) sum += i.second;
  in.erase(std::remove_if(in.begin(), in.end(), [&](const auto& i) { return sum <= 0 || i.second / sum < kSmallest; }),
           in.end());
  // Summed again because the dropped shares are gone: 0.6, 0.395 and 0.005 lose the last, and 0.6
  // becomes 0.6 / 0.995, about 0.603.
  sum = 0;
  for (const auto& i : in) sum += i.second;
  joints = glm::u16vec4(0);
  weights = glm::vec4(0);
  if (in.empty() || sum <= 0) {
    joints[0] = static_cast<std::uint16_t>(fallback);
    weights[0] = 1;
    return;
  }
  for (std::size_t k = 0; k < in.size(); ++k) {
    joints[k] = static_cast<std::uint16_t>(in[k].first);
    weights[k] = in[k].second / sum;
  }
}

Influences CapsuleInfluences(const glm::vec3& p, const Skeleton& skeleton, const std::vector<int>& candidates,
                             float falloff) {
  Influences out;
  out.reserve(candidates.size());
  float nearest = 1e9f;
  std::vector<float> d(candidates.size());
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const Bone& b = skeleton.bones[candidates[c]];
    d[c] = SdCapsule(p, b.head, b.tail, b.radius);
    nearest = std::min(nearest, d[c]);
  }
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    // Distances count from the nearest capsule, so that bone weighs 1 however far the vertex is.
    // With a falloff of 0.05, a capsule 0.05 further weighs about 0.37, and one more than about
    // 6.9 falloffs further is left out. The falloff must be above zero.
    const float w = std::exp(-(d[c] - nearest) / falloff);
    if (w > 1e-3f) out.emplace_back(candidates[c], w);
  }
  return out;
}

void Skin(TriMesh& mesh, const std::function<Influences(const glm::vec3&)>& influences, int fallback) {
  mesh.joints.resize(mesh.positions.size());
  mesh.weights.resize(mesh.positions.size());
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    Influences in = influences(mesh.positions[v]);
    NormalisedTopFour(in, fallback, mesh.joints[v], mesh.weights[v]);
  }
}

void SkinRigid(TriMesh& mesh, int bone) {
  mesh.joints.assign(mesh.positions.size(), glm::u16vec4(static_cast<std::uint16_t>(bone), 0, 0, 0));
  mesh.weights.assign(mesh.positions.size(), glm::vec4(1, 0, 0, 0));
}

}  // namespace kit
