#pragma once

namespace engine {

class ComponentRegistry;
class Engine;

/// Registers the interface components (all content: bundles may carry them).
void RegisterUiComponents(ComponentRegistry& registry);
/// Adds the interface's step to a frame: pointer events at step 2.
void AddUiSteps(Engine& engine);

}  // namespace engine
