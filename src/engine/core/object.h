#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

/// A node of the scene tree. A scene owns its root objects and each object
/// owns its children and components. An object is active in the hierarchy
/// when it and all its ancestors are active and it stands in a loaded scene;
/// an object outside every scene (a template) is dormant and none of its
/// components is ever called.
class Object : public Tracked {
 public:
  explicit Object(std::string name = "Object");
  ~Object() override;

  /// A new active object at the root of the active scene.
  static Object& Create(std::string name);
  /// A new object outside every scene: dormant until it is attached.
  static std::unique_ptr<Object> CreateDetached(std::string name);

  /// Puts a detached object at the root of `scene`, where it wakes if active.
  static Object& PlaceInScene(std::unique_ptr<Object> detached, Scene& scene);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// The layer (0 to 31) that cameras cull by.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Hierarchy.
  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object& child(std::size_t index) const { return *children_.at(index); }
  /// The direct child with this name, or nullptr.
  Object* FindChild(std::string_view name) const;
  /// The object at a "/"-separated path of child names below this one.
  Object* Find(std::string_view path) const;
  /// The first object of this name in the subtree, this one included.
  Object* FindInSubtree(std::string_view name);
  /// Moves this object under `parent` (nullptr: to the root of the active
  /// scene, or of its own scene when it has one). With `keep_world_pose` the
  /// world pose stays and the local one changes; otherwise the local pose
  /// stays. Moving an object below itself is refused with std::logic_error.
  void SetParent(Object* parent, bool keep_world_pose = true);
  /// Adds a detached object (one made by CreateDetached) as the last child.
  Object& AddChild(std::unique_ptr<Object> child);
  std::size_t siblingIndex() const;
  /// Moves this object to `index` among its siblings (past the last: last),
  /// which is the order interface elements draw and take touches in.
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }
  Scene* scene() const;
  bool IsChildOf(const Object& ancestor) const;

  // Activity.
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }
  /// Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) {
    if (!include_inactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) {
    std::vector<T*> found;
    CollectInChildren(found, include_inactive);
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Keeps this root object through scene loads in single mode.
  void DontDestroyOnLoad();

 private:
  friend class Scene;
  friend class Engine;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool include_inactive) {
    if (!include_inactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (auto& child : children_) child->CollectInChildren(found, include_inactive);
  }

  // Handles to the components and children as they stand. Callbacks may
  // destroy neighbours, which leave these lists at once: walk a snapshot.
  std::vector<Ref<Component>> ComponentSnapshot() const;
  std::vector<Ref<Object>> ChildSnapshot() const;

  std::unique_ptr<Object> Detach();
  void AttachTo(Object* parent, Scene* scene, std::unique_ptr<Object> self, std::size_t index);
  void UpdateActivation();
  void Activate();
  void Deactivate();
  void MarkSubtreeGone();

  std::string name_;
  Transform transform_{*this};
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroying_ = false;
};

}  // namespace engine
