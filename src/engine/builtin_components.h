#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

/// Registers the 3D layer's own component types, all allowed in bundles.
/// The engine does this when it starts.
void RegisterBuiltinComponents(ComponentRegistry& registry);

/// Adds the 3D layer's own steps to the frame: clip sampling, then 2D
/// contacts, at step 6.
void AddBuiltinSteps(Engine& engine);

}  // namespace engine
