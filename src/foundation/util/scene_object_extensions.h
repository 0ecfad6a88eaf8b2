#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace Velnari {

/// Extension operations on scene objects. Returned components belong to
/// their objects; keep a `Ref` to hold one past the frame.

/// Texts the console shows or an error carries.
inline constexpr const char* kFindChildPathError = "find child transform path is error => ";
inline constexpr const char* kCannotMakeByName = "this component type cannot be made by name: ";
inline constexpr const char* kShaderNotOnDevice = "UpdateMeshRenders: no shader on this device named ";

/// Shows or hides the object `ref` names (a component's: its object);
/// nothing while it names none.
inline void SetActiveIfAny(const engine::Ref<engine::Object>& ref, bool active) {
  if (engine::Object* o = ref.get()) o->SetActive(active);
}
template <class C>
void SetActiveIfAny(const engine::Ref<C>& ref, bool active) {
  if (C* c = ref.get()) c->object().SetActive(active);
}

/// Writes the error line for a child path that names nothing.
void ReportMissingChild(std::string_view childPath);

/// With an empty path the T on `object` itself; otherwise the T on the
/// object at the "/"-separated child path below it. nullptr when it has
/// none; a path that names no object also writes an error line.
template <class T>
T* FindComponent(const engine::Object& object, std::string_view childPath) {
  if (childPath.empty()) return object.GetComponent<T>();
  engine::Object* child = object.Find(childPath);
  if (!child) {
    ReportMissingChild(childPath);
    return nullptr;
  }
  return child->GetComponent<T>();
}

/// The object's T, added when it has none.
template <class T>
T& GetOrAddComponent(engine::Object& object) {
  if (T* found = object.GetComponent<T>()) return *found;
  return object.AddComponent<T>();
}

/// A new T on a new child named `displayName` (at the object's own pose).
template <class T>
T& GetOrAddComponent(engine::Object& object, std::string displayName) {
  engine::Object& child = object.AddChild(engine::Object::CreateDetached(std::move(displayName)));
  return child.AddComponent<T>();
}

/// The object's component of a registered type chosen at run time, added
/// when it has none. Throws std::logic_error for a type without a default.
engine::Component& GetOrAddComponent(engine::Object& object, const engine::ComponentType& type);

/// Points the shared materials of every active renderer on `object` and
/// below at this device's shader of the same name, so materials from
/// downloaded bundles draw with the device's shaders. A name the device
/// does not have writes an error line. Returns the materials looked at.
int UpdateMeshRenders(engine::Object& object);

/// Gives a fresh copy of a template its own materials: each material the
/// copy's renderers (inactive ones too) share becomes one copy, shared by
/// the same renderers, so one copy's colours never reach the template or
/// another copy.
void OwnMaterials(engine::Object& copy);

}  // namespace Velnari
