#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace Velnari::DIradi {

/// Base of component singletons. `instance()` finds the one component of
/// type T in the loaded scenes or makes it on a new object named "[T]", by
/// the type's own name without namespaces.
/// A later duplicate destroys its own object when it is created. With
/// `permanent` the instance survives scene loads. The instance belongs to
/// the running engine, so a stop forgets it.
template <class T>
class MonoSingleton : public engine::Component {
 public:
  /// The single T; made when there is none.
  static T& instance() {
    Slot& slot = engine::Engine::Current().Local<Slot>();
    if (!slot.instance) {
      if (T* found = engine::Engine::Current().FindObjectOfType<T>()) {
        slot.instance = engine::Ref<T>(found);
      } else {
        engine::Object& holder = engine::Object::Create("[" + engine::ShortTypeName(typeid(T)) + "]");
        T& made = holder.template AddComponent<T>();
        if (!slot.instance) slot.instance = engine::Ref<T>(&made);
      }
    }
    return *slot.instance;
  }
  /// The single T, or nullptr when there is none now.
  static T* existing() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->Local<Slot>().instance.get() : nullptr;
  }

  bool IsDestroy() const { return m_IsDestroy; }

  /// Authored in scenes: survive scene loads.
  bool permanent = false;

  template <class D>
  static void Describe(engine::Describer<D>& d) {
    d.Field("permanent", &MonoSingleton::permanent);
  }

 protected:
  /// The creation step; a deriving class that overrides it calls it first.
  void Awake() override {
    if (permanent) object().DontDestroyOnLoad();
    Slot& slot = engine::Engine::Current().Local<Slot>();
    if (!slot.instance) {
      slot.instance = engine::Ref<T>(static_cast<T*>(this));
    } else if (slot.instance.get() != this) {
      engine::Destroy(object());
      m_IsDestroy = true;
    }
  }

  bool m_IsDestroy = false;

 private:
  struct Slot {
    engine::Ref<T> instance;
  };
};

}  // namespace Velnari::DIradi
