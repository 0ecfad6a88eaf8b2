#pragma once

#include <memory>

namespace engine {

class Object;

/// Copies `original` and its subtree with every registered component and
/// authored field; references into the subtree point into the copy, others
/// stay. The copy's root is named like the original with " (copy)" appended.
/// It is placed under `parent`, or at the root of the active scene, and
/// wakes there when active. Throws std::logic_error for an unregistered
/// component type.
Object& Instantiate(const Object& original, Object* parent = nullptr);

class Component;

/// Adds to `target` a new component of `original`'s registered type with
/// the same authored fields; references keep pointing where the original's
/// do. Throws std::logic_error for an unregistered type.
Component& AddComponentCopy(Object& target, const Component& original);

/// The same copy, left outside every scene (dormant), and named as the
/// original: a template made from another.
std::unique_ptr<Object> CloneDormant(const Object& original);

}  // namespace engine
