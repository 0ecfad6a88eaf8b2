#pragma once

#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "foundation/framework/mono_singleton.h"

namespace Velnari::Utils {

/// Reuses copies of templates. `Spawn` takes a recycled copy of the
/// template when there is one, else makes a new copy at the root of the
/// active scene; `Recycle` switches a spawned copy off and keeps it for the
/// next `Spawn` of the same template. The pool owns nothing: copies belong
/// to their scenes, and one a scene load destroyed is simply skipped.
/// Templates and copies are known by handle, so a destroyed one is never
/// mistaken for a new one. Main thread.
class ObjectPool : public DIradi::MonoSingleton<ObjectPool> {
 public:
  /// The T of a copy of `prefab`, placed at the world `position` with
  /// `eularAngles` (degrees); nullptr when the copy has no T (the copy
  /// stays, unpooled).
  template <class T>
  T* Spawn(const engine::Object& prefab, const glm::dvec3& position = glm::dvec3(0),
           const glm::dvec3& eularAngles = glm::dvec3(0)) {
    engine::Component* reused = TakePooled(prefab, [](engine::Component& c) { return dynamic_cast<T*>(&c); });
    T* component = dynamic_cast<T*>(reused);
    if (!component) {
      component = engine::Instantiate(prefab).GetComponent<T>();
      if (!component) return nullptr;
    }
    Place(*component, prefab, position, eularAngles);
    return component;
  }

  /// Gives a spawned component back to its template's pool; a component
  /// the pool did not spawn, or one already given back, is ignored.
  void Recycle(engine::Component& component);
  /// Destroys the objects of the pooled (recycled) copies and forgets every
  /// copy and template.
  void Clear();

  /// Copies waiting in `prefab`'s pool.
  std::size_t PooledCount(const engine::Object& prefab) const;

 private:
  struct Spawned {
    engine::Ref<engine::Component> component;
    engine::Ref<const engine::Object> prefab;
  };
  struct Pool {
    engine::Ref<const engine::Object> prefab;
    std::vector<engine::Ref<engine::Component>> components;
  };

  template <class Fits>
  engine::Component* TakePooled(const engine::Object& prefab, Fits fits) {
    Pool* pool = FindPool(prefab);
    if (!pool) return nullptr;
    for (auto it = pool->components.begin(); it != pool->components.end();) {
      engine::Component* candidate = it->get();
      if (!candidate) {
        it = pool->components.erase(it);
      } else if (fits(*candidate)) {
        pool->components.erase(it);
        return candidate;
      } else {
        ++it;
      }
    }
    return nullptr;
  }
  Pool* FindPool(const engine::Object& prefab);
  void Place(engine::Component& component, const engine::Object& prefab, const glm::dvec3& position,
             const glm::dvec3& eularAngles);

  // Each spawned component, by address, with the template it came from.
  // Entries of destroyed copies are dropped whenever the map has doubled.
  std::unordered_map<const engine::Component*, Spawned> mSpawned;
  std::size_t mSpawnedAfterPrune = 0;
  // Each template, by address, with its recycled copies.
  std::unordered_map<const engine::Object*, Pool> mObjectLookup;
};

}  // namespace Velnari::Utils
