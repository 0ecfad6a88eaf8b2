#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer_components.h"

namespace engine {

namespace {

/// Below this a determinant or a direction's part counts as zero.
constexpr double kParallel = 1e-12;

}  // namespace

void Collider::OnEnable() { ColliderList::Current().colliders.Add(*this); }
void Collider::OnDisable() { ColliderList::Current().colliders.Remove(*this); }

Collider::~Collider() {
  // A collider that goes without being disabled first (a tree buried at
  // once, the engine's own end) leaves the list; one never listed (a
  // template's) touches nothing.
  if (!EnabledList<Collider>::Listed(*this)) return;
  if (Engine* engine = Engine::TryCurrent()) engine->Local<ColliderList>().colliders.Remove(*this);
}

std::optional<Ray> Collider::LocalRay(const Ray& ray) const {
  const glm::dmat4& world = transform().LocalToWorld();
  if (std::abs(glm::determinant(world)) < kParallel) return std::nullopt;
  const glm::dmat4 local = glm::inverse(world);
  Ray out;
  out.origin = glm::dvec3(local * glm::dvec4(ray.origin, 1));
  out.direction = glm::dvec3(local * glm::dvec4(ray.direction, 0));
  return out;
}

std::optional<double> BoxCollider::Intersect(const Ray& ray) const {
  const std::optional<Ray> local = LocalRay(ray);
  if (!local) return std::nullopt;
  const glm::dvec3 half = glm::abs(glm::dvec3(size)) * 0.5;
  const glm::dvec3 low = glm::dvec3(center) - half, high = glm::dvec3(center) + half;
  // Slabs: the stretch of the ray inside all three pairs of faces.
  double enter = -std::numeric_limits<double>::infinity(), leave = std::numeric_limits<double>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const double o = local->origin[axis], d = local->direction[axis];
    if (std::abs(d) < kParallel) {
      if (o < low[axis] || o > high[axis]) return std::nullopt;
      continue;
    }
    double t0 = (low[axis] - o) / d, t1 = (high[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter > leave || enter < 0) return std::nullopt;  // missed, or the ray starts inside or past it
  return enter;
}

std::optional<double> MeshCollider::Intersect(const Ray& ray) const {
  const Mesh* shape = mesh.get();
  if (!shape)
    if (const MeshRenderer* renderer = object().GetComponent<MeshRenderer>()) shape = renderer->mesh.get();
  if (!shape) return std::nullopt;
  const std::optional<Ray> local = LocalRay(ray);
  if (!local) return std::nullopt;
  const auto& p = shape->positions;
  std::optional<double> nearest;
  for (const SubMesh& sub : shape->subMeshes)
    for (std::size_t i = 0; i + 2 < sub.indices.size(); i += 3) {
      const std::uint32_t ia = sub.indices[i], ib = sub.indices[i + 1], ic = sub.indices[i + 2];
      if (ia >= p.size() || ib >= p.size() || ic >= p.size()) continue;
      // Moller and Trumbore's test, from either side.
      const glm::dvec3 a(p[ia]), e1 = glm::dvec3(p[ib]) - a, e2 = glm::dvec3(p[ic]) - a;
      const glm::dvec3 h = glm::cross(local->direction, e2);
      const double det = glm::dot(e1, h);
      if (std::abs(det) < kParallel) continue;
      const glm::dvec3 s = local->origin - a;
      const double u = glm::dot(s, h) / det;
      if (u < 0 || u > 1) continue;
      const glm::dvec3 q = glm::cross(s, e1);
      const double v = glm::dot(local->direction, q) / det;
      if (v < 0 || u + v > 1) continue;
      const double t = glm::dot(e2, q) / det;
      if (t > 0 && (!nearest || t < *nearest)) nearest = t;
    }
  return nearest;
}

}  // namespace engine
