#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/item.h"

namespace kit {

/// The five template pairs an assembly copies: the plain templates, the
/// photo ones with a separately animated head, the lip-synced greeting ones,
/// the standard ones and the face-tracked ones.
enum class TemplatePair { kPlain, kSplit, kLipSync, kNoSplit, kMemoji };
inline constexpr TemplatePair kTemplatePairs[] = {TemplatePair::kPlain, TemplatePair::kSplit, TemplatePair::kLipSync,
                                                  TemplatePair::kNoSplit, TemplatePair::kMemoji};
/// "plain", "split", "lipsync", "nosplit", "memoji".
const char* PairName(TemplatePair pair);

/// The built items of the kit, by sex and name; throws for a missing one.
using ItemLookup = std::function<const Item&(Sex, const std::string&)>;

/// The avatar template `<sex>_<pair>` as one engine bundle (see
/// docs/avatar-kit.md, "Avatar templates", for its objects, components and
/// slot tables). It is dressed in the default profile's items.
std::vector<std::uint8_t> AvatarTemplate(Sex sex, TemplatePair pair, const ItemLookup& kit);

}  // namespace kit
