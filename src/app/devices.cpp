/*
 * Keeps a copy of the host's device tables in the running engine's Devices, so an engine must
 * exist before either function is called.
 */
#include "app/devices.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"

namespace Velnari {

const Devices& Devices::Current() { return engine::Engine::Current().Local<Devices>(); }

void InstallDevices(const velnari_devices* devices) {
  Devices& installed = engine::Engine::Current().Local<Devices>();
  installed.tables = velnari_devices{};
  installed.tables.size = sizeof(velnari_devices);
  if (!devices || devices->size <= sizeof(size_t)) return;
  // A host built against an older header passes a smaller table.
  const std::size_t known = std::min(devices->size, sizeof(velnari_devices));
  // Copying starts after the size field, so tables.size keeps this build's value and entries
  // beyond the host's size stay zero.
  std::memcpy(reinterpret_cast<char*>(&installed.tables) + sizeof(size_t),
              reinterpret_cast<const char*>(devices) + sizeof(size_t), known - sizeof(size_t));
}

}  // namespace Velnari
