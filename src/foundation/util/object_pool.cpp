#include "foundation/util/object_pool.h"

#include "engine/core/engine.h"

namespace Velnari::Utils {
namespace {

constexpr std::size_t kPruneFloor = 64;

}  // namespace

ObjectPool::Pool* ObjectPool::FindPool(const engine::Object& prefab) {
  auto found = mObjectLookup.find(&prefab);
  if (found == mObjectLookup.end()) return nullptr;
  if (found->second.prefab.get() != &prefab) {  // a new template where a destroyed one was
    mObjectLookup.erase(found);
    return nullptr;
  }
  return &found->second;
}

void ObjectPool::Place(engine::Component& component, const engine::Object& prefab, const glm::dvec3& position,
                       const glm::dvec3& eularAngles) {
  engine::Object& object = component.object();
  object.transform().SetPosition(position);
  object.transform().SetEulerAngles(eularAngles);
  object.SetActive(true);
  mSpawned[&component] = Spawned{engine::Ref<engine::Component>(&component), engine::Ref<const engine::Object>(&prefab)};
  if (mSpawned.size() >= 2 * mSpawnedAfterPrune + kPruneFloor) {
    std::erase_if(mSpawned, [](const auto& entry) { return !entry.second.component; });
    mSpawnedAfterPrune = mSpawned.size();
  }
}

void ObjectPool::Recycle(engine::Component& component) {
  auto found = mSpawned.find(&component);
  if (found == mSpawned.end() || found->second.component.get() != &component) return;
  const engine::Object* prefab = found->second.prefab.get();
  mSpawned.erase(found);
  if (!prefab) return;  // its template is gone: nothing will spawn it again
  component.object().SetActive(false);
  Pool* pool = FindPool(*prefab);
  if (!pool) pool = &(mObjectLookup[prefab] = Pool{engine::Ref<const engine::Object>(prefab), {}});
  pool->components.push_back(engine::Ref<engine::Component>(&component));
}

void ObjectPool::Clear() {
  for (auto& [prefab, pool] : mObjectLookup)
    for (const auto& pooled : pool.components)
      if (engine::Component* component = pooled.get()) engine::Destroy(component->object());
  mObjectLookup.clear();
  mSpawned.clear();
  mSpawnedAfterPrune = 0;
}

std::size_t ObjectPool::PooledCount(const engine::Object& prefab) const {
  const auto found = mObjectLookup.find(&prefab);
  if (found == mObjectLookup.end() || found->second.prefab.get() != &prefab) return 0;
  std::size_t live = 0;
  for (const auto& pooled : found->second.components) live += pooled ? 1 : 0;
  return live;
}

}  // namespace Velnari::Utils
