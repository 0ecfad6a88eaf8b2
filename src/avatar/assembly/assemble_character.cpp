/*
 * Gives an avatar's body and leg renderers one private material on waking, and passes feature
 * requests to the updater in a type's slot. A caller first looks the updater up by type, then
 * hands it back with an asset or a colour. A null updater turns those calls into no-ops, so an
 * empty slot needs no check.
 */
#include "avatar/assembly/assemble_character.h"

#include "engine/core/object.h"

using Velnari::Characters::FeatureType;

void AssembleCharacter::Awake() {
  if (!BodyMaterial) return;
  const std::shared_ptr<engine::Material> own = BodyMaterial->Clone();
  for (const engine::Ref<engine::Object>& part : {BodyObject, LegObject})
    if (engine::Object* o = part.get())
      if (auto* renderer = o->GetComponent<engine::MeshRenderer>()) {
        // Element 0 must exist before it is written; writing to an empty vector is undefined.
        if (renderer->sharedMaterials.empty()) renderer->sharedMaterials.resize(1);
        renderer->sharedMaterials[0] = own;
      }
}

AssembleCharacter::FeatureUpdater* AssembleCharacter::GetFeatureUpdater(FeatureType type) {
  const auto slot = static_cast<std::size_t>(GetCharacterFeatureIndex(type));
  return slot < featureUpdaters.size() ? featureUpdaters[slot].get() : nullptr;
}

void AssembleCharacter::UpdateFeature(FeatureUpdater* updater, std::shared_ptr<engine::Asset> skinObj,
                                      Velnari::Characters::UpdateComplete handleUpdateComplete) {
  if (updater) updater->UpdateFeature(std::move(skinObj), std::move(handleUpdateComplete));
}

void AssembleCharacter::UpdateFeatureColor(FeatureUpdater* updater, const glm::vec4& color) {
  if (updater) updater->UpdateColor(color);
}

void AssembleCharacter::UpdateSkin(FeatureUpdater* updater, std::shared_ptr<engine::Asset> skinObj,
                                   const glm::vec4& color) {
  UpdateFeature(updater, std::move(skinObj), nullptr);
  UpdateFeatureColor(updater, color);
}
