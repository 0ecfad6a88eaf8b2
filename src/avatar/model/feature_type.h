#pragma once

// The feature kinds of an avatar description and the one table of what
// each kind is: its name, its slot in an avatar's slot table, whether
// face-tracked avatars take its "bs_" twin and what its item is. The
// assembly, the slot table, the colour step and the kit generator all read
// it. Only standard headers here: the kit generator includes this file
// without the engine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Velnari::Characters {

/// Feature slots of an avatar description. The numeric order is the order
/// in which an assembly applies features.
enum class FeatureType : std::int32_t {
  skinColor = 101,
  hair = 102,
  head = 103,
  eyebrow = 104,
  eyeshape = 105,
  eyelid = 106,
  eyeball = 107,
  beard = 108,
  mouth = 109,
  glass = 110,
  earrings = 111,
  freckle = 112,
  headTattoo = 113,
  hairColor = 114,
  eyeShadow = 201,
  eyelash = 202,
  eyeliner = 203,
  blusher = 204,
  suit = 301,
  top = 302,
  bottom = 303,
  socks = 304,
  shoe = 305,
  headWear = 306,
  bodyTattoo = 307,
};

/// What a description entry of a kind names.
enum class FeatureItem : std::uint8_t {
  none,   // a colour only: the slot has no item
  named,  // an item bundle named by the entry, in the entry's folder
  parts,  // a folder whose files are the parts, told apart by the keys
};

/// One row of the feature table.
struct FeatureInfo {
  FeatureType type;
  std::string_view name;  // as descriptions, logs and the kit's item kinds spell it
  int slot;               // index in AssembleCharacter.featureUpdaters
  bool faceTrackedTwin;   // face-tracked avatars take the item's "bs_" twin
  FeatureItem item;
  /// For `parts`: the keys a part file's name holds, in the order they are
  /// applied; empty otherwise.
  std::string_view partKeys[2] = {};
};

/// Every kind, in apply order. The slots are the avatar templates' layout:
/// the face kinds first, the make-up, the body kinds, and the hair colour,
/// added later, last.
inline constexpr FeatureInfo kFeatureTable[] = {
    {FeatureType::skinColor, "skinColor", 0, false, FeatureItem::none},
    {FeatureType::hair, "hair", 1, true, FeatureItem::named},
    {FeatureType::head, "head", 2, true, FeatureItem::named},
    {FeatureType::eyebrow, "eyebrow", 3, true, FeatureItem::named},
    {FeatureType::eyeshape, "eyeshape", 4, true, FeatureItem::named},
    {FeatureType::eyelid, "eyelid", 5, false, FeatureItem::named},
    {FeatureType::eyeball, "eyeball", 6, false, FeatureItem::named},
    {FeatureType::beard, "beard", 7, false, FeatureItem::named},
    {FeatureType::mouth, "mouth", 8, false, FeatureItem::named},
    {FeatureType::glass, "glass", 9, true, FeatureItem::named},
    {FeatureType::earrings, "earrings", 10, true, FeatureItem::named},
    {FeatureType::freckle, "freckle", 11, false, FeatureItem::parts, {"head", "eye"}},
    {FeatureType::headTattoo, "headTattoo", 12, false, FeatureItem::parts, {"head", "eye"}},
    {FeatureType::hairColor, "hairColor", 24, false, FeatureItem::none},
    {FeatureType::eyeShadow, "eyeShadow", 13, false, FeatureItem::named},
    {FeatureType::eyelash, "eyelash", 14, false, FeatureItem::named},
    {FeatureType::eyeliner, "eyeliner", 15, false, FeatureItem::named},
    {FeatureType::blusher, "blusher", 16, false, FeatureItem::named},
    {FeatureType::suit, "suit", 17, false, FeatureItem::parts, {"top", "bottom"}},
    {FeatureType::top, "top", 18, false, FeatureItem::named},
    {FeatureType::bottom, "bottom", 19, false, FeatureItem::named},
    {FeatureType::socks, "socks", 20, false, FeatureItem::named},
    {FeatureType::shoe, "shoe", 21, false, FeatureItem::named},
    {FeatureType::headWear, "headWear", 22, true, FeatureItem::named},
    {FeatureType::bodyTattoo, "bodyTattoo", 23, false, FeatureItem::named},
};

/// The number of slots in an avatar's slot table.
inline constexpr int kFeatureSlotCount = static_cast<int>(std::size(kFeatureTable));

/// The row of a kind, or nullptr for a number that is no kind.
constexpr const FeatureInfo* FindFeature(FeatureType type) {
  for (const FeatureInfo& row : kFeatureTable)
    if (row.type == type) return &row;
  return nullptr;
}

/// The row of a kind by its name, or nullptr.
constexpr const FeatureInfo* FindFeature(std::string_view name) {
  for (const FeatureInfo& row : kFeatureTable)
    if (row.name == name) return &row;
  return nullptr;
}

/// The kind's slot; slot 0 for a number that is no kind.
constexpr int FeatureSlot(FeatureType type) {
  const FeatureInfo* row = FindFeature(type);
  return row ? row->slot : 0;
}

/// The enumerator's name ("hair"), or the number for any other value.
inline std::string FeatureTypeName(FeatureType type) {
  if (const FeatureInfo* row = FindFeature(type)) return std::string(row->name);
  return std::to_string(static_cast<int>(type));
}

/// Which template pair an assembly copies.
enum class CharacterType : std::int32_t { None = 0, NoSplit = 1, Split = 2, LipSync = 3, Memoji = 4 };

}  // namespace Velnari::Characters
