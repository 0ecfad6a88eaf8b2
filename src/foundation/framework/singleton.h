#pragma once

#include <atomic>
#include <mutex>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Velnari {

/// The recorder flags shared by the capture scenes. `GetInstance()` may be
/// called from any thread: the first call makes the instance under a lock.
/// The instance belongs to the running engine, so a stop forgets it; the
/// flags keep their values across scene loads. The flags themselves are read
/// and written on the main thread only.
class Singleton {
 public:
  /// The instance, made on the first call; throws std::logic_error when no
  /// engine runs.
  static Singleton& GetInstance();

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  /// True while the colour swatch grid builds its swatches.
  bool mInitUINow = false;
  /// True while a movie is rendered frame by frame: the video recorder then
  /// stamps its frames at exactly 15 per second instead of reading its clock.
  bool mBGIFRenderNow = false;
  /// The second avatar of a two-avatar movie render, destroyed when it stops.
  engine::Ref<engine::Object> mDoubleCharator;

 private:
  struct Slot;
  Singleton() = default;

  // The running engine's instance, or null. Set under `_syslock`; cleared
  // when the engine stops.
  static std::atomic<Singleton*> _instance;
  static std::mutex _syslock;
};

}  // namespace Velnari
