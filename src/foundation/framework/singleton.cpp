#include "foundation/framework/singleton.h"

#include <memory>

#include "engine/core/engine.h"

namespace Velnari {

/// Owns the instance for the running engine; the engine drops it on stop.
struct Singleton::Slot {
  std::unique_ptr<Singleton> instance;
  ~Slot() {
    // No lock: the engine stops on its own thread, and no other thread may
    // use it meanwhile.
    Singleton* mine = instance.get();
    if (mine) _instance.compare_exchange_strong(mine, nullptr);
  }
};

std::atomic<Singleton*> Singleton::_instance{nullptr};
std::mutex Singleton::_syslock;

Singleton& Singleton::GetInstance() {
  Singleton* found = _instance.load(std::memory_order_acquire);
  if (found) return *found;
  std::lock_guard lock(_syslock);  // released on every way out, a throw included
  found = _instance.load(std::memory_order_relaxed);
  if (!found) {
    auto& slot = engine::Engine::Current().Local<Slot>();
    slot.instance.reset(new Singleton());
    found = slot.instance.get();
    _instance.store(found, std::memory_order_release);
  }
  return *found;
}

}  // namespace Velnari
