/*
 * Mirrors the given map in the preferences, then starts one part for each non-colour kind the map
 * holds for this sex, between BeginAssembly and EndRequests.
 */
#include "avatar/editor/other_init_assemble_character.h"

#include "engine/storage/preferences.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {

void OtherInitAssembleCharacter::StartAssembleOtherCharater(const ProfileMap& characterDictionary,
                                                           Finished handerAssembleOtherAction) {
  BeginAssembly(std::move(handerAssembleOtherAction));
  engine::Preferences& prefs = engine::Prefs();
  prefs.DeleteKeysEndingWith(kOtherSuffix);
  for (const auto& [key, value] : characterDictionary.entries()) prefs.SetString(key + kOtherSuffix, value);

  const std::string sex = sexName();
  for (Resources::AssetType kind : Resources::AllAssetTypes()) {
    const std::string name(Resources::AssetTypeName(kind));
    // Colour kinds are no parts of their own; a part's colour is passed along with it in
    // StartPart.
    if (name.find("color") != std::string::npos) continue;
    // Keys join sex and kind, as in "femalehead"; a kind without an entry is skipped.
    if (const std::string* value = characterDictionary.Find(sex + name))
      StartPart(kind, *value, Help::GetOtherTypeColor(kind, MysSex), /*otherBody=*/true);
  }
  EndRequests();
}

}  // namespace Velnari::Characters
