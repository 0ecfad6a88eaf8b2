#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace engine {

/// Secondary motion for a chain of bones: placed on the chain's first bone,
/// it lets the bones below it lag and swing behind their parent. `stiffness`
/// pulls each bone back to its animated pose, `drag` takes speed away, both
/// as fractions a step; `gravity` is in units per second squared, `radius`
/// the bones' thickness against the avatar's colliders.
class SpringBone : public Component {
 public:
  float stiffness = 0.2f;
  float drag = 0.4f;
  glm::vec3 gravity{0.0f, -0.6f, 0.0f};
  float radius = 0.02f;

  static void Describe(Describer<SpringBone>& d) {
    d.Field("stiffness", &SpringBone::stiffness)
        .Field("drag", &SpringBone::drag)
        .Field("gravity", &SpringBone::gravity)
        .Field("radius", &SpringBone::radius);
  }
};

}  // namespace engine
