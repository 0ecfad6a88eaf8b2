#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Velnari::Resources {

/// The user's sex; its name begins preference keys and asset IDs.
enum class Sex : std::int32_t { female = 0, male = 1 };

/// Item kinds. Their lower-case names are used as text in preference keys,
/// catalogue requests and asset IDs.
enum class AssetType : std::int32_t {
  top = 0,
  bottom = 1,
  shoe = 2,
  head = 3,
  haircut = 4,
  eyebrow = 5,
  eyeball = 6,
  glass = 7,
  mouth = 8,
  beard = 9,
  eyeshape = 10,
  eyemakeup = 11,
  eyelash = 12,
  scenario = 13,
  multiscenario = 14,
  gif = 15,
  suit = 16,
  skincolor = 17,
  eyelid = 106,
  earrings = 111,
  eyefreckle = 112,
  eyetattoo = 113,
  eyeshadow = 201,
  eyeliner = 203,
  eyeblusher = 204,
  socks = 304,
  headwear = 306,
  bodytattoo = 307,
  headtattoo = 308,
  headfreckle = 309,
  headblusher = 310,
};

/// Which avatar a GIF scenario is made for.
enum class CharaterType : std::int32_t { Lfemale = 0, Lmale = 1, Rfemale = 2, Rmale = 3 };

/// Every kind, in ascending value order.
std::span<const AssetType> AllAssetTypes();

/// "female" or "male".
std::string_view SexName(Sex sex);
/// The kind's name ("top", "haircut", ...); "" for a number that is no kind.
std::string_view AssetTypeName(AssetType type);
/// The kind of this name or number text; nullopt when there is none.
std::optional<AssetType> ParseAssetType(std::string_view name);
std::optional<Sex> ParseSex(std::string_view name);

}  // namespace Velnari::Resources
