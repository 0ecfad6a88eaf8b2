#pragma once

#include "engine/assets/asset.h"

namespace engine {

/// A data record stored in a bundle: a registered type (see
/// `ComponentRegistry::RegisterData`) whose authored fields are read from
/// the bundle. Records have no behaviour.
class DataAsset : public Asset {
 public:
  using Asset::Asset;
};

}  // namespace engine
