#include "engine/render/renderer_components.h"

namespace engine {

std::shared_ptr<Material> MeshRenderer::material(std::size_t index) {
  if (index >= sharedMaterials.size()) return nullptr;
  if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), false);
  if (!instanced_[index] && sharedMaterials[index]) {
    auto instance = sharedMaterials[index]->Clone();
    instance->SetName(sharedMaterials[index]->name() + " (Instance)");
    sharedMaterials[index] = std::move(instance);
    instanced_[index] = true;
  }
  return sharedMaterials[index];
}

bool SkinnedMeshRenderer::BindBones(Object& root) {
  if (!mesh) return false;
  bones.assign(mesh->boneNames.size(), Ref<Object>());
  bool all = true;
  for (std::size_t i = 0; i < mesh->boneNames.size(); ++i) {
    Object* bone = root.FindInSubtree(mesh->boneNames[i]);
    bones[i] = Ref<Object>(bone);
    all = all && bone;
  }
  return all;
}

}  // namespace engine
