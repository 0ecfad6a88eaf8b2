// Templates of a bundle: node trees become dormant object trees with the
// renderers, cameras and clips glTF describes and the components their
// extras carry. Built on the engine's thread only.

#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/animation/animation.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_errors.h"
#include "engine/assets/template.h"
#include "engine/assets/space_conversion.h"
#include "engine/core/engine.h"
#include "engine/render/renderer_components.h"

namespace engine {
namespace {

// Turns one template of a glTF bundle into a detached object tree wrapped in a Template. Build
// works in passes: it makes the objects of the nodes first, then adds renderers, cameras and
// components, then loads the component fields, binds bones and attaches clips. The passes share
// one builder's lists: MakeObject fills the node-to-object map, AddComponent queues fields and
// AddRenderer queues skins, and later passes consume them. The order matters because fields and
// bones may refer to objects anywhere in the tree. Malformed content ends the build with a
// BundleError.
constexpr double kShapeWeightScale = 100.0;  // glTF weights run 0-1, the engine's 0-100
constexpr float kDefaultFarPlane = 1000.0f;
// Serves both as the tolerance on a matrix's bottom row and as the length below which a scale axis
// or a quaternion counts as zero.
constexpr double kSmallest = 1e-12;

struct Pose {
  glm::dvec3 position{0};
  glm::dquat rotation{1, 0, 0, 0};
  glm::dvec3 scale{1};
};

/// A node's pose in engine space, from its matrix or its TRS.
Pose NodePose(const tinygltf::Node& node, int index) {
  Pose pose;
  // A matrix of 16 numbers wins over translation, rotation and scale. glTF stores it by columns,
  // as glm does, so c = 3, r = 0 reads element 12, the x of the translation.
  if (node.matrix.size() == 16) {
    glm::dmat4 m;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m[c][r] = node.matrix[static_cast<std::size_t>(c * 4 + r)];
    // Converted before it is taken apart, so position, scale and rotation all come out in engine
    // space.
    m = space::Matrix(m);
    // m[c][3] is the bottom row; unless it is 0, 0, 0, 1 the matrix is not affine and no position,
    // rotation and scale can express it.
    if (std::abs(m[0][3]) > kSmallest || std::abs(m[1][3]) > kSmallest || std::abs(m[2][3]) > kSmallest ||
        std::abs(m[3][3] - 1) > kSmallest)
      throw BundleError(fmt::format(bundle_text::kNodeMatrix, index));
    pose.position = glm::dvec3(m[3]);
    glm::dmat3 basis(m);
    pose.scale = {glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])};
    // Lengths lose the sign of a mirror and a quaternion cannot hold one, so x scale carries it
    // whichever axis was mirrored. A basis of diag(1, -2, 1) gives scale (-1, 2, 1), and dividing
    // by that leaves diag(-1, -1, 1), a half turn about z; together they give the same basis
    // again.
    if (glm::determinant(basis) < 0) pose.scale.x = -pose.scale.x;
    // An axis scaled to zero has no direction to recover and would divide by zero, so the rotation
    // then stays identity while the scale is kept. Only x can be negative here, hence its abs.
    if (std::abs(pose.scale.x) > kSmallest && pose.scale.y > kSmallest && pose.scale.z > kSmallest) {
      for (int c = 0; c < 3; ++c) basis[c] /= pose.scale[c];
      pose.rotation = glm::quat_cast(basis);
    }
    return pose;
  }
  if (node.translation.size() == 3)
    pose.position = space::Point(glm::dvec3(node.translation[0], node.translation[1], node.translation[2]));
  if (node.rotation.size() == 4) {
    const glm::dquat q = space::Rotation(node.rotation[0], node.rotation[1], node.rotation[2], node.rotation[3]);
    // A quaternion of zeros describes no rotation; identity stays in its place.
    if (glm::length(q) > kSmallest) pose.rotation = q;
  }
  // Mirroring x on both sides leaves a diagonal scale unchanged, so it is copied as it stands.
  if (node.scale.size() == 3) pose.scale = {node.scale[0], node.scale[1], node.scale[2]};
  return pose;
}

}  // namespace

/// Builds one template of a store.
class TemplateBuilder {
 public:
  // The initialisers build on each other: layout_ comes from store_ and spec_ from layout_, so the
  // members must stay declared in that order. The registry is the current engine's, which must
  // exist by now.
  TemplateBuilder(AssetStore& store, int index)
      : store_(store), m_(store.document().model), layout_(store.layout()),
        spec_(layout_.templates[static_cast<std::size_t>(index)]), index_(index),
        registry_(Engine::Current().registry()) {}

  std::shared_ptr<Template> Build(std::size_t entry) {
    std::unique_ptr<Object> root;
    if (spec_.root >= 0) {
      root = MakeTree(spec_.root);
    } else {
      // Several roots gather under an extra object named after the template. It stands for no
      // node, so it is in neither objects_ nor made_ and gets no parts from extras.
      root = Object::CreateDetached(spec_.name);
      for (int node : spec_.roots) root->AddChild(MakeTree(node));
    }
    // Taken before the tree moves into the template; the move passes on ownership and leaves the
    // object at its address.
    root_ = root.get();
    auto made = std::make_shared<Template>(spec_.name, std::move(root));
    store_.kept_[entry] = made;  // so that references back to this template resolve
    for (int node : made_) AddParts(node);
    // Runs after AddParts has visited the whole tree, so a field can refer to a component of a
    // node that comes later.
    LoadFields();
    BindBones();
    AddAnimation();
    return made;
  }

 private:
  // A field seen by AddComponent and loaded later by LoadFields. The pointers own nothing, and
  // value points into the parsed extras, which must stay unchanged until then.
  struct PendingField {
    Object* object;
    Component* component;
    const ComponentType* type;
    const FieldInfo* field;
    const Json* value;
  };

  /// The objects of a node and its subtree, depth first, children in order.
  std::unique_ptr<Object> MakeTree(int node) {
    auto top = MakeObject(node);
    // An explicit stack keeps deep trees off the call stack. A parent is made before its children,
    // but the last sibling's subtree is expanded first: if 0 has children 1 and 2, with 3 under 1
    // and 4 under 2, the order made is 0, 1, 2, 4, 3.
    std::vector<std::pair<Object*, int>> stack{{top.get(), node}};
    while (!stack.empty()) {
      // Copied out before the pop, since the pushes below may reuse or reallocate the stack's
      // storage.
      auto [parent, at] = stack.back();
      stack.pop_back();
      for (int child : m_.nodes[static_cast<std::size_t>(at)].children) {
        Object& made = parent->AddChild(MakeObject(child));
        stack.emplace_back(&made, child);
      }
    }
    return top;
  }

  std::unique_ptr<Object> MakeObject(int node) {
    auto object = Object::CreateDetached(layout_.names[static_cast<std::size_t>(node)]);
    objects_[node] = object.get();
    made_.push_back(node);
    const tinygltf::Node& source = m_.nodes[static_cast<std::size_t>(node)];
    Pose pose = NodePose(source, node);
    if (source.camera >= 0) {
      // The camera's half turn below would turn a mesh on the same node with it.
      if (source.mesh >= 0) throw BundleError(fmt::format(bundle_text::kCameraWithMesh, node));
      pose.rotation = space::CameraNodeRotation(pose.rotation);
    }
    // Undoes the half turn given to a camera parent. A child at (1, 2, 3) is stored at (-1, 2,
    // -3), which the parent's turn brings back to (1, 2, 3). For a camera under a camera both
    // turns apply, on opposite sides of the rotation, so their order does not matter.
    if (const int parent = layout_.parent[static_cast<std::size_t>(node)];
        parent >= 0 && m_.nodes[static_cast<std::size_t>(parent)].camera >= 0) {
      pose.position = space::UnderCamera(pose.position);
      pose.rotation = space::UnderCamera(pose.rotation);
    }
    object->transform().SetLocalPosition(pose.position);
    object->transform().SetLocalRotation(pose.rotation);
    object->transform().SetLocalScale(pose.scale);
    return object;
  }

  [[noreturn]] void Shape(int node, const char* key, const char* what) const {
    throw BundleError(fmt::format(bundle_text::kExtrasShape, "node", node, key, what));
  }

  /// Renderer and camera from glTF, then the components of the extras:
  /// {"active": bool, "layer": n, "components": [{"type": name, "enabled"?,
  /// field: value, ...}]}.
  void AddParts(int node) {
    Object& object = *objects_.at(node);
    const tinygltf::Node& source = m_.nodes[static_cast<std::size_t>(node)];
    if (source.mesh >= 0) AddRenderer(object, source);
    if (source.camera >= 0) AddCamera(object, m_.cameras[static_cast<std::size_t>(source.camera)]);
    const Json& extras = Extras(store_.document().json, "nodes", node);
    if (!extras.is_object()) return;
    if (auto it = extras.find("active"); it != extras.end()) {
      if (!it->is_boolean()) Shape(node, ".active", "true or false");
      object.SetActive(it->get<bool>());
    }
    if (auto it = extras.find("layer"); it != extras.end()) {
      // Both ends, 0 and 31, are allowed; a number written as 3.0 is refused because JSON parsing
      // makes it a float.
      if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) Shape(node, ".layer", "a layer from 0 to 31");
      object.SetLayer(it->get<int>());
    }
    if (auto it = extras.find("components"); it != extras.end()) {
      if (!it->is_array()) Shape(node, ".components", "a list of components");
      for (const Json& spec : *it) AddComponent(object, spec);
    }
  }

  void AddComponent(Object& object, const Json& spec) {
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
      throw BundleError(fmt::format(bundle_text::kComponentType, object.name()));
    const std::string name = spec["type"].get<std::string>();
    const ComponentType* type = registry_.Find(name);
    // A registered type without a create function is reported just like an unknown name.
    if (!type || !type->create) throw BundleError(fmt::format(bundle_text::kUnknownComponent, object.name(), name));
    if (!type->content) throw BundleError(fmt::format(bundle_text::kNotContent, object.name(), name));
    // The component joins its object at once; "enabled" takes effect in this loop, while the other
    // fields wait in pending_.
    Component& component = object.AddComponent(type->create());
    for (const auto& [key, value] : spec.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean())
          throw BundleError(fmt::format(bundle_text::kFieldValue, object.name(), name, key, "must be true or false"));
        component.SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (!field) throw BundleError(fmt::format(bundle_text::kUnknownField, object.name(), name, key));
      pending_.push_back({&object, &component, type, field, &value});
    }
  }

  void LoadFields() {
    BundleFieldContext context(store_, index_, &objects_);
    for (const PendingField& p : pending_) {
      // The reader's error tells only what is wrong with the value, so object, component and field
      // names are added here. A JSON type mismatch is reported the same way.
      try {
        p.field->load(*p.component, *p.value, context);
      } catch (const FieldError& e) {
        throw BundleError(fmt::format(bundle_text::kFieldValue, p.object->name(), p.type->name, p.field->name, e.what()));
      } catch (const nlohmann::json::exception& e) {
        throw BundleError(fmt::format(bundle_text::kFieldValue, p.object->name(), p.type->name, p.field->name, e.what()));
      }
    }
  }

  void AddRenderer(Object& object, const tinygltf::Node& node) {
    const tinygltf::Mesh& mesh = m_.meshes[static_cast<std::size_t>(node.mesh)];
    // The first primitive speaks for the mesh, as glTF requires the same morph targets on all its
    // primitives.
    const bool shapes = !mesh.primitives.empty() && !mesh.primitives[0].targets.empty();
    MeshRenderer* renderer = nullptr;
    // Morph targets need the skinned renderer even without a skin; only nodes with a skin are
    // queued for BindBones.
    if (node.skin >= 0 || shapes) {
      auto& skinned = object.AddComponent<SkinnedMeshRenderer>();
      // Weights on the node replace the mesh's defaults, as glTF prescribes. A weight of 0.25 is
      // set as 25.
      const std::vector<double>& weights = node.weights.empty() ? mesh.weights : node.weights;
      for (std::size_t i = 0; i < weights.size(); ++i)
        skinned.SetBlendShapeWeight(i, static_cast<float>(weights[i] * kShapeWeightScale));
      if (node.skin >= 0) skinned_.emplace_back(&skinned, node.skin);
      renderer = &skinned;
    } else {
      renderer = &object.AddComponent<MeshRenderer>();
    }
    renderer->mesh = std::static_pointer_cast<Mesh>(store_.Get(static_cast<std::size_t>(store_.MeshEntry(node.mesh, node.skin))));
    // One material per primitive in the same order, so a material's position matches its
    // primitive's.
    for (const tinygltf::Primitive& p : mesh.primitives)
      renderer->sharedMaterials.push_back(
          std::static_pointer_cast<Material>(store_.Get(static_cast<std::size_t>(store_.MaterialEntry(p.material)))));
  }

  static void AddCamera(Object& object, const tinygltf::Camera& source) {
    auto& camera = object.AddComponent<Camera>();
    if (source.type == "orthographic") {
      camera.orthographic = true;
      camera.orthographicSize = static_cast<float>(source.orthographic.ymag);
      camera.nearClipPlane = static_cast<float>(source.orthographic.znear);
      camera.farClipPlane = static_cast<float>(source.orthographic.zfar);
    } else {
      camera.fieldOfView = static_cast<float>(glm::degrees(source.perspective.yfov));
      camera.nearClipPlane = static_cast<float>(source.perspective.znear);
      // glTF may leave out zfar to mean an endless view; it then reads as 0 and the default
      // distance is used.
      camera.farClipPlane = source.perspective.zfar > 0 ? static_cast<float>(source.perspective.zfar) : kDefaultFarPlane;
    }
  }

  /// Bones by name below the template's root; the root bone is the skin's
  /// skeleton or its first joint.
  void BindBones() {
    for (auto [renderer, skin_index] : skinned_) {
      const tinygltf::Skin& skin = m_.skins[static_cast<std::size_t>(skin_index)];
      // On failure the first bone left unbound is looked up, by its position in boneNames, to name
      // it in the error.
      if (!renderer->BindBones(*root_)) {
        std::string missing;
        for (std::size_t i = 0; i < renderer->bones.size() && missing.empty(); ++i)
          if (!renderer->bones[i]) missing = renderer->mesh->boneNames[i];
        throw BundleError(fmt::format(bundle_text::kSkinTemplate, skin_index, missing, spec_.name));
      }
      const int root_bone = skin.skeleton >= 0 ? skin.skeleton : skin.joints[0];
      // The map holds this template's nodes alone, so a root bone that lies outside the template
      // is refused.
      auto found = objects_.find(root_bone);
      Object* bone = found == objects_.end() ? nullptr : found->second;
      if (!bone) throw BundleError(fmt::format(bundle_text::kSkinTemplate, skin_index, layout_.names[static_cast<std::size_t>(root_bone)], spec_.name));
      renderer->rootBone = Ref<Object>(bone);
    }
  }

  /// The clips that animate this template, on an Animation of its root
  /// unless the root's extras bring one of their own.
  void AddAnimation() {
    const std::vector<int>& clips = store_.ClipsOf(index_);
    // Needs the components from AddParts in place: an Animation brought by the root's extras is
    // left as it is, without these clips.
    if (clips.empty() || root_->GetComponent<Animation>()) return;
    auto& animation = root_->AddComponent<Animation>();
    for (int entry : clips)
      animation.clips.push_back(std::static_pointer_cast<AnimationClip>(store_.Get(static_cast<std::size_t>(entry))));
    // The first clip becomes the default; the early return above guarantees there is one.
    animation.clip = animation.clips.front();
  }

  AssetStore& store_;
  const tinygltf::Model& m_;
  const NodeLayout& layout_;
  const TemplateLayout& spec_;
  int index_;
  const ComponentRegistry& registry_;
  std::unordered_map<int, Object*> objects_;  // the objects of this template's nodes
  std::vector<int> made_;         // the nodes of this template, as made
  Object* root_ = nullptr;
  std::vector<PendingField> pending_;
  std::vector<std::pair<SkinnedMeshRenderer*, int>> skinned_;
};

// entry is the slot in the store's kept_ list and template_index the position in the layout's
// templates; the two are not interchangeable. The builder lives just for this call.
std::shared_ptr<Asset> AssetStore::BuildTemplate(std::size_t entry, int template_index) {
  return TemplateBuilder(*this, template_index).Build(entry);
}

}  // namespace engine
