#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the 3D layer's own component types, all allowed in bundles.
/// The engine does this when it starts.
void RegisterBuiltinComponents(ComponentRegistry& registry);

}  // namespace engine
