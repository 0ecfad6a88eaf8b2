#pragma once

#include <map>
#include <string>
#include <vector>

#include "avatar/model/feature_type.h"
#include "engine/core/registry.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

/// One item or colour of an avatar description.
struct FeatureData {
  int type = 0;          // a FeatureType value
  std::string name;      // the bundle file and asset name
  std::string path;      // the folder holding the bundle file(s), found through the search patterns
  std::string color;     // an HSB colour text; two groups for hair

  static void Describe(engine::RecordDescriber<FeatureData>& d) {
    d.Field("type", &FeatureData::type)
        .Field("name", &FeatureData::name)
        .Field("path", &FeatureData::path)
        .Field("color", &FeatureData::color);
  }
};

/// An avatar description, read from the JSON file whose path the host
/// gives: {"gender", "custom", "feature": [...]}. Fields missing from the
/// file keep their defaults.
struct CharacterData {
  int gender = 0;  // 1 male; anything else female
  int custom = 0;
  std::vector<FeatureData> feature;
  bool hasFeatureList = false;  // the text had a "feature" list, empty or not

  static void Describe(engine::RecordDescriber<CharacterData>& d) {
    d.Field("gender", &CharacterData::gender)
        .Field("custom", &CharacterData::custom)
        .Field("feature", &CharacterData::feature);
  }

  Resources::Sex sex() const { return gender == 1 ? Resources::Sex::male : Resources::Sex::female; }
  /// Type number → the first entry of that type, in list order.
  std::map<int, FeatureData> ToMap() const;

  /// Reads a description text; throws DIradi::JsonError when it is none.
  /// Null entries of "feature" are dropped.
  static CharacterData FromJson(const std::string& json);
};

/// The "HSB(...)" groups of a colour text, each the shortest text from
/// "HSB(" to the next ")"; a hair colour may hold two.
std::vector<std::string> SplitColorGroups(const std::string& text);

}  // namespace Velnari::Characters
