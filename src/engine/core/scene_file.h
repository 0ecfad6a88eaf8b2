#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace engine {

class Object;

/// Reads the object trees of a scene file, dormant (outside every scene).
/// The file is a JSON object {"objects": [...]}; each object is
///   {"name", "id"?, "active"?, "position"?, "rotation"? (Euler degrees),
///    "scale"?, "components"?: [{"type": name, field: value, ...}], "children"?}
/// and a reference to another object of the file is {"ref": id}. An unknown
/// component, field or key, a bad value or a dangling reference throws
/// SceneError naming the file and the object.
std::vector<std::unique_ptr<Object>> ReadSceneFile(const std::filesystem::path& file,
                                                   const ComponentRegistry& registry);

/// The same, for objects already parsed; `source` names them in errors.
std::vector<std::unique_ptr<Object>> ReadObjectTrees(const Json& objects, const std::string& source,
                                                     const ComponentRegistry& registry);

}  // namespace engine
