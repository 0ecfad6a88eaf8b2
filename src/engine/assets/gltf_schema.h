#pragma once

// Internal to the bundle loader.

#include "engine/core/registry.h"

namespace engine {

/// Checks the JSON chunk of a glTF binary against the shapes glTF 2.0 gives
/// its properties, before tinygltf reads it: tinygltf takes a property of
/// the wrong type, or -1 for an index, as absent, and would build from a
/// file that says something else. Every known property must be of its type
/// and in its range (an index a whole number from 0, a count from 1, an
/// enumeration one of its values, a number finite), every required one
/// present. Unknown properties, `extras` and `extensions` are left to their
/// readers. Throws BundleError naming the property's path, without a file
/// name.
void CheckGltfSchema(const Json& json);

}  // namespace engine
