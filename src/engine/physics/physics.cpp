/*
 * Casts a ray by asking each enabled collider in turn for its entry distance, after a layer check,
 * and keeps the smallest.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

ColliderList& ColliderList::Current() { return Engine::Current().Local<ColliderList>(); }

namespace Physics {

namespace {

constexpr int kLayers = 32;

// Mask 5 (binary 101) admits layers 0 and 2. The range check must come first, since shifting by a
// negative count or by 32 is undefined.
bool InMask(int layer, int mask) {
  return layer >= 0 && layer < kLayers && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

}  // namespace

std::optional<RaycastHit> Raycast(const Ray& ray, double maxDistance, int layerMask) {
  const double length = glm::length(ray.direction);
  // Written as a negation so that a NaN distance is turned away too.
  if (!std::isfinite(length) || length == 0 || !(maxDistance >= 0)) return std::nullopt;
  const Ray unit{ray.origin, ray.direction / length};
  Collider* nearest = nullptr;
  double best = maxDistance;
  for (Collider* collider : ColliderList::Current().colliders.items()) {
    if (!InMask(collider->object().layer(), layerMask)) continue;
    const std::optional<double> at = collider->Intersect(unit);
    // Testing `nearest` first lets a hit at exactly maxDistance count.
    if (at && *at <= maxDistance && (!nearest || *at < best)) {  // a tie goes to the first enabled
      best = *at;
      nearest = collider;
    }
  }
  if (!nearest) return std::nullopt;
  return RaycastHit{Ref<Collider>(nearest), Ref<Object>(&nearest->object()), unit.GetPoint(best), best};
}

}  // namespace Physics

}  // namespace engine
