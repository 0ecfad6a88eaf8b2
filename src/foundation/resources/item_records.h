#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"
#include "engine/assets/texture.h"
#include "engine/core/registry.h"

namespace Velnari::Resources {

/// A garment: its object template and the weights (0-100) of the body's
/// three garment blend shapes while it is worn.
class ClothesAsset : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;
  std::shared_ptr<engine::Template> suitAsset;
  int bsValue1 = 0;
  int bsValue2 = 0;
  int bsValue3 = 0;

  static void Describe(engine::DataDescriber<ClothesAsset>& d) {
    d.Field("suitAsset", &ClothesAsset::suitAsset)
        .Field("bsValue1", &ClothesAsset::bsValue1)
        .Field("bsValue2", &ClothesAsset::bsValue2)
        .Field("bsValue3", &ClothesAsset::bsValue3);
  }
};

/// A suit: the asset IDs of its top, bottom and shoes, and its picture.
class ClothesSuitAsset : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;
  std::string topAssetID;
  std::string bottomAssetID;
  std::string shoeAssetID;
  std::shared_ptr<engine::Texture> thumbnail;

  static void Describe(engine::DataDescriber<ClothesSuitAsset>& d) {
    d.Field("topAssetID", &ClothesSuitAsset::topAssetID)
        .Field("bottomAssetID", &ClothesSuitAsset::bottomAssetID)
        .Field("shoeAssetID", &ClothesSuitAsset::shoeAssetID)
        .Field("thumbnail", &ClothesSuitAsset::thumbnail);
  }
};

/// An eye shape: its variant index and the eye model's template.
class EyeShapeAsset : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;
  int index = 0;
  std::shared_ptr<engine::Template> model;

  static void Describe(engine::DataDescriber<EyeShapeAsset>& d) {
    d.Field("index", &EyeShapeAsset::index).Field("model", &EyeShapeAsset::model);
  }
};

/// The textures of an eye texture item, one per eye-shape variant. Each
/// kind is its own type so that a load by type finds only its own.
template <class Self>
class EyeTexturesAsset : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;
  std::vector<std::shared_ptr<engine::Texture>> textures;

  static void Describe(engine::DataDescriber<Self>& d) { d.Field("textures", &EyeTexturesAsset::textures); }
};

class EyeFreckleAsset : public EyeTexturesAsset<EyeFreckleAsset> { using EyeTexturesAsset::EyeTexturesAsset; };
class EyeMakeupAsset : public EyeTexturesAsset<EyeMakeupAsset> { using EyeTexturesAsset::EyeTexturesAsset; };
class EyeShadowAsset : public EyeTexturesAsset<EyeShadowAsset> { using EyeTexturesAsset::EyeTexturesAsset; };
class EyeTattooAsset : public EyeTexturesAsset<EyeTattooAsset> { using EyeTexturesAsset::EyeTexturesAsset; };
class EyelidAsset : public EyeTexturesAsset<EyelidAsset> { using EyeTexturesAsset::EyeTexturesAsset; };
class EyelinerAsset : public EyeTexturesAsset<EyelinerAsset> { using EyeTexturesAsset::EyeTexturesAsset; };

/// A label picture shown on thumbnails, with its texts.
class ThumbnailLabelAsset : public engine::DataAsset {
 public:
  static constexpr const char* PREFIX = "ui/thumbnail_label/";
  using DataAsset::DataAsset;
  std::shared_ptr<engine::Sprite> sprite;
  std::vector<std::string> label;

  static void Describe(engine::DataDescriber<ThumbnailLabelAsset>& d) {
    d.Field("sprite", &ThumbnailLabelAsset::sprite).Field("label", &ThumbnailLabelAsset::label);
  }
};

}  // namespace Velnari::Resources
