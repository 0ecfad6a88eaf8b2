#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Resources {

/// An 8-bit RGBA colour, written in JSON as {"r", "g", "b", "a"}.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
  static void Describe(engine::RecordDescriber<Color32>& d) {
    d.Field("r", &Color32::r).Field("g", &Color32::g).Field("b", &Color32::b).Field("a", &Color32::a);
  }
};

/// The extra information of one asset in the manifest.
struct AssetExtraData {
  bool hasCustomColors = false;
  std::vector<Color32> colors;
  /// Reads the extra-information text; throws std::invalid_argument when it is no such JSON.
  static AssetExtraData FromJson(const std::string& json);
  /// The extra information the manifest library holds for the asset; none,
  /// logged, when it lists no such asset or its text is no such JSON.
  static std::optional<AssetExtraData> Create(const std::string& assetID);
};

/// The manifest's display order and colour lists.
struct AssetManifestExtraData {
  struct FeatureColor {
    AssetType type = AssetType::top;
    std::vector<Color32> colors;
  };

  std::vector<std::string> assetOrder;
  std::vector<FeatureColor> commonFeatureColors;
  std::vector<FeatureColor> maleFeatureColors;
  std::vector<FeatureColor> femaleFeatureColors;

  /// The colours of the first entry of `type` in the sex's own list, else in
  /// the common list; nullopt when neither has a non-empty one.
  std::optional<std::vector<Color32>> GetColors(Sex sex, AssetType type) const;

  /// The JSON text of `newExtraInfo` whose three colour lists are merged into
  /// those of `oldExtraInfo`: the old entries in order, each new entry
  /// replacing the colours of the first old entry of its type or appended.
  /// The display order is the new one. Throws std::invalid_argument on text
  /// that is no such JSON.
  static std::string UpdateManifestExtra(const std::string& oldExtraInfo, const std::string& newExtraInfo);

  static AssetManifestExtraData FromJson(const std::string& json);
  std::string ToJson() const;
};

}  // namespace Velnari::Resources
