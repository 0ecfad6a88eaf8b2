#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/updaters/feature_updater.h"
#include "engine/assets/template.h"
#include "engine/core/routine.h"
#include "engine/render/renderer_components.h"
#include "foundation/resources/item_records.h"

namespace Velnari::Characters {

class HairColorUpdater;

/// A slot whose renderer shows an item's skinned mesh. The item is an object
/// template whose root renderer is skinned to the same bones, in the same
/// order, as the slot renderer: a swap takes the item's mesh and materials
/// and keeps the slot's bones. The swap lands one frame after the request;
/// the updater holds an inactive copy of the current item and destroys it
/// when it is replaced or the updater goes.
class MeshUpdater : public FeatureUpdater {
 public:
  bool updateMaterials = true;  // take the item's materials, or keep the slot's own
  std::string colorProperty = "_Color";

  /// The held copy of the current item, if any.
  engine::Object* lastObject() const { return lastObject_.get(); }

  /// Sets `colorProperty` on every material of the slot; false (and a host
  /// error) when the slot has no renderer or no material.
  bool UpdateColor(const glm::vec4& color) override;
  /// The item is an object template. Calls back one frame later, once the
  /// slot shows it.
  void UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) override;
  std::type_index assetType() const override { return typeid(engine::Template); }

  /// The editor's older path: loads the template `ab_name` of the bundle
  /// file `filePath` and puts its mesh and materials on the slot at once,
  /// then the colour. `assetBundlelist` is not read.
  virtual void UpdateMesh(const std::string& filePath, const std::string& ab_name,
                          const std::vector<std::map<std::string, std::string>>& assetBundlelist,
                          const glm::vec4& currentAssetTypeColor);
  /// The manifest library's load: the loaded template's mesh on the slot,
  /// and (with `updateMaterials`) copies of its materials, outline off.
  void OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) override;
  /// New copies of the materials with their shaders looked up again.
  static std::vector<std::shared_ptr<engine::Material>> updateAllMaterrials(
      const std::vector<std::shared_ptr<engine::Material>>& mats) {
    return CopyMaterials(mats);
  }

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    FeatureUpdater::Describe(d);
    d.Field("updateMaterials", &MeshUpdater::updateMaterials).Field("colorProperty", &MeshUpdater::colorProperty);
  }

 protected:
  void OnDestroy() override { DestroyHeldCopy(); }
  /// Holds a template that the legacy path loaded (a reference only).
  void HoldTemplate(std::shared_ptr<engine::Template> item);
  /// The legacy path's step: the item's mesh and material copies on the
  /// slot at once; stopped when the item's root has no skinned renderer.
  OlderStep ShowNow(std::shared_ptr<engine::Template> item);
  void ForgetHeld();
  /// Puts a loaded template's mesh and materials on the slot; its skinned
  /// renderer, or nullptr (logged when the asset is no template).
  engine::SkinnedMeshRenderer* ShowLoaded(const LoadTask& task);

 private:
  engine::Routine DelayUpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete);
  void DestroyHeldCopy();

  engine::Ref<engine::Object> lastObject_;         // a copy this updater made and owns
  std::shared_ptr<engine::Template> lastTemplate_;  // a template the legacy path holds
};

/// Hair: a colour goes to both ends of the hair-colour gradient.
class HairUpdater : public MeshUpdater {
 public:
  engine::Ref<HairColorUpdater> hairColorUpdater;

  /// True, also without a hair-colour updater.
  bool UpdateColor(const glm::vec4& color) override;
  /// The text is the hair-colour gradient (UpdateHairGradient).
  void UpdateDescribedColor(const std::string& text, const SlotFinder& slots) override;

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

  bool UpdateColor(const glm::vec4& color) override;
  /// The head wears the skin colour, whatever its entry's colour.
  void UpdateDescribedColor(const std::string&, const SlotFinder& slots) override { TakeSkinColor(slots); }
  /// The older path: the head takes the template's mesh (not its
  /// materials) and the given skin colour.
  void UpdateMesh(const std::string& filePath, const std::string& ab_name,
                  const std::vector<std::map<std::string, std::string>>& assetBundlelist,
                  const glm::vec4& currentAssetTypeColor) override;
  /// As for any mesh slot, then the head colour the user's profile holds.
  void OnLoadComplete(const std::shared_ptr<LoadTask>& sender, bool success) override;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    MeshUpdater::Describe(d);
    d.Field("Color", &HeadUpdater::Color);
  }
};

/// Eyebrows: the colour at both ends of the brow's gradient.
class EyeBrowUpdater : public MeshUpdater {
 public:
  static constexpr const char* END_COLOR = "_EndColor";
  bool UpdateColor(const glm::vec4& color) override;
};

class GlassUpdater : public MeshUpdater {};

/// Earrings keep their own colours.
class EarringsUpdater : public MeshUpdater {
 public:
  bool UpdateColor(const glm::vec4&) override { return true; }
};

class HeadWearUpdater : public MeshUpdater {};

/// A garment slot. Its item is a ClothesAsset: the garment's template and
/// three body blend-shape weights, of which one is set on the body by the
/// garment's rule. A garment never calls back and takes no colour.
class GarmentUpdater : public MeshUpdater {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> bodySkinRender;

  bool UpdateColor(const glm::vec4&) override { return true; }
  void UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) override;
  std::type_index assetType() const override;
  /// The editor's older path for a garment, whose bundle holds a
  /// ClothesAsset `ab_name`: its template's mesh and materials go on the
  /// slot at once and its body shape on the body. `assetBundlelist` is not read.
  void UpdateMesh(const std::string& filePath, const std::string& ab_name,
                  const std::vector<std::map<std::string, std::string>>& assetBundlelist,
                  const glm::vec4& currentAssetTypeColor) override;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    MeshUpdater::Describe(d);
    d.Field("bodySkinRender", &GarmentUpdater::bodySkinRender);
  }

 protected:
  struct BodyShape {
    int index = -1;  // -1: no change
    int weight = 0;
  };
  /// The body shape this garment sets, from its name's "G" and its values.
  virtual BodyShape ShapeFor(bool g, int bsValue1, int bsValue2, int bsValue3) const = 0;
  virtual const char* className() const = 0;

 private:
  /// Sets the garment's body shape on `bodySkinRender`, when there is one.
  void SetBodyShape(const Resources::ClothesAsset& clothes, bool g);
};

class TopUpdater : public GarmentUpdater {
 protected:
  BodyShape ShapeFor(bool g, int v1, int v2, int) const override { return g ? BodyShape{2, v2} : BodyShape{0, v1}; }
  const char* className() const override { return "TopUpdater"; }
};

class BottomUpdater : public GarmentUpdater {
 protected:
  BodyShape ShapeFor(bool g, int, int v2, int v3) const override { return {1, g ? v3 : v2}; }
  const char* className() const override { return "BottomUpdater"; }
};

class ShoeUpdater : public GarmentUpdater {
 protected:
  BodyShape ShapeFor(bool g, int v1, int, int) const override { return g ? BodyShape{0, v1} : BodyShape{}; }
  const char* className() const override { return "ShoeUpdater"; }
};

/// A suit: a folder item whose top and bottom parts it hands to these two
/// updaters; the suit slot itself shows nothing and takes no colour.
class SuitUpdater : public FeatureUpdater {
 public:
  engine::Ref<TopUpdater> topUpdater;
  engine::Ref<BottomUpdater> bottomUpdater;

  bool UpdateColor(const glm::vec4&) override { return true; }
  void UpdateFeature(std::shared_ptr<engine::Asset>, UpdateComplete) override {}
  /// The "top" part goes to the top updater and the "bottom" part to the
  /// bottom updater, neither calling back.
  void UpdateParts(const ItemParts& parts, UpdateComplete handleUpdateComplete) override;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    FeatureUpdater::Describe(d);
    d.Field("topUpdater", &SuitUpdater::topUpdater).Field("bottomUpdater", &SuitUpdater::bottomUpdater);
  }
};

}  // namespace Velnari::Characters
