/*
 * Puts the built-in component types into the registry under fixed names and adds the frame steps
 * that go with them. The Engine constructor calls both functions, registration first. The engine
 * runs late steps in the order they were added, so the order of calls here is the order within the
 * frame.
 */
#include "engine/builtin_components.h"

#include "engine/animation/animation.h"
#include "engine/animation/spring_bone.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/contacts_2d.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/ui_components.h"

namespace engine {

void RegisterBuiltinComponents(ComponentRegistry& registry) {
  constexpr bool kContent = true;
  registry.Register<MeshRenderer>("MeshRenderer", kContent);
  registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer", kContent);
  registry.Register<Camera>("Camera", kContent);
  registry.Register<Light>("Light", kContent);
  registry.Register<Animation>("Animation", kContent);
  registry.Register<SpringBone>("SpringBone", kContent);
  registry.Register<SpringCollider>("SpringCollider", kContent);
  registry.Register<BoxCollider>("BoxCollider", kContent);
  registry.Register<MeshCollider>("MeshCollider", kContent);
  registry.Register<BoxCollider2D>("BoxCollider2D", kContent);
  RegisterUiComponents(registry);
}

void AddBuiltinSteps(Engine& engine) {
  // The closure reads deltaTime when the step runs, so each frame samples with its own elapsed
  // time, not the value at registration.
  engine.AddLateStep("clip sampling", [&engine] { SampleClips(engine.deltaTime()); });
  engine.AddLateStep("2D contacts", [] { Contacts2D::Current().Step(); });
  AddUiSteps(engine);
}

}  // namespace engine
