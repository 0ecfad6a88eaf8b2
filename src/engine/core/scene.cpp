/*
 * Lists a scene's living root objects, passing over those already gone but still held.
 */
#include "engine/core/scene.h"

#include "engine/core/object.h"

namespace engine {

Scene::~Scene() = default;

std::vector<Object*> Scene::roots() const {
  std::vector<Object*> all;
  for (const auto& root : roots_)
    if (root->alive()) all.push_back(root.get());
  return all;
}

}  // namespace engine
