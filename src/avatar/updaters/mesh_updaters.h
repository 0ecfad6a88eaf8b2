#pragma once

#include <string>

#include "avatar/updaters/feature_updater.h"
#include "engine/render/renderer_components.h"

namespace Velnari::Characters {

class HairColorUpdater;

/// A slot whose renderer shows an item's skinned mesh: the item is an object
/// template skinned to the same bones as the slot renderer.
class MeshUpdater : public FeatureUpdater {
 public:
  bool updateMaterials = true;        // take the item's materials, or keep the slot's own
  std::string colorProperty = "_Color";

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    FeatureUpdater::Describe(d);
    d.Field("updateMaterials", &MeshUpdater::updateMaterials).Field("colorProperty", &MeshUpdater::colorProperty);
  }
};

/// Hair: its colour goes to both ends of the hair-colour gradient.
class HairUpdater : public MeshUpdater {
 public:
  engine::Ref<HairColorUpdater> hairColorUpdater;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    MeshUpdater::Describe(d);
    d.Field("hairColorUpdater", &HairUpdater::hairColorUpdater);
  }
};

/// The head: takes the skin colour in `Color` of its first material.
class HeadUpdater : public MeshUpdater {
 public:
  std::string Color = "_SkinColor";

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    MeshUpdater::Describe(d);
    d.Field("Color", &HeadUpdater::Color);
  }
};

class EyeBrowUpdater : public MeshUpdater {};
class GlassUpdater : public MeshUpdater {};
class EarringsUpdater : public MeshUpdater {};
class HeadWearUpdater : public MeshUpdater {};

/// A garment slot: its item is a ClothesAsset, whose weights shape the body
/// under the garment.
class GarmentUpdater : public MeshUpdater {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> bodySkinRender;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    MeshUpdater::Describe(d);
    d.Field("bodySkinRender", &GarmentUpdater::bodySkinRender);
  }
};

class TopUpdater : public GarmentUpdater {};
class BottomUpdater : public GarmentUpdater {};
class ShoeUpdater : public GarmentUpdater {};

/// A suit: a top and a bottom given together.
class SuitUpdater : public FeatureUpdater {
 public:
  engine::Ref<TopUpdater> topUpdater;
  engine::Ref<BottomUpdater> bottomUpdater;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    FeatureUpdater::Describe(d);
    d.Field("topUpdater", &SuitUpdater::topUpdater).Field("bottomUpdater", &SuitUpdater::bottomUpdater);
  }
};

}  // namespace Velnari::Characters
