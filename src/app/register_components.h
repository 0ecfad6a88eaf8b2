#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Velnari {

/// Registers every component type of the system with the running engine.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace Velnari
