#pragma once

#include <cstdint>
#include <string>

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

/// The enumerator's name ("hair"), or the number for any other value.
std::string FeatureTypeName(FeatureType type);

/// Which template pair an assembly copies.
enum class CharacterType : std::int32_t { None = 0, NoSplit = 1, Split = 2, LipSync = 3, Memoji = 4 };

}  // namespace Velnari::Characters
