#pragma once

#include "engine/core/registry.h"

namespace Velnari::Characters {

/// Registers the in-engine editor's frame: the top bar and its tabs, the sex
/// screen, the profile viewer and the rotaters.
void RegisterEditorFrame(engine::ComponentRegistry& registry);

}  // namespace Velnari::Characters
