/*
 * Keeps the object tree and wakes or stops components as their place in it changes. An object is
 * owned by its parent's child list, by a scene's root list or, while detached, by the holder of
 * its unique_ptr. Moves go through Detach and AttachTo, and AttachTo ends in UpdateActivation,
 * which starts Activate or Deactivate when the effective state has changed. Both run component
 * callbacks that may alter the tree, so they walk snapshots and check the state again after each
 * call.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() = default;

Object& Object::Create(std::string name) {
  auto& scenes = Engine::Current().scenes();
  Scene* scene = scenes.activeScene() ? scenes.activeScene() : &scenes.keptScene();
  return PlaceInScene(std::make_unique<Object>(std::move(name)), *scene);
}

Object& Object::PlaceInScene(std::unique_ptr<Object> detached, Scene& scene) {
  if (!detached || detached->parent_ || detached->scene_)
    throw std::logic_error("PlaceInScene takes a detached object");
  Object& placed = *detached;
  placed.AttachTo(nullptr, &scene, std::move(detached), scene.roots_.size());
  return placed;
}

std::unique_ptr<Object> Object::CreateDetached(std::string name) {
  return std::make_unique<Object>(std::move(name));
}

Object* Object::FindChild(std::string_view name) const {
  for (auto& child : children_)
    if (child->alive() && child->name_ == name) return child.get();
  return nullptr;
}

// Follows one name per step through direct children. For "arm/hand" the first step finds `arm` and
// leaves "hand"; the second finds `hand` and leaves nothing, which ends the loop. An empty path
// gives this object, and a missing step gives null.
Object* Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

// Searches depth first, starting with this object, so a match deep below the first child wins over
// the second child itself.
Object* Object::FindInSubtree(std::string_view name) {
  if (name_ == name) return this;
  for (auto& child : children_)
    if (Object* found = child->FindInSubtree(name)) return found;
  return nullptr;
}

// AttachTo stores a scene only in root objects, hence the climb. The result is null for a detached
// tree.
Scene* Object::scene() const {
  const Object* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

// An object counts as its own child here. AddChild and SetParent rely on this to refuse an object
// as its own parent.
bool Object::IsChildOf(const Object& ancestor) const {
  for (const Object* at = this; at; at = at->parent_)
    if (at == &ancestor) return true;
  return false;
}

Object& Object::AddChild(std::unique_ptr<Object> child) {
  if (!child || child->parent_ || child->scene_) throw std::logic_error("AddChild takes a detached object");
  // This object may lie inside the very tree being added. Accepting that would make the tree own
  // itself.
  if (IsChildOf(*child)) throw std::logic_error("an object cannot move below itself");
  Object& added = *child;
  added.AttachTo(this, nullptr, std::move(child), children_.size());
  return added;
}

std::size_t Object::siblingIndex() const {
  // A detached object falls back to its own child list, where it cannot be found, and so gets 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void Object::SetSiblingIndex(std::size_t index) {
  if (!parent_ && !scene_) return;
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const auto at = std::find_if(list.begin(), list.end(), [this](const auto& o) { return o.get() == this; });
  if (at == list.end()) return;
  // An index past the end means the last place. In [A, B, C, D], moving A to 2 gives [B, C, A, D]
  // and moving D to 1 gives [A, D, B, C]; the others keep their order.
  const auto to = list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size() - 1));
  if (to < at)
    std::rotate(to, at, at + 1);
  else
    std::rotate(at, at + 1, to + 1);
}

void Object::SetParent(Object* parent, bool keep_world_pose) {
  if (parent == parent_ && (parent || scene_)) return;
  // Checked before Detach, so a refused move leaves the tree unchanged.
  if (parent && parent->IsChildOf(*this)) throw std::logic_error("an object cannot move below itself");

  // Read while the old parent is still linked, since the world pose depends on it.
  const glm::dvec3 world_position = transform_.position();
  const glm::dquat world_rotation = transform_.rotation();
  const glm::dvec3 world_scale = transform_.lossyScale();

  Scene* target_scene = nullptr;
  if (!parent) {
    // An object leaving its parent becomes a root of the scene it is already in. Only a tree
    // outside every scene falls back to the active or the kept one.
    target_scene = scene();
    if (!target_scene) {
      auto& scenes = Engine::Current().scenes();
      target_scene = scenes.activeScene() ? scenes.activeScene() : &scenes.keptScene();
    }
  }
  std::unique_ptr<Object> self = Detach();
  if (!self) throw std::logic_error("a detached object is owned by its creator; attach it by instantiating");
  if (keep_world_pose) {
    // The new local pose is set before attaching, so that the callbacks the
    // move raises already see the kept world pose.
    const Transform* frame = parent ? &parent->transform_ : nullptr;
    transform_.SetLocalPosition(frame ? frame->InverseTransformPoint(world_position) : world_position);
    transform_.SetLocalRotation(frame ? glm::inverse(frame->rotation()) * world_rotation : world_rotation);
    // Divided axis by axis: a world scale of 6 under a parent scaled by 2 becomes a local 3.
    transform_.SetLocalScale(frame ? world_scale / frame->lossyScale() : world_scale);
  }
  const std::size_t index = parent ? parent->children_.size() : target_scene->roots_.size();
  AttachTo(parent, target_scene, std::move(self), index);
}

// Leaves the activation state alone. When old and new place are both active, the UpdateActivation
// in AttachTo finds no change, and the move raises neither OnDisable nor OnEnable.
std::unique_ptr<Object> Object::Detach() {
  auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  if (!parent_ && !scene_) return nullptr;
  // From the back: scenes unload their roots last first, so each is found at once.
  auto it = std::find_if(list.rbegin(), list.rend(), [this](auto& o) { return o.get() == this; });
  // Ownership is taken out before the entry is erased, or erasing would destroy this very object.
  std::unique_ptr<Object> self = std::move(*it);
  // A reverse iterator's base lies one past its element. In [A, B, C] with `it` at B, it.base() is
  // at C, and stepping on once more first gives B.
  list.erase(std::next(it).base());
  parent_ = nullptr;
  scene_ = nullptr;
  return self;
}

// The links, the list entry and the transform are all settled before UpdateActivation, because the
// callbacks it starts may look at any of them. Without a parent, `scene` must not be null.
void Object::AttachTo(Object* parent, Scene* scene, std::unique_ptr<Object> self, std::size_t index) {
  parent_ = parent;
  scene_ = parent ? nullptr : scene;
  auto& list = parent ? parent->children_ : scene->roots_;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), std::move(self));
  transform_.Invalidate();
  UpdateActivation();
}

void Object::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  UpdateActivation();
}

void Object::DontDestroyOnLoad() {
  if (parent_) {
    Engine::Current().console().Warning("DontDestroyOnLoad only works on root objects: " + name_);
    return;
  }
  Scene& kept = Engine::Current().scenes().keptScene();
  if (scene_ == &kept) return;
  std::unique_ptr<Object> self = Detach();
  // A detached object is in no list, so the call has no effect on it.
  if (!self) return;
  AttachTo(nullptr, &kept, std::move(self), kept.roots_.size());
}

Component& Object::AddComponent(std::unique_ptr<Component> owned) {
  Component& component = *owned;
  component.object_ = this;
  components_.push_back(std::move(owned));
  // On an inactive object the component is only stored; Activate wakes it later.
  if (active_in_hierarchy_) {
    Engine& engine = Engine::Current();
    component.awoken_ = true;
    engine.Guard(TypeNameOf(component) + ".Awake", [&] { component.Awake(); });
    // Awake may have destroyed or disabled the component, deactivated the object, or led to the
    // component being switched on already, so everything is tested again.
    if (component.alive() && component.enabled_ && active_in_hierarchy_ && !component.on_) {
      component.on_ = true;
      engine.AddRunning(component);
      engine.QueueStart(component);
      engine.Guard(TypeNameOf(component) + ".OnEnable", [&] { component.OnEnable(); });
    }
  }
  return component;
}

void Object::UpdateActivation() {
  // A child follows its parent's effective state, a root needs a loaded scene, and a detached
  // object is never active. An object being destroyed counts as inactive whatever its own flag
  // says.
  const bool should = active_self_ && !destroying_ &&
                      (parent_ ? parent_->active_in_hierarchy_ : (scene_ && scene_->loaded_));
  // An unchanged state ends the walk here, so the subtree below is not visited.
  if (should == active_in_hierarchy_) return;
  if (should)
    Activate();
  else
    Deactivate();
}

void Object::Activate() {
  Engine& engine = Engine::Current();
  // Set before any callback, so that components and children added by one see an active object.
  active_in_hierarchy_ = true;
  // Components added or children attached meanwhile wake by themselves.
  for (const Ref<Component>& ref : ComponentSnapshot()) {
    // A callback may have deactivated the object, and going on would enable components on an
    // inactive one.
    if (!active_in_hierarchy_) return;
    Component* c = ref.get();
    if (!c) continue;
    // Awake runs once in a component's life, at the first activation, even if the component is
    // disabled; OnEnable waits until it is enabled.
    if (!c->awoken_) {
      c->awoken_ = true;
      engine.Guard(TypeNameOf(*c) + ".Awake", [c] { c->Awake(); });
    }
    if (c->alive() && c->enabled_ && active_in_hierarchy_ && !c->on_) {
      c->on_ = true;
      engine.AddRunning(*c);
      engine.QueueStart(*c);
      engine.Guard(TypeNameOf(*c) + ".OnEnable", [c] { c->OnEnable(); });
    }
  }
  for (const Ref<Object>& child : ChildSnapshot()) {
    if (!active_in_hierarchy_) return;
    // An earlier callback may have moved the child elsewhere, where its state is no longer this
    // object's concern.
    if (Object* o = child.get(); o && o->parent_ == this) o->UpdateActivation();
  }
}

void Object::Deactivate() {
  Engine& engine = Engine::Current();
  active_in_hierarchy_ = false;
  for (const Ref<Component>& ref : ComponentSnapshot()) {
    Component* c = ref.get();
    if (!c) continue;
    engine.routines().StopAll(*c);  // a disabled component may have routines too
    // Only components that were switched on get OnDisable, so it pairs with OnEnable.
    if (!c->on_) continue;
    c->on_ = false;
    engine.RemoveRunning(*c);
    engine.Guard(TypeNameOf(*c) + ".OnDisable", [c] { c->OnDisable(); });
  }
  for (const Ref<Object>& child : ChildSnapshot())
    if (Object* o = child.get(); o && o->parent_ == this) o->UpdateActivation();
}

// Holds Refs instead of plain pointers, so an entry whose component is gone reads as null, and
// callbacks may change components_ during the walk.
std::vector<Ref<Component>> Object::ComponentSnapshot() const {
  std::vector<Ref<Component>> snapshot;
  snapshot.reserve(components_.size());
  for (const auto& c : components_) snapshot.emplace_back(c.get());
  return snapshot;
}

std::vector<Ref<Object>> Object::ChildSnapshot() const {
  std::vector<Ref<Object>> snapshot;
  snapshot.reserve(children_.size());
  for (const auto& child : children_) snapshot.emplace_back(child.get());
  return snapshot;
}

// Each object is marked after its own components and everything below it.
void Object::MarkSubtreeGone() {
  for (auto& c : components_) c->MarkGone();
  for (auto& child : children_) child->MarkSubtreeGone();
  MarkGone();
}

}  // namespace engine
