/*
 * Reads an avatar description from JSON text, indexes its entries by type and cuts colour texts
 * into their groups. FromJson tidies the parsed tree before the typed conversion, and ToMap works
 * on the resulting list.
 */
#include "avatar/model/character_data.h"

#include "foundation/framework/json.h"

namespace Velnari::Characters {

std::map<int, FeatureData> CharacterData::ToMap() const {
  std::map<int, FeatureData> map;
  for (const FeatureData& f : feature) map.emplace(f.type, f);  // the first of a type stays
  return map;
}

CharacterData CharacterData::FromJson(const std::string& json) {
  engine::Json tree = DIradi::Json::Helper().ToTree(json);
  bool listed = false;
  // A text whose "feature" is missing, null or not an array leaves listed false; an empty array
  // sets it to true.
  if (tree.is_object())
    if (auto it = tree.find("feature"); it != tree.end() && it->is_array()) {
      listed = true;
      // Dropping nulls before the conversion means it meets no null entry: [null, {"type": 102}]
      // becomes a list of one.
      engine::Json kept = engine::Json::array();  // null entries are skipped
      for (engine::Json& entry : *it)
        if (!entry.is_null()) kept.push_back(std::move(entry));
      *it = std::move(kept);
    }
  CharacterData data = DIradi::Json::FromTree<CharacterData>(tree);
  // Set by hand after the conversion, because Describe does not name this field.
  data.hasFeatureList = listed;
  return data;
}

std::vector<std::string> SplitColorGroups(const std::string& text) {
  static constexpr std::string_view kOpening = "HSB(";
  std::vector<std::string> groups;
  for (std::size_t at = text.find(kOpening); at != std::string::npos; at = text.find(kOpening, at)) {
    const std::size_t close = text.find(')', at);
    // An unclosed group ends the search; the groups found before it are kept.
    if (close == std::string::npos) break;
    groups.push_back(text.substr(at, close - at + 1));
    // Continues behind the bracket. In "HSB(1,2,3)HSB(4,5,6)" the first close is 9, so the next
    // search starts at 10 and finds the second group there.
    at = close + 1;
  }
  return groups;
}

}  // namespace Velnari::Characters
