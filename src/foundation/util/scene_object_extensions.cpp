#include "foundation/util/scene_object_extensions.h"

#include "engine/assets/material.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_components.h"

#include <typeindex>
#include <unordered_map>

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

void OwnMaterials(engine::Object& copy) {
  std::unordered_map<const engine::Material*, std::shared_ptr<engine::Material>> copies;
  for (engine::MeshRenderer* renderer : copy.GetComponentsInChildren<engine::MeshRenderer>(/*include_inactive=*/true))
    for (auto& material : renderer->sharedMaterials) {
      if (!material) continue;
      auto [it, made] = copies.try_emplace(material.get());
      if (made) it->second = material->Clone();
      material = it->second;
    }
}

}  // namespace Velnari
