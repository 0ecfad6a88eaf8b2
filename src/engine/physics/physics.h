#pragma once

#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera_math.h"
#include "engine/render/render_lists.h"

namespace engine {

class Object;

/// Where a ray met a collider: the collider, its object, the point in world
/// space and the distance from the ray's origin.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<Object> object;
  glm::dvec3 point{0};
  double distance = 0;
};

/// The colliders enabled in the loaded scenes, in the order in which they
/// were enabled. The running engine owns them; main thread only.
struct ColliderList {
  EnabledList<Collider> colliders;
  /// The running engine's; throws when no engine runs.
  static ColliderList& Current();
};

namespace Physics {

/// Every layer, as a layer mask (a bit for each object layer, 0 to 31).
inline constexpr int kAllLayers = -1;
inline constexpr double kUnlimited = std::numeric_limits<double>::infinity();

/// The nearest collider that `ray` meets within `maxDistance` of its origin,
/// among those whose object's layer bit is in `layerMask`; none when it
/// meets none. A ray whose direction is not a usable direction meets none.
std::optional<RaycastHit> Raycast(const Ray& ray, double maxDistance = kUnlimited, int layerMask = kAllLayers);

}  // namespace Physics

}  // namespace engine
