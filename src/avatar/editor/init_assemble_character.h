#pragma once

#include "avatar/editor/assemble_from_keys.h"
#include "foundation/util/profile_map.h"

namespace Velnari::Characters {

/// The user's avatar in the editor scenes, assembled from the preferences
/// store (the edit in progress) after the saved "Character.json" of the
/// template's sex, or a default map right after a sex choice, was copied
/// in. A stored map of the other sex is not copied: the store keeps what it
/// holds for this sex. A profile that cannot be read counts as empty.
class InitAssembleCharacter : public KeyDictionaryAssembler {
 public:
  /// Assembles the user's avatar; `handerAssembleSelfAction` (when given)
  /// runs once all parts are applied.
  void StartAssembleSelfCharacter(Finished handerAssembleSelfAction = {});
  /// The edit, kind by kind in value order (each kind, then its colour),
  /// written to "Character.json" and returned.
  ProfileMap SaveCharacterJson();

 private:
  /// The saved map, or the default of `MysSex` after a sex choice.
  ProfileMap MapToStart();
};

}  // namespace Velnari::Characters
