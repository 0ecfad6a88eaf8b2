#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/engine.h"

namespace Velnari::DIradi {

/// Base of a plain (non-component) singleton T. `Instance()` makes T with its
/// parameterless constructor on first use; a T with a private constructor
/// declares `friend class DIradi::Singleton<T>`. The instance belongs to the
/// running engine, so a stop forgets it; `Destroy()` forgets it sooner.
/// Main thread only; throws std::logic_error when no engine runs.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    Slot& slot = engine::Engine::Current().Local<Slot>();
    if (!slot.instance) slot.instance.reset(new T());
    return *slot.instance;
  }
  /// The next `Instance()` makes a new T.
  static void Destroy() {
    if (engine::Engine* running = engine::Engine::TryCurrent()) running->Local<Slot>().instance.reset();
  }

 protected:
  Singleton() = default;

 private:
  struct Slot {
    std::unique_ptr<T> instance;
  };
};

}  // namespace Velnari::DIradi

namespace Velnari::Utils {

/// The same as DIradi::Singleton, for a T with a public parameterless
/// constructor.
template <class T>
class Singleton {
 public:
  static T& instance() {
    static_assert(std::is_default_constructible_v<T>, "T needs a public parameterless constructor");
    return DIradi::Singleton<T>::Instance();
  }

 protected:
  Singleton() = default;
};

}  // namespace Velnari::Utils
