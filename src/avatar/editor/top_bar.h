#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "foundation/resources/asset_type.h"
#include "foundation/util/profile_map.h"

namespace Velnari::Characters {

class FeatureItemInit;
class InitAssembleCharacter;
class SkinColorItemGrid;
class SuitItemInit;

/// The in-engine editor's controller, the object "Top bar" of "Character
/// Setup". When it starts it builds the user's avatar from the preferences
/// store (the edit in progress) under the feature anchor; OK and Back step
/// between the feature and the clothes panel for a new avatar ("RESET_CHAR"
/// 1), and save ("Character.json", the host told whether it changed) or
/// discard (the preferences store put back to the saved map of the profile's
/// sex) and leave. Once it leaves, OK and Back do nothing. Unset references
/// are logged when it starts, and the steps that need them are skipped.
class TopBar : public engine::Component {
 public:
  static constexpr const char* kSceneName = "Top bar";
  static constexpr const char* RESET_CHAR = "RESET_CHAR";
  static constexpr const char* kSelectClothes = "Select Clothes";
  static constexpr const char* kFeatureTag = "Feature";
  static constexpr const char* kSuitTag = "Suit";

  /// The statistics text's records.
  struct Feature {
    std::string key, value;
    static void Describe(engine::RecordDescriber<Feature>& d) {
      d.Field("key", &Feature::key).Field("value", &Feature::value);
    }
  };
  struct CharacterStatistics {
    std::string sex;
    std::vector<Feature> features;
    static void Describe(engine::RecordDescriber<CharacterStatistics>& d) {
      d.Field("sex", &CharacterStatistics::sex).Field("features", &CharacterStatistics::features);
    }
  };

  engine::Ref<engine::Object> featureSelection, clothesSelection;
  engine::Ref<engine::Object> featureSelectionAnchor, clothesSelectionAnchor;
  engine::Ref<engine::Object> currentSelection;
  float waitTime = 0;  // not read

  /// The catalogue panel last set up or enabled: exactly one is set.
  engine::Ref<FeatureItemInit> currentFeatureItemInit;
  engine::Ref<SuitItemInit> CurrentSuitItemInit;
  engine::Ref<SkinColorItemGrid> CurrentSkinColorItemGrid;

  void OnOK();
  void OnBack();
  /// Without network a toast; else the current panel asks for its list again.
  void ClickRetry();
  void SelectCloth();
  /// The current feature (or suit) panel re-evaluates its locks.
  void UpdateCurrentFeatureData();
  void UpdateCurrentSuitData();
  /// Makes `panel` the current catalogue panel, clearing the other two.
  void SetCurrent(FeatureItemInit* panel);
  void SetCurrent(SuitItemInit* panel);
  void SetCurrent(SkinColorItemGrid* panel);
  /// The sex and the kinds above 2 of the profile's selected features, as
  /// field-serialised JSON; no caller.
  std::string GetCharacterStatisticsJSON() const;

  bool featurePanelCurrent() const;
  bool leaving() const { return leaving_; }

  static void Describe(engine::Describer<TopBar>& d);

 protected:
  void Start() override;

 private:
  /// The avatar below the feature anchor, else below the clothes anchor.
  engine::Object* AnchoredAvatar() const;
  void ShowFeaturePanel();
  void backHome(bool characterIsChange);
  /// Puts the preferences store back to the saved map of the profile's
  /// sex, sets the sex from that map and starts the avatar's clean-up.
  void DiscardEdit();

  bool leaving_ = false;
};

/// The feature tab strip. When it starts it hides the tabs whose kind the
/// profile's sex lacks (`maleTypes`, `femaleTypes`) and sizes itself to
/// every tab, hidden ones too: w × N + kSpacing × (N − 1) wide, w the first
/// tab's width; its height is kept. Without tabs it logs and leaves itself.
class FeatureGrid : public engine::Component {
 public:
  static constexpr float kSpacing = 50;

  std::vector<Resources::AssetType> maleTypes, femaleTypes;
  std::vector<class FeatureToggle*> featureToggles;  // found when it starts, for this frame only

  /// The strip's width for `count` tabs of `tabWidth`.
  static float StripWidth(float tabWidth, int count) { return tabWidth * count + kSpacing * (count - 1); }

  static void Describe(engine::Describer<FeatureGrid>& d) {
    d.Field("maleTypes", &FeatureGrid::maleTypes).Field("femaleTypes", &FeatureGrid::femaleTypes);
  }

 protected:
  void Start() override;
};

/// One feature tab: a toggle (`toggle`, else its object's) that shows
/// `grid` (the tab's content) exactly while on. The tab switched on last is `selectedFeature`, and becoming it
/// by a tap raises `onSelectionUpdate`. Both belong to the running engine;
/// the selected tab reads as empty once it is destroyed.
class FeatureToggle : public engine::Component {
 public:
  Resources::AssetType bodyPart = Resources::AssetType::top;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Object> grid;

  static engine::Ref<FeatureToggle>& selectedFeature();
  static engine::Event<>& onSelectionUpdate();

  void OnValueChanged(bool isOn);

  static void Describe(engine::Describer<FeatureToggle>& d) {
    d.Field("bodyPart", &FeatureToggle::bodyPart).Field("toggle", &FeatureToggle::toggle).Field("grid", &FeatureToggle::grid);
  }

 protected:
  void Start() override;
  void OnDestroy() override;
};

/// The top bar of a debug scene: the user's avatar of `sex` without
/// assembly, moved between the two panels by OK and Back; OK on the clothes
/// panel saves the older profile and leaves to the host.
class FeatureItemDebugger : public engine::Component {
 public:
  Resources::Sex sex = Resources::Sex::female;
  engine::Ref<engine::Object> featureSelection, clothesSelection;
  engine::Ref<engine::Object> featureSelectionAnchor, clothesSelectionAnchor;

  void OnOK();
  void OnBack();

  static void Describe(engine::Describer<FeatureItemDebugger>& d);

 protected:
  void Start() override;
};

/// The clothes panel's background: `BoyBg` for a male profile, `GirlBg`
/// for a female one, on its object's image when it starts.
class ClothSelectBg : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> GirlBg, BoyBg;

  static void Describe(engine::Describer<ClothSelectBg>& d) {
    d.Field("GirlBg", &ClothSelectBg::GirlBg).Field("BoyBg", &ClothSelectBg::BoyBg);
  }

 protected:
  void Start() override;
};

}  // namespace Velnari::Characters
