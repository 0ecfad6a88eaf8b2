#pragma once

#include <cstdint>
#include <vector>

namespace kit {

/// The app's shared interface pictures (packaged/ui/common): one sprite of
/// each picture of PaintInterfaceSprites, named like it.
std::vector<std::uint8_t> InterfaceBundle();

}  // namespace kit
