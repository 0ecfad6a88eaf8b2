#pragma once

#include <string>

#include "avatar/updaters/feature_updater.h"

namespace Velnari::Characters {

/// The skin colour: no item; the colour goes into `Color` of the body's own
/// material, where the head and eye model read it back.
class SkinColorUpdater : public FeatureUpdater {
 public:
  std::string Color = "_SkinColor";

  /// Calls back at once: there is no item.
  void UpdateFeature(std::shared_ptr<engine::Asset>, UpdateComplete handleUpdateComplete) override {
    if (handleUpdateComplete) handleUpdateComplete(true);
  }
  bool UpdateColor(const glm::vec4& color) override;
  /// The skin colour on the body; white without a renderer.
  virtual glm::vec4 GetSkinColor();

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    FeatureUpdater::Describe(d);
    d.Field("Color", &SkinColorUpdater::Color);
  }
};

/// The hair colour gradient, from "_MainColor" at the top of the hair to
/// "_EndColor" at its tips, on the first "Velnari/Hair3D" material of the
/// hair renderer: it sits on the hair object beside the hair updater.
class HairColorUpdater : public FeatureUpdater {
 public:
  static constexpr const char* START_COLOR = "_MainColor";
  static constexpr const char* END_COLOR = "_EndColor";

  void UpdateFeature(std::shared_ptr<engine::Asset>, UpdateComplete handleUpdateComplete) override {
    if (handleUpdateComplete) handleUpdateComplete(true);
  }
  /// The start colour; false (and a host error) without renderer or materials.
  bool UpdateColor(const glm::vec4& color) override;
  bool UpdateEndColor(const glm::vec4& color);

 private:
  engine::Material* HairMaterial();
};

}  // namespace Velnari::Characters
