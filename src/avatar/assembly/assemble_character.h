#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "avatar/model/character.h"
#include "avatar/updaters/feature_updater.h"
#include "engine/assets/material.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "foundation/resources/asset_type.h"

/// The slot table of an avatar: which feature updater applies each feature
/// type of an avatar description, at the slot the feature table gives the
/// type. On the avatar's root; the template fills the 25 slots, and an
/// empty or missing slot reads as no updater.
class AssembleCharacter : public engine::Component {
 public:
  using FeatureType = Velnari::Characters::FeatureType;
  using FeatureUpdater = Velnari::Characters::FeatureUpdater;
  static constexpr int kSlotCount = Velnari::Characters::kFeatureSlotCount;

  engine::Ref<Velnari::Characters::Character> character;
  std::shared_ptr<engine::Material> BodyMaterial;  // cloned once per avatar when set
  engine::Ref<engine::Object> BodyObject;
  engine::Ref<engine::Object> LegObject;
  std::vector<engine::Ref<FeatureUpdater>> featureUpdaters;
  Velnari::Resources::Sex _sex = Velnari::Resources::Sex::female;

  /// The slot of a feature type in the feature table; 0 for any number
  /// that is no feature type.
  static int GetCharacterFeatureIndex(FeatureType type) { return Velnari::Characters::FeatureSlot(type); }
  /// The updater in the type's slot, or nullptr for an empty or missing one.
  FeatureUpdater* GetFeatureUpdater(FeatureType type);

  void UpdateFeature(FeatureUpdater* updater, std::shared_ptr<engine::Asset> skinObj,
                     Velnari::Characters::UpdateComplete handleUpdateComplete);
  void UpdateFeatureColor(FeatureUpdater* updater, const glm::vec4& color);
  void UpdateSkin(FeatureUpdater* updater, std::shared_ptr<engine::Asset> skinObj, const glm::vec4& color);

  static void Describe(engine::Describer<AssembleCharacter>& d) {
    d.Field("character", &AssembleCharacter::character)
        .Field("BodyMaterial", &AssembleCharacter::BodyMaterial)
        .Field("BodyObject", &AssembleCharacter::BodyObject)
        .Field("LegObject", &AssembleCharacter::LegObject)
        .Field("featureUpdaters", &AssembleCharacter::featureUpdaters)
        .Field("_sex", &AssembleCharacter::_sex);
  }

 protected:
  /// Gives the body (and the legs) one copy of BodyMaterial of their own.
  void Awake() override;
};
