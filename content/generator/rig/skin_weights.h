#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "geometry/tri_mesh.h"
#include "rig/skeleton.h"

namespace kit {

/// Influences of one vertex: (bone, weight) pairs, any number, any scale.
using Influences = std::vector<std::pair<int, float>>;

/// Keeps the four strongest influences, drops those under 1 %, and scales
/// the rest to sum to 1. An empty list binds to `fallback` alone.
void NormalisedTopFour(Influences& influences, int fallback, glm::u16vec4& joints, glm::vec4& weights);

/// Influences from the distance to each candidate bone's capsule: the
/// nearest capsule weighs most and the others fade over `falloff` metres
/// beyond it, so joints bend smoothly and far bones never pull.
Influences CapsuleInfluences(const glm::vec3& p, const Skeleton& skeleton, const std::vector<int>& candidates,
                             float falloff);

/// Skins every vertex with `influences` of its rest position.
void Skin(TriMesh& mesh, const std::function<Influences(const glm::vec3&)>& influences, int fallback);
/// Skins every vertex to one bone.
void SkinRigid(TriMesh& mesh, int bone);

}  // namespace kit
