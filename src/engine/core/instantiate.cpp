/*
 * Copies object trees in two passes: the first builds all objects and components and records which
 * copy stands for which original, the second copies the authored fields using that record. A field
 * may refer to something later in the tree, so no field can be copied before the tree is whole.
 * The result belongs to no scene until Instantiate places it, which keeps its components asleep
 * until their fields are filled.
 */
#include "engine/core/instantiate.h"

#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

struct Copier {
  const ComponentRegistry& registry;
  std::unordered_map<const Tracked*, Tracked*> map;
  std::vector<std::pair<const Component*, Component*>> components;

  std::unique_ptr<Object> CopyTree(const Object& original) {
    auto copy = Object::CreateDetached(original.name());
    map[&original] = copy.get();
    copy->SetActive(original.activeSelf());
    copy->SetLayer(original.layer());
    copy->transform().SetLocalPosition(original.transform().localPosition());
    copy->transform().SetLocalRotation(original.transform().localRotation());
    copy->transform().SetLocalScale(original.transform().localScale());
    for (const auto& c : original.components()) {
      if (!c->alive()) continue;
      const ComponentType* type = registry.Of(*c);
      // The exception releases the half-built tree through its unique_ptr, and the original is
      // untouched.
      if (!type || !type->create)
        throw std::logic_error("cannot copy unregistered component " + TypeNameOf(*c));
      Component& made = copy->AddComponent(type->create());
      made.SetEnabled(c->enabled());
      // Objects and components share one map, so both kinds of reference are redirected by the
      // same lookup.
      map[c.get()] = &made;
      components.emplace_back(c.get(), &made);
    }
    for (std::size_t i = 0; i < original.childCount(); ++i)
      if (original.child(i).alive()) copy->AddChild(CopyTree(original.child(i)));
    return copy;
  }

  void CopyFields() {
    const CopyContext context(map);
    for (auto [original, copy] : components)
      for (const FieldInfo& field : registry.Of(*original)->fields) field.copy(*copy, *original, context);
  }
};

}  // namespace

Component& AddComponentCopy(Object& target, const Component& original) {
  const ComponentType* type = Engine::Current().registry().Of(original);
  if (!type || !type->create) throw std::logic_error("cannot copy unregistered component " + TypeNameOf(original));
  Component& made = target.AddComponent(type->create());
  // An empty map means nothing counts as copied, so no reference is redirected.
  const std::unordered_map<const Tracked*, Tracked*> none;
  const CopyContext context(none);
  for (const FieldInfo& field : type->fields) field.copy(made, original, context);
  return made;
}

std::unique_ptr<Object> CloneDormant(const Object& original) {
  Copier copier{Engine::Current().registry(), {}, {}};
  std::unique_ptr<Object> copy = copier.CopyTree(original);
  copier.CopyFields();
  return copy;
}

Object& Instantiate(const Object& original, Object* parent) {
  std::unique_ptr<Object> copy = CloneDormant(original);
  copy->SetName(original.name() + " (copy)");
  // Taken before the move empties `copy`; the object itself stays at the same address.
  Object& placed = *copy;
  if (parent) {
    parent->AddChild(std::move(copy));
  } else {
    auto& scenes = Engine::Current().scenes();
    Scene* scene = scenes.activeScene() ? scenes.activeScene() : &scenes.keptScene();
    Object::PlaceInScene(std::move(copy), *scene);
  }
  return placed;
}

}  // namespace engine
