#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/registry.h"
#include "foundation/resources/asset_type.h"
#include "foundation/resources/manifest_extra.h"

namespace Velnari::Resources {

/// One body part's choice in the older profile form.
struct FeatureDesc {
  AssetType part = AssetType::top;
  std::string assetID;
  Color32 color;

  static void Describe(engine::RecordDescriber<FeatureDesc>& d) {
    d.Field("part", &FeatureDesc::part).Field("assetID", &FeatureDesc::assetID).Field("color", &FeatureDesc::color);
  }
};

/// The user's avatar choice in the older profile form, saved as
/// "Character Profile.json" in the persistent data folder. Its sex is what
/// the rest of the system reads as the user's sex. The instance, the save
/// counter, the events and the edit state belong to the running engine.
/// Main thread only.
class CharacterProfile {
 public:
  static constexpr const char* FILE_NAME = "Character Profile.json";
  static constexpr const char* DEFAULT_PROFILE_PATH = "Default Profile";

  Sex sex = Sex::female;
  /// Whole seconds from 2018-01-01 00:00 UTC to the last save.
  std::int32_t lastUpdateTime = 0;
  /// One entry a part, in file order; empty for a profile made without a file.
  std::vector<FeatureDesc> selectedFeatures;

  static void Describe(engine::RecordDescriber<CharacterProfile>& d) {
    d.Field("sex", &CharacterProfile::sex)
        .Field("lastUpdateTime", &CharacterProfile::lastUpdateTime)
        .Field("selectedFeatures", &CharacterProfile::selectedFeatures);
  }

  bool hasSavedProfile() const { return hasSavedProfile_; }
  /// "female" or "male": the sex's name in preference keys and file names.
  std::string sexName() const { return std::string(SexName(sex)); }

  /// The profile, loaded on first use.
  static CharacterProfile& instance();
  /// Reads the file when it exists, else starts an empty profile of the sex chosen last.
  static void Load();
  /// Reads the file into a new profile; one that cannot be read or parsed
  /// is logged and taken as absent (an empty profile of the sex chosen last).
  static void LoadFromFile(const std::string& filePathName);
  /// Reads the text into a new profile and saves it; text that is no
  /// profile is logged and keeps the profile, saving nothing.
  static void LoadFromJson(const std::string& json);
  static void LoadDefault(Sex sex);
  /// Logout: forgets the profile and deletes its file.
  static void Reset();
  /// Opens an edit, selects `sex` and tells the listeners.
  static void UpdateSex(Sex sex);
  static void StartModification();
  static void CancelModification();

  /// Writes the file. The stamp counts every attempt and the event follows
  /// each; only a write that succeeded marks the profile saved.
  void Save();
  /// Drops the entries of the other sex's assets (and loads the default
  /// sex's state), keeping the rest.
  void Validate();
  const FeatureDesc* GetSelectedFeature(AssetType part) const;
  void UpdateSelectedFeature(AssetType part, const std::string& assetID);
  void UpdateSelectedFeature(AssetType part, const glm::vec4& color);
  bool IsModified() const;
  CharacterProfile Clone() const { return *this; }

  // The statics of the running engine.
  static int& modifiedStamp();
  static bool& sIsModifying();
  static engine::Event<Sex>& onSexUpdate();
  static engine::Event<AssetType, std::string>& onAssetUpdate();
  static engine::Event<>& onProfileSave();

  /// The seconds from 2018-01-01 00:00 UTC to `unixSeconds`, truncated.
  static std::int32_t SecondsSince2018(std::int64_t unixSeconds);

 private:
  bool hasSavedProfile_ = false;
};

}  // namespace Velnari::Resources
