#include "foundation/util/scene_object_extensions.h"

#include "engine/render/renderer.h"
#include "engine/render/renderer_components.h"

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

int UpdateMeshRenders(engine::Object& object) {
  const engine::Renderer* renderer = engine::Renderer::TryCurrent();
  int looked_at = 0;
  for (engine::MeshRenderer* mesh_renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
    for (const auto& material : mesh_renderer->sharedMaterials) {
      if (!material) continue;
      ++looked_at;
      // Materials find their shader by name each time they draw: naming it
      // again is all a re-bind needs, once the device is known to have it.
      if (renderer && !renderer->HasShader(material->shaderName))
        engine::Engine::Current().console().Error(kShaderNotOnDevice + material->shaderName);
    }
  }
  return looked_at;
}

}  // namespace Velnari
