#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class Transform;

/// A piece of behaviour on an object. The object owns it. The engine calls
/// `Awake` inside the call that creates or first activates it, `OnEnable`
/// and `OnDisable` as it becomes active and enabled in the hierarchy or stops
/// being so, `Start` once before its first `Update`, `Update` and
/// `LateUpdate` every frame while active, and `OnDestroy` when it goes (only
/// if it was awoken). An exception thrown from any of them ends that call
/// only, and is logged.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  Object& object() const { return *object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Starts `routine` at once; it runs up to its first wait. A routine can
  /// only start while this component's object is active: otherwise it is
  /// dropped with a console error and the result is empty.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class Object;
  friend class Engine;

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool on_ = false;         // OnEnable was called and OnDisable not yet
  bool start_queued_ = false;
  bool destroying_ = false;  // its OnDestroy has begun: it comes once
  int update_slot_ = -1;    // index in the engine's list of running components
};

/// The registered name of a component type, or its C++ name without
/// namespaces when it is not registered.
std::string TypeName(const std::type_info& type);
inline std::string TypeNameOf(const Component& component) { return TypeName(typeid(component)); }
template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}
/// The C++ name of a type without its namespaces or enclosing classes.
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
