#pragma once

#include "engine/core/registry.h"

namespace Velnari::Characters {

/// The avatar's components: what avatar templates carry (the content types
/// bundles may hold) and the managers that scenes place.
void RegisterAvatarComponents(engine::ComponentRegistry& registry);

}  // namespace Velnari::Characters
