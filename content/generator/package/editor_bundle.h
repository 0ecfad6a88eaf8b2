#pragma once

#include <cstdint>
#include <vector>

namespace kit {

/// The in-engine editor's pictures (packaged/ui/editor): one sprite of each
/// picture of PaintEditorSprites, named like it.
std::vector<std::uint8_t> EditorInterfaceBundle();

}  // namespace kit
