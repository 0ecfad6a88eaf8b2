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
  /// The skin colour goes on this slot, the head and the eye model; an
  /// empty text is logged.
  void UpdateDescribedColor(const std::string& text, const SlotFinder& slots) override;
  std::optional<glm::vec4> SkinColorForOthers() override { return GetSkinColor(); }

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
  void UpdateGradient(const glm::vec4& start, const glm::vec4& end) override {
    UpdateColor(start);
    UpdateEndColor(end);
  }
  /// As the hair's: the text is the gradient (UpdateHairGradient).
  void UpdateDescribedColor(const std::string& text, const SlotFinder& slots) override;

 private:
  engine::Material* HairMaterial();
};

/// The colour text of the hair or the hair colour, put on the avatar's
/// hair-colour slot as a gradient: one colour group gives both ends, two
/// give start and end, none or more than two leave both white. An empty
/// text is logged and changes nothing.
void UpdateHairGradient(const std::string& text, const SlotFinder& slots);

}  // namespace Velnari::Characters
