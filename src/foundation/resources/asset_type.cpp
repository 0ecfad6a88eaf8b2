/*
 * Maps item kinds and sexes to their text names and back. One table holds the kind names; the list
 * of kinds and the lookups in both directions are derived from it, so they cannot disagree.
 */
#include "foundation/resources/asset_type.h"

#include <array>
#include <utility>

namespace Velnari::Resources {
namespace {

// In ascending value order.
constexpr std::array<std::pair<AssetType, std::string_view>, 31> kAssetTypeNames{{
    {AssetType::top, "top"},
    {AssetType::bottom, "bottom"},
    {AssetType::shoe, "shoe"},
    {AssetType::head, "head"},
    {AssetType::haircut, "haircut"},
    {AssetType::eyebrow, "eyebrow"},
    {AssetType::eyeball, "eyeball"},
    {AssetType::glass, "glass"},
    {AssetType::mouth, "mouth"},
    {AssetType::beard, "beard"},
    {AssetType::eyeshape, "eyeshape"},
    {AssetType::eyemakeup, "eyemakeup"},
    {AssetType::eyelash, "eyelash"},
    {AssetType::scenario, "scenario"},
    {AssetType::multiscenario, "multiscenario"},
    {AssetType::gif, "gif"},
    {AssetType::suit, "suit"},
    {AssetType::skincolor, "skincolor"},
    {AssetType::eyelid, "eyelid"},
    {AssetType::earrings, "earrings"},
    {AssetType::eyefreckle, "eyefreckle"},
    {AssetType::eyetattoo, "eyetattoo"},
    {AssetType::eyeshadow, "eyeshadow"},
    {AssetType::eyeliner, "eyeliner"},
    {AssetType::eyeblusher, "eyeblusher"},
    {AssetType::socks, "socks"},
    {AssetType::headwear, "headwear"},
    {AssetType::bodytattoo, "bodytattoo"},
    {AssetType::headtattoo, "headtattoo"},
    {AssetType::headfreckle, "headfreckle"},
    {AssetType::headblusher, "headblusher"},
}};

// Copies the kinds out of the table at compile time, keeping its order. The table's size is
// written by hand: if it were larger than the number of entries, the spare ones would be top with
// an empty name, which would list top again here and make an empty name parse as top.
constexpr auto kAllAssetTypes = [] {
  std::array<AssetType, kAssetTypeNames.size()> kinds{};
  for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = kAssetTypeNames[i].first;
  return kinds;
}();

}  // namespace

// The span points at a constant with static storage, so callers may keep it.
std::span<const AssetType> AllAssetTypes() { return kAllAssetTypes; }

// A value other than male, even one outside the enum, is named "female".
std::string_view SexName(Sex sex) { return sex == Sex::male ? "male" : "female"; }

std::string_view AssetTypeName(AssetType type) {
  // The values have gaps, such as 17 followed by 106, so a kind cannot be used as an index into
  // the table and is searched for instead.
  for (const auto& [value, name] : kAssetTypeNames)
    if (value == type) return name;
  return "";
}

std::optional<AssetType> ParseAssetType(std::string_view name) {
  // The match is exact and case-sensitive: "top" is found, "Top" is not.
  for (const auto& [value, text] : kAssetTypeNames)
    if (text == name) return value;
  return std::nullopt;
}

// Unknown text gives nullopt and does not fall back to female as SexName does.
std::optional<Sex> ParseSex(std::string_view name) {
  if (name == "female") return Sex::female;
  if (name == "male") return Sex::male;
  return std::nullopt;
}

}  // namespace Velnari::Resources
