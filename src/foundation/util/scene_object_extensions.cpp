#include "foundation/util/scene_object_extensions.h"

#include <typeindex>

#include "engine/core/engine.h"

namespace Velnari {

void ReportMissingChild(std::string_view childPath) {
  if (engine::Engine* running = engine::Engine::TryCurrent())
    running->console().Error(kFindChildPathError + std::string(childPath));
}

engine::Component& GetOrAddComponent(engine::Object& object, const engine::ComponentType& type) {
  for (const auto& component : object.components()) {
    engine::Component& candidate = *component;
    if (candidate.alive() && std::type_index(typeid(candidate)) == type.type) return candidate;
  }
  if (!type.create) throw std::logic_error(kCannotMakeByName + type.name);
  return object.AddComponent(type.create());
}

}  // namespace Velnari
