#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "foundation/resources/asset_type.h"
#include "foundation/resources/manifest_extra.h"

namespace Velnari::Characters {

class ColorToggle;

/// The preference key under which the colour of `kind` is stored for the
/// profile's sex: sex + "skincolor", or sex + kind name + "color".
std::string SwatchKey(Resources::AssetType kind);

/// A row of colour swatches: `CreateColorToggles` replaces the row with
/// one swatch per colour (copies of `swatchTemplate` from the object pool,
/// a ColorToggle), switches on the one whose colour is the text stored for
/// the kind, and sizes the row. At most one swatch is on (the row's toggle
/// group, on its own object). Missing references are logged when it
/// starts; without a template no swatch is made. Main thread only.
class ColorGrid : public engine::Component {
 public:
  engine::Ref<engine::Object> swatchTemplate;
  engine::Ref<engine::ToggleGroup> mToggleGroup;
  std::vector<engine::Ref<ColorToggle>> mCreatedToggles;

  /// Rebuilds the row for `colors` (8-bit) of `currentAssetType`; none or
  /// an empty list leaves it empty.
  virtual void CreateColorToggles(const std::optional<std::vector<Resources::Color32>>& colors,
                                  Resources::AssetType currentAssetType);
  /// Sizes the row for its swatches, the last of which is `lastItem`.
  virtual void UpdateContentSize(engine::RectTransform& lastItem) = 0;

  template <class T>
  static void DescribeGrid(engine::Describer<T>& d) {
    d.Field("swatchTemplate", &ColorGrid::swatchTemplate);
  }

 protected:
  void Start() override;
  void TakeToggleGroup();
};

/// The colour row of a feature panel, over a horizontal layout group: the
/// row is as wide as its swatches (each one's width plus the group's
/// spacing), scrolled back to its start, and `background` shows exactly
/// while the row has colours.
class FeatureItemColorGrid : public ColorGrid {
 public:
  engine::Ref<engine::Object> background;
  bool mCustomColor = false;

  /// Rebuilds the row, showing the background only when there are colours.
  void CreateColorWithColors(const std::optional<std::vector<Resources::Color32>>& colors,
                             Resources::AssetType currentAssetType);
  void UpdateContentSize(engine::RectTransform& lastItem) override;

  static void Describe(engine::Describer<FeatureItemColorGrid>& d) {
    DescribeGrid(d);
    d.Field("background", &FeatureItemColorGrid::background).Field("mCustomColor", &FeatureItemColorGrid::mCustomColor);
  }

 protected:
  void Start() override;
};

/// One swatch: its image (`mImage`) shows the colour, its toggle
/// (`mToggle`) joins the row's group, and switching it on stores the
/// colour's text under the swatch's key and tells `onColorPicked` of the
/// run, so the scene can show the colour on the worn item at once.
class ColorToggle : public engine::Component {
 public:
  engine::Ref<engine::Image> mImage;
  engine::Ref<engine::Toggle> mToggle;

  /// The run's notice of a swatch switched on: its kind and 0-1 colour.
  static engine::Event<Resources::AssetType, const glm::vec4&>& onColorPicked();

  /// Parents the swatch under the group's object, colours it and puts
  /// its toggle in the group.
  virtual void Init(engine::ToggleGroup& parent, const glm::vec4& color);
  virtual void OnValueChanged(bool isOn) = 0;
  /// The kind whose colour the swatch stands for.
  virtual Resources::AssetType kind() const = 0;

  template <class T>
  static void DescribeToggle(engine::Describer<T>& d) {
    d.Field("mImage", &ColorToggle::mImage).Field("mToggle", &ColorToggle::mToggle);
  }

 protected:
  /// Stores the image's colour under `key` and tells of the pick.
  void StoreColour(const std::string& key);

 private:
  engine::Ref<engine::Toggle> subscribed_;
};

/// A swatch of a feature kind's colour row (sex + kind + "color").
class FeatureItemColorToggle : public ColorToggle {
 public:
  Resources::AssetType MyAssetType = Resources::AssetType::haircut;
  void OnValueChanged(bool isOn) override;
  Resources::AssetType kind() const override { return MyAssetType; }
  static void Describe(engine::Describer<FeatureItemColorToggle>& d) {
    DescribeToggle(d);
    d.Field("MyAssetType", &FeatureItemColorToggle::MyAssetType);
  }
};

/// A swatch of the skin colour (sex + "skincolor").
class SkinColorItemToggle : public ColorToggle {
 public:
  glm::vec4 mColor{1, 1, 1, 1};  // not read
  void OnValueChanged(bool isOn) override;
  Resources::AssetType kind() const override { return Resources::AssetType::skincolor; }
  static void Describe(engine::Describer<SkinColorItemToggle>& d) { DescribeToggle(d); }
};

/// Shows a picked colour on the avatar below `avatarAnchor` at once: the
/// slot of the kind (the editor's slot table) takes it, and a skin colour
/// goes to the avatar and the slots that wear it. A kind the avatar has no
/// slot for, or no avatar, changes nothing.
class SwatchColourPreview : public engine::Component {
 public:
  engine::Ref<engine::Object> avatarAnchor;
  void Show(Resources::AssetType kind, const glm::vec4& color);
  static void Describe(engine::Describer<SwatchColourPreview>& d) {
    d.Field("avatarAnchor", &SwatchColourPreview::avatarAnchor);
  }

 protected:
  void Awake() override;
};

}  // namespace Velnari::Characters
