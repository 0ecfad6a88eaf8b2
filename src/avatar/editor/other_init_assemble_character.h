#pragma once

#include "avatar/editor/assemble_from_keys.h"
#include "foundation/util/profile_map.h"

namespace Velnari::Characters {

/// Another user's avatar (the profile viewer, the right-hand avatar of a
/// two-avatar scene), assembled from a map handed over whole. The map is
/// mirrored in the preferences store under its keys + "_other", after the
/// "_other" keys of any earlier profile were cleared, so no kind or skin
/// colour of an earlier profile leaks into this one.
class OtherInitAssembleCharacter : public KeyDictionaryAssembler {
 public:
  static constexpr const char* kOtherSuffix = "_other";

  void StartAssembleOtherCharater(const ProfileMap& characterDictionary, Finished handerAssembleOtherAction = {});
};

}  // namespace Velnari::Characters
