#pragma once

#include <velnari/velnari.h>

namespace Velnari {

/// The device tables the host gave, kept for the running engine. Only the
/// tables within the host's `size` are read; the rest count as absent.
struct Devices {
  velnari_devices tables{};
  static const Devices& Current();
};

void InstallDevices(const velnari_devices* devices);

}  // namespace Velnari
