/*
 * Assembles the user's avatar from the preferences store and writes that store back to the profile
 * file. Starting copies a suitable map into the store first and then requests parts from the store
 * alone, so edits kept there survive when no map fits. Saving reads the same keys, made of the sex
 * name and the kind's name.
 */
#include "avatar/editor/init_assemble_character.h"

#include "avatar/editor/editor_texts.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/log.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

namespace T = EditorText;
using Resources::AssetType;

constexpr const char* kFromSexChoice = "1";
constexpr const char* kConsumed = "0";
constexpr const char* kColorSuffix = "color";

/// The sex of a profile map: female when it has "femalehead".
Resources::Sex SexOfMap(const ProfileMap& map) {
  return map.Contains("femalehead") ? Resources::Sex::female : Resources::Sex::male;
}

}  // namespace

ProfileMap InitAssembleCharacter::MapToStart() {
  ProfileMap map;
  try {
    map = Help::JsonSelfCheck();
  } catch (const Help::ProfileError& e) {
    DIradi::Log::Error(T::kProfileUnreadable, e.what());
  }
  engine::Preferences& prefs = engine::Prefs();
  // A fresh sex choice wins even over a readable saved profile. The mark is reset at once, so the
  // next assembly goes back to the saved one.
  if (prefs.GetString(Help::IS_FORM_SEX) == kFromSexChoice) {
    prefs.SetString(Help::IS_FORM_SEX, kConsumed);
    map = MysSex == Resources::Sex::male ? Help::getDefaultMaleDict() : Help::getDefaultFemaleDict();
  }
  return map;
}

void InitAssembleCharacter::StartAssembleSelfCharacter(Finished handerAssembleSelfAction) {
  BeginAssembly(std::move(handerAssembleSelfAction));
  const ProfileMap map = MapToStart();
  engine::Preferences& prefs = engine::Prefs();
  // A map of the other sex would fill keys this avatar never reads, so it is left out of the
  // store.
  if (!map.empty() && SexOfMap(map) == MysSex) {
    for (const auto& [key, value] : map.entries()) {
      DIradi::Log::Debug(T::kCopyEntry, key, value);
      prefs.SetString(key, value);
    }
  } else if (!map.empty()) {
    DIradi::Log::Debug(T::kOtherSexMap);
  }
  const std::string sex = sexName();
  for (AssetType kind : Resources::AllAssetTypes()) {
    // The skin colour is no part: Help::SkinColorOf reads it from the store when a head, eye shape
    // or suit is applied.
    if (kind == AssetType::skincolor) continue;
    const std::string key = sex + std::string(Resources::AssetTypeName(kind));
    if (!prefs.HasKey(key)) continue;
    StartPart(kind, prefs.GetString(key), Help::GetTypeColor(kind, MysSex), /*otherBody=*/false);
  }
  // Reached even when the store held no key and no part was started.
  EndRequests();
}

ProfileMap InitAssembleCharacter::SaveCharacterJson() {
  engine::Preferences& prefs = engine::Prefs();
  const std::string sex = sexName();
  ProfileMap map;
  for (AssetType kind : Resources::AllAssetTypes()) {
    const std::string key = sex + std::string(Resources::AssetTypeName(kind));
    // For the female head this looks up "femalehead" and then "femaleheadcolor"; a key the store
    // lacks is left out of the file.
    for (const std::string& k : {key, key + kColorSuffix})
      if (prefs.HasKey(k)) map.Set(k, prefs.GetString(k));
  }
  if (!Help::DictionaryToJson(map)) DIradi::Log::Error(T::kSaveFailed);
  return map;
}

}  // namespace Velnari::Characters
