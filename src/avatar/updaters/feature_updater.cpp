#include "avatar/updaters/feature_updater.h"

#include "engine/assets/material.h"
#include "engine/core/object.h"

namespace Velnari::Characters {

engine::MeshRenderer* FeatureUpdater::mMeshRenderer() {
  if (!_meshRenderer) _meshRenderer = engine::Ref<engine::MeshRenderer>(object().GetComponent<engine::MeshRenderer>());
  return _meshRenderer.get();
}

void FeatureUpdater::SetMeshRenderer(engine::MeshRenderer* renderer) {
  _meshRenderer = engine::Ref<engine::MeshRenderer>(renderer);
}

void FeatureUpdater::UpdateSkin(std::shared_ptr<engine::Asset> skinObj, const glm::vec4& color) {
  UpdateFeature(std::move(skinObj), nullptr);
  UpdateColor(color);
}

engine::Material* FirstSharedMaterial(const engine::MeshRenderer* renderer) {
  if (!renderer || renderer->sharedMaterials.empty()) return nullptr;
  return renderer->sharedMaterials[0].get();
}

engine::SkinnedMeshRenderer* AdoptRendererWithShader(
    engine::Object* root, const std::string& shaderName,
    const std::function<bool(const engine::SkinnedMeshRenderer&)>& accept) {
  if (!root) return nullptr;
  for (engine::SkinnedMeshRenderer* renderer : root->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
    engine::Material* material = FirstSharedMaterial(renderer);
    if (!material || material->shaderName != shaderName || (accept && !accept(*renderer))) continue;
    renderer->sharedMaterials[0] = material->Clone();
    return renderer;
  }
  return nullptr;
}

std::vector<std::shared_ptr<engine::Material>> CopyMaterials(
    const std::vector<std::shared_ptr<engine::Material>>& mats) {
  // A material finds its shader by name whenever it draws, so the copy is
  // bound to this device's shader of that name.
  std::vector<std::shared_ptr<engine::Material>> copies(mats.size());
  for (std::size_t i = 0; i < mats.size(); ++i)
    if (mats[i]) copies[i] = mats[i]->Clone();
  return copies;
}

}  // namespace Velnari::Characters
