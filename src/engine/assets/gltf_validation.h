#pragma once

// Internal to the bundle loader.

#include <string>
#include <vector>

#include "engine/assets/gltf_document.h"

namespace engine {

/// The deepest a node may lie below its scene root.
inline constexpr int kMaxNodeDepth = 256;
/// The most joints a skin may have (bone indices are 16 bits).
inline constexpr std::size_t kMaxSkinJoints = 65535;

/// One template: a scene root node (`root` >= 0), or, for a plain file, an
/// object of its own named `name` (`root` == -1) holding every scene root.
struct TemplateLayout {
  std::string name;
  int root = -1;
  std::vector<int> roots;
};

/// How a checked model's nodes become templates: each node's parent (-1
/// for none), object name, template (-1 for a node outside every template)
/// and path below its template's root object ("" for the root itself).
struct NodeLayout {
  std::vector<int> parent;
  std::vector<std::string> names;
  std::vector<int> templateOf;
  std::vector<std::string> path;
  std::vector<TemplateLayout> templates;
  int scene = -1;         // the scene read, or -1 when the file has none
  bool authored = false;  // made for the engine: each scene root is a template
};

/// Checks every index, accessor and number of the model that the builders
/// rely on, refuses node cycles and nodes with two parents, and lays out
/// the templates. A plain file's one template is named `plain_name`. Throws
/// BundleError without a file name.
NodeLayout ValidateModel(const GltfDocument& document, const std::string& plain_name);

}  // namespace engine
