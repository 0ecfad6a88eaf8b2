#pragma once

#include <memory>
#include <vector>

#include "avatar/model/character.h"
#include "avatar/updaters/feature_updater.h"
#include "foundation/resources/asset_type.h"
#include "engine/assets/material.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

/// The slot table of an avatar: which feature updater applies each
/// feature type of an avatar description.
class AssembleCharacter : public engine::Component {
 public:
  static constexpr int kSlotCount = 25;

  engine::Ref<Velnari::Characters::Character> character;
  std::shared_ptr<engine::Material> BodyMaterial;  // cloned once per avatar when set
  engine::Ref<engine::Object> BodyObject;
  engine::Ref<engine::Object> LegObject;
  std::vector<engine::Ref<Velnari::Characters::FeatureUpdater>> featureUpdaters;
  Velnari::Resources::Sex _sex = Velnari::Resources::Sex::female;

  static void Describe(engine::Describer<AssembleCharacter>& d) {
    d.Field("character", &AssembleCharacter::character)
        .Field("BodyMaterial", &AssembleCharacter::BodyMaterial)
        .Field("BodyObject", &AssembleCharacter::BodyObject)
        .Field("LegObject", &AssembleCharacter::LegObject)
        .Field("featureUpdaters", &AssembleCharacter::featureUpdaters)
        .Field("_sex", &AssembleCharacter::_sex);
  }
};

