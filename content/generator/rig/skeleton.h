#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kit {

/// One bone of the rest pose. Every rest rotation is the identity, so a bone
/// is its position; `tail` and `radius` describe the capsule of flesh it
/// moves, which the skin weights measure distances to.
struct Bone {
  std::string name;
  int parent = -1;
  glm::vec3 head{0};  // the joint, in the modelling frame
  glm::vec3 tail{0};
  float radius = 0.03f;
};

/// The avatar skeleton in an A pose. Both sexes share the bone list and its
/// order; only the positions differ. Every skinned item binds to this list.
struct Skeleton {
  std::vector<Bone> bones;

  /// The index of `name`; throws when there is no such bone.
  int Find(const std::string& name) const;
  /// Position relative to the parent (the parent of the root is the origin).
  glm::vec3 LocalPosition(int bone) const;
  /// World to bone space at rest: a translation, as no bone is turned.
  glm::mat4 InverseBind(int bone) const;
};

struct Proportions;
Skeleton BuildSkeleton(const Proportions& body);

/// Bone groups that a mesh may be weighted to.
std::vector<int> BodyBones(const Skeleton& skeleton);

}  // namespace kit
