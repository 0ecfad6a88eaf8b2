/*
 * Checks a loaded glTF model and sorts its nodes into templates. ValidateModel runs the accessor
 * check and then one pass per kind of object; those passes share the helpers Index, Finite and
 * Bounded, which throw BundleError at the first bad value. The order matters: Parents builds the
 * parent table and rules out cycles, SceneRoots reads that table while choosing the roots, and
 * Place walks down from the roots relying on the walk to end. Nodes not reached from a chosen root
 * keep template -1 and an empty path.
 */
#include "engine/assets/gltf_validation.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/assets/accessor_reader.h"
#include "engine/assets/bundle_errors.h"

namespace engine {
namespace {

/// Refuses `value` unless it indexes `count` things (or is -1 when `optional`).
void Index(std::string_view what, std::size_t at, std::string_view field, int value, std::size_t count,
           std::string_view things, bool optional = true) {
  // Only -1 stands for an absent reference; -2 falls through and is refused.
  if (optional && value == -1) return;
  // An index equal to `count` is refused: with 3 nodes, 2 passes and 3 does not, and with a count
  // of 0 nothing does.
  if (value < 0 || static_cast<std::size_t>(value) >= count)
    throw BundleError(fmt::format(bundle_text::kBadIndex, what, at, field, value, count, things));
}

// Refuses NaN and infinities. An empty list passes, so callers need no test for an absent array.
void Finite(std::string_view what, std::size_t at, const std::vector<double>& values) {
  for (double v : values)
    if (!std::isfinite(v)) throw BundleError(fmt::format(bundle_text::kNotFinite, what, at));
}

/// Positions and key times must declare their bounds.
void Bounded(const tinygltf::Model& m, int accessor, const std::string& what) {
  // `accessor` is used here without a range check, so callers pass it through Index first.
  const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessor)];
  if (a.minValues.empty() || a.maxValues.empty()) throw BundleError(fmt::format(bundle_text::kAccessorNoBounds, what, accessor));
}

void CheckMeshes(const tinygltf::Model& m) {
  const std::size_t accessors = m.accessors.size();
  for (std::size_t i = 0; i < m.meshes.size(); ++i) {
    Finite("mesh", i, m.meshes[i].weights);
    for (const tinygltf::Primitive& p : m.meshes[i].primitives) {
      // A listed attribute must point at a real accessor, so -1 is refused here, while `indices`
      // and `material` below may be absent.
      for (const auto& [name, accessor] : p.attributes) Index("mesh", i, name, accessor, accessors, "accessors", false);
      Index("mesh", i, "indices", p.indices, accessors, "accessors");
      Index("mesh", i, "material", p.material, m.materials.size(), "materials");
      for (const auto& target : p.targets)
        for (const auto& [name, accessor] : target) Index("mesh", i, name, accessor, accessors, "accessors", false);
      // Recovers the primitive's position for the messages from its address; this holds because
      // `p` is a reference into the contiguous vector, not a copy.
      const std::size_t j = static_cast<std::size_t>(&p - m.meshes[i].primitives.data());
      // The Index loops above have already made these accessor numbers valid for Bounded, for
      // attributes and targets alike. A primitive or target without POSITION is let through.
      if (auto it = p.attributes.find("POSITION"); it != p.attributes.end())
        Bounded(m, it->second, fmt::format("mesh {} primitive {} POSITION", i, j));
      for (std::size_t t = 0; t < p.targets.size(); ++t)
        if (auto it = p.targets[t].find("POSITION"); it != p.targets[t].end())
          Bounded(m, it->second, fmt::format("mesh {} primitive {} target {} POSITION", i, j, t));
    }
  }
}

void CheckSkinsAndCameras(const tinygltf::Model& m) {
  for (std::size_t i = 0; i < m.skins.size(); ++i) {
    const tinygltf::Skin& skin = m.skins[i];
    if (skin.joints.empty() || skin.joints.size() > kMaxSkinJoints)
      throw BundleError(fmt::format(bundle_text::kSkinJoints, i, skin.joints.size(), kMaxSkinJoints));
    for (int joint : skin.joints) Index("skin", i, "joints", joint, m.nodes.size(), "nodes", false);
    Index("skin", i, "skeleton", skin.skeleton, m.nodes.size(), "nodes");
    Index("skin", i, "inverseBindMatrices", skin.inverseBindMatrices, m.accessors.size(), "accessors");
  }
  for (std::size_t i = 0; i < m.cameras.size(); ++i) {
    const tinygltf::Camera& c = m.cameras[i];
    // Both projections are tested whatever kind the camera is, so a value in the half it does not
    // use must be finite too.
    Finite("camera", i, {c.perspective.yfov, c.perspective.znear, c.perspective.zfar, c.orthographic.ymag,
                         c.orthographic.znear, c.orthographic.zfar});
  }
}

void CheckMaterialsAndTextures(const tinygltf::Model& m) {
  for (std::size_t i = 0; i < m.textures.size(); ++i) {
    Index("texture", i, "source", m.textures[i].source, m.images.size(), "images");
    Index("texture", i, "sampler", m.textures[i].sampler, m.samplers.size(), "samplers");
  }
  for (std::size_t i = 0; i < m.materials.size(); ++i) {
    const tinygltf::PbrMetallicRoughness& pbr = m.materials[i].pbrMetallicRoughness;
    Index("material", i, "baseColorTexture", pbr.baseColorTexture.index, m.textures.size(), "textures");
    // The other maps are read only to tell data textures from colour ones.
    Index("material", i, "metallicRoughnessTexture", pbr.metallicRoughnessTexture.index, m.textures.size(), "textures");
    Index("material", i, "normalTexture", m.materials[i].normalTexture.index, m.textures.size(), "textures");
    Index("material", i, "occlusionTexture", m.materials[i].occlusionTexture.index, m.textures.size(), "textures");
    Index("material", i, "emissiveTexture", m.materials[i].emissiveTexture.index, m.textures.size(), "textures");
    Finite("material", i, pbr.baseColorFactor);
    if (!std::isfinite(m.materials[i].alphaCutoff)) throw BundleError(fmt::format(bundle_text::kNotFinite, "material", i));
  }
}

void CheckAnimations(const tinygltf::Model& m) {
  for (std::size_t i = 0; i < m.animations.size(); ++i) {
    const tinygltf::Animation& a = m.animations[i];
    for (const tinygltf::AnimationChannel& c : a.channels) {
      // A channel's sampler counts within its own animation: if this one has 2 samplers, index 2
      // is refused however many the others have.
      Index("animation", i, "sampler", c.sampler, a.samplers.size(), "samplers", false);
      // A channel without a target node is refused, not skipped.
      Index("animation", i, "node", c.target_node, m.nodes.size(), "nodes", false);
    }
    for (std::size_t s = 0; s < a.samplers.size(); ++s) {
      Index("animation", i, "input", a.samplers[s].input, m.accessors.size(), "accessors", false);
      Index("animation", i, "output", a.samplers[s].output, m.accessors.size(), "accessors", false);
      // Stays after the Index call on `input`, since Bounded looks the accessor up directly.
      Bounded(m, a.samplers[s].input, fmt::format("animation {} sampler {} input", i, s));
    }
  }
}

void CheckNodeFields(const tinygltf::Model& m) {
  for (std::size_t i = 0; i < m.nodes.size(); ++i) {
    const tinygltf::Node& n = m.nodes[i];
    Index("node", i, "mesh", n.mesh, m.meshes.size(), "meshes");
    Index("node", i, "skin", n.skin, m.skins.size(), "skins");
    Index("node", i, "camera", n.camera, m.cameras.size(), "cameras");
    // The rows refer to the node's own vectors, so no numbers are copied; `size` is the length a
    // given array must have.
    const struct { const char* name; const std::vector<double>& values; std::size_t size; } arrays[] = {
        {"translation", n.translation, 3}, {"rotation", n.rotation, 4}, {"scale", n.scale, 3}, {"matrix", n.matrix, 16}};
    for (const auto& a : arrays) {
      // An empty array means the property was not given. A rotation with 3 numbers is refused, as
      // it needs 4.
      if (!a.values.empty() && a.values.size() != a.size)
        throw BundleError(fmt::format(bundle_text::kNodeArray, i, a.name, a.size));
      Finite("node", i, a.values);
    }
    Finite("node", i, n.weights);
  }
}

/// Parents from the children lists; refuses a second parent, a node that is
/// its own child, and cycles.
std::vector<int> Parents(const tinygltf::Model& m) {
  std::vector<int> parent(m.nodes.size(), -1);
  for (std::size_t i = 0; i < m.nodes.size(); ++i)
    for (int child : m.nodes[i].children) {
      // Has to come before `child` is used as an index into `parent`.
      Index("node", i, "children", child, m.nodes.size(), "nodes", false);
      if (static_cast<std::size_t>(child) == i) throw BundleError(fmt::format(bundle_text::kOwnChild, i));
      int& p = parent[static_cast<std::size_t>(child)];
      // Also catches a child listed twice by the same node, as the first listing has filled the
      // slot. If nodes 0 and 1 both list 2, parent[2] becomes 0 and the pass for node 1 throws.
      if (p != -1) throw BundleError(fmt::format(bundle_text::kTwoParents, child, p, i));
      p = static_cast<int>(i);
    }
  // With one parent each, a cycle is a walk up that never ends: it shows as
  // a walk longer than there are nodes. Depth is bounded for the rest.
  for (std::size_t i = 0; i < m.nodes.size(); ++i) {
    int steps = 0;
    // Meeting i again means a cycle through i. A node hanging below a cycle never meets itself, so
    // the step count stops it: among 3 nodes without a cycle the longest walk is 2 steps.
    for (int at = parent[i]; at != -1; at = parent[static_cast<std::size_t>(at)]) {
      if (at == static_cast<int>(i) || static_cast<std::size_t>(++steps) > m.nodes.size())
        throw BundleError(fmt::format(bundle_text::kCycle, i));
      // A node 256 steps below its root passes, one at 257 is refused. This also caps the work per
      // node in a large file.
      if (steps > kMaxNodeDepth) throw BundleError(fmt::format(bundle_text::kTooDeep, i, kMaxNodeDepth));
    }
  }
  return parent;
}

/// The scene's root nodes: the default scene's, scene 0's, or every node
/// without a parent when the file has no scene.
std::vector<int> SceneRoots(const tinygltf::Model& m, const std::vector<int>& parent, int& scene) {
  scene = m.defaultScene >= 0 ? m.defaultScene : (m.scenes.empty() ? -1 : 0);
  std::vector<int> roots;
  if (scene >= 0) {
    // A default scene past the end of the list is refused here, before it is used as an index.
    Index("the file", 0, "scene", scene, m.scenes.size(), "scenes");
    std::vector<bool> seen(m.nodes.size(), false);
    for (int node : m.scenes[static_cast<std::size_t>(scene)].nodes) {
      Index("scene", static_cast<std::size_t>(scene), "nodes", node, m.nodes.size(), "nodes", false);
      // Such a node could be placed twice, once as a root and once below its parent.
      if (parent[static_cast<std::size_t>(node)] != -1)
        throw BundleError(fmt::format(bundle_text::kRootHasParent, scene, node, parent[static_cast<std::size_t>(node)]));
      if (seen[static_cast<std::size_t>(node)]) throw BundleError(fmt::format(bundle_text::kRootTwice, scene, node));
      seen[static_cast<std::size_t>(node)] = true;
      roots.push_back(node);
    }
  } else {
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
      if (parent[i] == -1) roots.push_back(static_cast<int>(i));
  }
  return roots;
}

/// Made for the engine: its scene carries extras, or a node carries components.
bool Authored(const GltfDocument& d, int scene) {
  if (scene >= 0 && Extras(d.json, "scenes", scene).is_object()) return true;
  // Looks at all nodes of the file, including those outside the chosen scene.
  for (std::size_t i = 0; i < d.model.nodes.size(); ++i)
    if (Extras(d.json, "nodes", static_cast<int>(i)).contains("components")) return true;
  return false;
}

// Gives `node` and everything below it the template index `tmpl` and a path of names joined by
// slashes. Starting from "", a child B gets "B" and its child C "B/C"; starting from "A" they get
// "A/B" and "A/B/C". It keeps its own stack instead of recursing, and ends because Parents has
// refused cycles and second parents.
void Place(NodeLayout& layout, const tinygltf::Model& m, int node, int tmpl, const std::string& path) {
  std::vector<std::pair<int, std::string>> stack{{node, path}};
  while (!stack.empty()) {
    // Copies the entry, because a reference to it would dangle after pop_back.
    auto [at, at_path] = stack.back();
    stack.pop_back();
    layout.templateOf[static_cast<std::size_t>(at)] = tmpl;
    layout.path[static_cast<std::size_t>(at)] = at_path;
    for (int child : m.nodes[static_cast<std::size_t>(at)].children) {
      const std::string& name = layout.names[static_cast<std::size_t>(child)];
      stack.emplace_back(child, at_path.empty() ? name : at_path + "/" + name);
    }
  }
}

}  // namespace

NodeLayout ValidateModel(const GltfDocument& document, const std::string& plain_name) {
  const tinygltf::Model& m = document.model;
  CheckAccessors(m);
  CheckMeshes(m);
  CheckSkinsAndCameras(m);
  CheckMaterialsAndTextures(m);
  CheckAnimations(m);
  CheckNodeFields(m);

  NodeLayout layout;
  layout.parent = Parents(m);
  layout.names.resize(m.nodes.size());
  // A nameless node is named after its index, so node 4 becomes "node4". Place builds paths from
  // these names, so they are filled in first.
  for (std::size_t i = 0; i < m.nodes.size(); ++i)
    layout.names[i] = m.nodes[i].name.empty() ? fmt::format("node{}", i) : m.nodes[i].name;
  layout.templateOf.assign(m.nodes.size(), -1);
  layout.path.assign(m.nodes.size(), std::string());

  int scene = -1;
  const std::vector<int> roots = SceneRoots(m, layout.parent, scene);
  // A file that holds only images or only meshes passes this test and ends up with no templates.
  if (roots.empty() && m.nodes.empty() && m.scenes.empty() && m.meshes.empty() && m.images.empty() &&
      !(scene >= 0 && Extras(document.json, "scenes", scene).is_object()))
    throw BundleError(bundle_text::kNoScene);
  layout.scene = scene;
  layout.authored = Authored(document, scene);
  if (layout.authored) {
    for (int root : roots) {
      // The root's own path is empty, so the paths below it leave its name out.
      layout.templates.push_back({layout.names[static_cast<std::size_t>(root)], root, {root}});
      Place(layout, m, root, static_cast<int>(layout.templates.size()) - 1, "");
    }
  } else if (!roots.empty()) {
    // The single template has index 0 and sits above all the roots, so each root's path starts
    // with its own name. Without roots the list of templates stays empty.
    layout.templates.push_back({plain_name, -1, roots});
    for (int root : roots) Place(layout, m, root, 0, layout.names[static_cast<std::size_t>(root)]);
  }
  return layout;
}

}  // namespace engine
