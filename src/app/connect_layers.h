#pragma once

namespace Velnari {

/// Connects what a lower layer asks of higher ones (the shell's hooks), for
/// the running engine.
void ConnectLayers();

}  // namespace Velnari
