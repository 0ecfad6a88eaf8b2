#pragma once

#include "avatar/model/feature_type.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

/// Owns one feature slot of an avatar: puts an item asset on the avatar and
/// a colour on the slot's materials. The template sets which slot it is.
class FeatureUpdater : public engine::Component {
 public:
  Resources::AssetType part = Resources::AssetType::top;  // the item kind, for the manifest path
  FeatureType featureType = FeatureType::skinColor;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    d.Field("part", &FeatureUpdater::part).Field("featureType", &FeatureUpdater::featureType);
  }
};

}  // namespace Velnari::Characters
