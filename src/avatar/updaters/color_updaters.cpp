#include "avatar/updaters/color_updaters.h"

#include <fmt/format.h>

#include "avatar/updaters/moji_updaters.h"
#include "avatar/updaters/updater_texts.h"
#include "engine/assets/material.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {

bool SkinColorUpdater::UpdateColor(const glm::vec4& color) {
  if (engine::MeshRenderer* renderer = mMeshRenderer()) renderer->material()->SetColor(Color, color);
  return true;
}

glm::vec4 SkinColorUpdater::GetSkinColor() {
  engine::MeshRenderer* renderer = mMeshRenderer();
  if (!renderer) return glm::vec4(1.0f);
  return renderer->material()->GetColor(Color);
}

bool MojiSkinColorUpdater::UpdateColor(const glm::vec4& color) {
  _skinColor = color;
  return true;
}

engine::Material* HairColorUpdater::HairMaterial() {
  engine::MeshRenderer* renderer = mMeshRenderer();
  if (!renderer) return nullptr;
  for (const auto& material : renderer->sharedMaterials)
    if (material && material->shaderName == "Velnari/Hair3D") return material.get();
  return nullptr;
}

bool HairColorUpdater::UpdateColor(const glm::vec4& color) {
  engine::MeshRenderer* renderer = mMeshRenderer();
  if (!renderer || renderer->sharedMaterials.empty()) {
    Help::NativeLogError(fmt::format(UpdaterText::kHairColorNoMaterialsHost, featureName()));
    return false;
  }
  if (engine::Material* hair = HairMaterial()) hair->SetColor(START_COLOR, color);
  return true;
}

bool HairColorUpdater::UpdateEndColor(const glm::vec4& color) {
  if (engine::Material* hair = HairMaterial()) hair->SetColor(END_COLOR, color);
  return true;
}

}  // namespace Velnari::Characters
