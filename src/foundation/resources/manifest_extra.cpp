/*
 * Turns the colour and order JSON of single assets and of the manifest into structs and back, and
 * merges a newer manifest text into an older one. Both FromJson methods run Parse and the Read
 * helpers inside Reading, so JSON errors of either kind reach callers as std::invalid_argument.
 * Absent members take defaults, while a member of the wrong type can reject the whole text.
 * UpdateManifestExtra merges the parsed structs and writes the result with ToJson.
 */
#include "foundation/resources/manifest_extra.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "foundation/assets/asset_loader.h"
#include "foundation/framework/log.h"
#include "foundation/resources/resource_texts.h"

namespace Velnari::Resources {
namespace {

using Json = nlohmann::ordered_json;

// A missing channel reads as 0, except alpha, which reads as 255: {"r": 10} gives the opaque
// colour (10, 0, 0, 255). A colour that is no object, or a channel that is text, throws a nlohmann
// type_error, which Reading translates.
Color32 ReadColor(const Json& j) {
  auto channel = [&](const char* key) { return static_cast<std::uint8_t>(j.value(key, key[0] == 'a' ? 255 : 0)); };
  return {channel("r"), channel("g"), channel("b"), channel("a")};
}

Json WriteColor(const Color32& c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

// Anything but an array, null included, gives an empty list and no error; a malformed colour
// inside an array still throws.
std::vector<Color32> ReadColors(const Json& j) {
  std::vector<Color32> colors;
  if (j.is_array())
    for (const Json& c : j) colors.push_back(ReadColor(c));
  return colors;
}

std::vector<AssetManifestExtraData::FeatureColor> ReadFeatureColors(const Json& j) {
  std::vector<AssetManifestExtraData::FeatureColor> list;
  if (!j.is_array()) return list;
  // An entry without "type" gets the enum value 0 and one without "colors" an empty list; such
  // entries are kept, not dropped.
  for (const Json& entry : j)
    list.push_back({static_cast<AssetType>(entry.value("type", 0)), ReadColors(entry.value("colors", Json::array()))});
  return list;
}

Json WriteFeatureColors(const std::vector<AssetManifestExtraData::FeatureColor>& list) {
  Json out = Json::array();
  for (const auto& entry : list) {
    Json colors = Json::array();
    for (const Color32& c : entry.colors) colors.push_back(WriteColor(c));
    out.push_back({{"type", static_cast<int>(entry.type)}, {"colors", colors}});
  }
  return out;
}

Json Parse(const std::string& text) {
  try {
    Json j = Json::parse(text);
    // This exception is not a nlohmann one, so it passes the catch below and the one in Reading
    // with its message unchanged. Text such as [1] ends here, before value() is called on
    // something that is no object.
    if (!j.is_object()) throw std::invalid_argument("expected a JSON object");
    return j;
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("not JSON: ") + e.what());
  }
}

/// What `read` gives; a member of the wrong type (a colour channel that is
/// text, say) is a std::invalid_argument like text that is no JSON.
template <class Read>
auto Reading(Read read) {
  try {
    return read();
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("not colour data: ") + e.what());
  }
}

// The pointer aims into `list`, so it is valid only while that vector lives unchanged.
const AssetManifestExtraData::FeatureColor* FirstOfType(const std::vector<AssetManifestExtraData::FeatureColor>& list,
                                                        AssetType type) {
  for (const auto& entry : list)
    if (entry.type == type) return &entry;
  return nullptr;
}

// An entry's colours are replaced as a whole, never mixed. Old types 1, 2 with updates 2, 5 give
// 1, 2, 5, where 2 has the new colours. The search also covers entries appended by this loop, so
// of two updates of one type the later wins.
void Merge(std::vector<AssetManifestExtraData::FeatureColor>& merged,
           const std::vector<AssetManifestExtraData::FeatureColor>& updates) {
  for (const auto& update : updates) {
    auto it = std::find_if(merged.begin(), merged.end(), [&](const auto& e) { return e.type == update.type; });
    if (it != merged.end())
      it->colors = update.colors;
    else
      merged.push_back(update);
  }
}

}  // namespace

AssetExtraData AssetExtraData::FromJson(const std::string& json) {
  return Reading([&] {
    const Json j = Parse(json);
    return AssetExtraData{j.value("hasCustomColors", false), ReadColors(j.value("colors", Json::array()))};
  });
}

std::optional<AssetExtraData> AssetExtraData::Create(const std::string& assetID) {
  const std::shared_ptr<Utils::AssetManagement::AssetMetaData> meta =
      Utils::AssetManagement::AssetLoader::GetLocalAssetMetaData(assetID);
  if (!meta) {
    DIradi::Log::Error(ResourceText::kNoMetaData, assetID);
    return std::nullopt;
  }
  try {
    // Empty text is no JSON, so it is logged and gives nullopt, while {} gives a value with no
    // custom colours.
    return FromJson(meta->extraInfo);
  } catch (const std::invalid_argument& e) {
    DIradi::Log::Error(ResourceText::kBadExtraInfo, assetID, e.what());
    return std::nullopt;
  }
}

std::optional<std::vector<Color32>> AssetManifestExtraData::GetColors(Sex sex, AssetType type) const {
  const auto& own = sex == Sex::male ? maleFeatureColors : femaleFeatureColors;
  // An own entry without colours counts as absent and falls through to the common list. A common
  // entry is returned as it stands, even when its list is empty.
  if (const FeatureColor* entry = FirstOfType(own, type); entry && !entry->colors.empty()) return entry->colors;
  if (const FeatureColor* entry = FirstOfType(commonFeatureColors, type)) return entry->colors;
  return std::nullopt;
}

AssetManifestExtraData AssetManifestExtraData::FromJson(const std::string& json) {
  return Reading([&] {
    const Json j = Parse(json);
    AssetManifestExtraData data;
    // Order entries that are not text are skipped singly, whereas a malformed colour entry below
    // throws and rejects the whole text.
    for (const Json& id : j.value("assetOrder", Json::array()))
      if (id.is_string()) data.assetOrder.push_back(id.get<std::string>());
    data.commonFeatureColors = ReadFeatureColors(j.value("commonFeatureColors", Json::array()));
    data.maleFeatureColors = ReadFeatureColors(j.value("maleFeatureColors", Json::array()));
    data.femaleFeatureColors = ReadFeatureColors(j.value("femaleFeatureColors", Json::array()));
    return data;
  });
}

std::string AssetManifestExtraData::ToJson() const {
  Json j;
  j["assetOrder"] = assetOrder;
  j["commonFeatureColors"] = WriteFeatureColors(commonFeatureColors);
  j["maleFeatureColors"] = WriteFeatureColors(maleFeatureColors);
  j["femaleFeatureColors"] = WriteFeatureColors(femaleFeatureColors);
  return j.dump();
}

std::string AssetManifestExtraData::UpdateManifestExtra(const std::string& oldExtraInfo,
                                                        const std::string& newExtraInfo) {
  AssetManifestExtraData merged = FromJson(oldExtraInfo);
  const AssetManifestExtraData update = FromJson(newExtraInfo);
  Merge(merged.commonFeatureColors, update.commonFeatureColors);
  Merge(merged.maleFeatureColors, update.maleFeatureColors);
  Merge(merged.femaleFeatureColors, update.femaleFeatureColors);
  // Replaced, not merged: a new text without "assetOrder" leaves the order empty.
  merged.assetOrder = update.assetOrder;
  return merged.ToJson();
}

}  // namespace Velnari::Resources
