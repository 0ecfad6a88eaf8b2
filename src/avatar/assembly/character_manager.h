#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/model/character.h"
#include "avatar/model/character_data.h"
#include "engine/assets/template.h"
#include "engine/core/asset_link.h"
#include "engine/core/routine.h"
#include "foundation/framework/mono_singleton.h"

class AssembleCharacter;

/// Makes avatars from avatar descriptions: copies the template of the
/// scene's kind and sex, parks the copy out of sight, puts every described
/// feature on it in the feature table's order with its colour, and calls
/// the scene back one frame after the last feature was requested. What a
/// kind loads and how it takes its colour is its updater's business. The same entry
/// points change single features of a live avatar. Every failure is logged
/// and drops only the step concerned; the host hears of each once, as
/// `_unityLogError`, before the finish (a description that cannot be read
/// ends with its report, and nobody is called back).
class CharacterManager : public Velnari::DIradi::MonoSingleton<CharacterManager> {
 public:
  using Character = Velnari::Characters::Character;
  using CharacterData = Velnari::Characters::CharacterData;
  using CharacterType = Velnari::Characters::CharacterType;
  using FeatureData = Velnari::Characters::FeatureData;
  using FeatureType = Velnari::Characters::FeatureType;
  using Sex = Velnari::Resources::Sex;
  /// Called with the assembled avatar, which the caller then places; the
  /// handle reads as empty once the avatar is destroyed.
  using Finished = std::function<void(engine::Ref<Character>)>;

  /// Where an avatar waits, out of sight, until its scene places it.
  static constexpr glm::dvec3 kParking{10000, 10000, 10000};

  // Each opens when a Create call first needs it, so a scene opens only the
  // templates it uses.
  using TemplateLink = engine::AssetLink<engine::Template>;
  TemplateLink maleTemplate, femaleTemplate;            // plain
  TemplateLink photoMaleTemplate, photoFemaleTemplate;  // Split
  TemplateLink greetMaleTemplate, greetFemaleTemplate;  // LipSync
  TemplateLink newMaleTemplate, newFemaleTemplate;      // NoSplit
  TemplateLink memojiMaleTemplate, memojiFemaleTemplate;

  // A new avatar of each template pair, with its own materials; nullptr
  // (logged) when the template is missing or fails to open.
  Character* CreateCharacter(Sex sex) { return Create(maleTemplate, femaleTemplate, sex); }
  Character* CreatePhotoBoothCharacter(Sex sex) { return Create(photoMaleTemplate, photoFemaleTemplate, sex); }
  Character* CreateGreetCharacter(Sex sex) { return Create(greetMaleTemplate, greetFemaleTemplate, sex); }
  Character* CreateNewCharacter(Sex sex) { return Create(newMaleTemplate, newFemaleTemplate, sex); }
  Character* CreateMemojiCharacter(Sex sex) { return Create(memojiMaleTemplate, memojiFemaleTemplate, sex); }

  // The avatars a scene registered; destroyed ones read as absent.
  void AddCharacter(Character* character);
  void RemoveCharacter(Character* character);
  void ClearCharacters();
  const std::optional<std::vector<engine::Ref<Character>>>& characters() const { return _characterLst; }

  /// Assembles an avatar from the description file at `characterjsonPath`.
  void AssembleCharacter(const std::string& characterjsonPath, CharacterType characterType,
                         Finished handAssembleCharacterFinish);
  /// Puts a description on an avatar that exists: no parking, spring bones
  /// untouched, plain asset names.
  void AssembleCharacter(Character* character, const CharacterData& characterData, Finished handAssembleCharacterFinish);
  /// The same with the face-tracked asset names.
  void AssembleMojiCharacter(Character* character, const CharacterData& characterData,
                             Finished handAssembleCharacterFinish);

  /// One feature and, once its updater reports it in place, its colour;
  /// then `landed` (when given). A failed item calls nothing back.
  void UpdateCharacterSkin(Character* character, const FeatureData& featureData, bool bMeMoji,
                           std::function<void()> landed = {});
  void UpdateCharacterFeature(Character* character, const FeatureData& featureData, bool bMeMoji,
                              std::function<void(bool)> handleUpdateComplete);
  void UpdateCharacterFeatureColor(Character* character, const FeatureData& featureData, bool bMeMoji);
  /// Stops or restarts the avatar's body and eye clips (its player's Stop
  /// and RePlay); no avatar is logged.
  void StopCharacterAnim(Character* character);
  void RePlayCharacterAnim(Character* character);
  /// True for the kinds whose face-tracked items carry the "bs_" prefix,
  /// as the feature table says: hair, head, eyebrow, eye shape, glasses,
  /// earrings and head wear.
  static bool CheckAddPrefixFeature(FeatureType type);

  static void Describe(engine::Describer<CharacterManager>& d) {
    MonoSingleton::Describe(d);
    d.Field("maleTemplate", &CharacterManager::maleTemplate)
        .Field("femaleTemplate", &CharacterManager::femaleTemplate)
        .Field("photoMaleTemplate", &CharacterManager::photoMaleTemplate)
        .Field("photoFemaleTemplate", &CharacterManager::photoFemaleTemplate)
        .Field("greetMaleTemplate", &CharacterManager::greetMaleTemplate)
        .Field("greetFemaleTemplate", &CharacterManager::greetFemaleTemplate)
        .Field("newMaleTemplate", &CharacterManager::newMaleTemplate)
        .Field("newFemaleTemplate", &CharacterManager::newFemaleTemplate)
        .Field("memojiMaleTemplate", &CharacterManager::memojiMaleTemplate)
        .Field("memojiFemaleTemplate", &CharacterManager::memojiFemaleTemplate);
  }

 private:
  Character* Create(const TemplateLink& male, const TemplateLink& female, Sex sex);
  engine::Routine AssembleFromFile(std::string characterjsonPath, CharacterType characterType, Finished finished);
  /// `parked`: the avatar was copied for this description.
  engine::Routine StartAssembleCharacter(engine::Ref<Character> character, CharacterData characterData, bool bMeMoji,
                                         Finished finished, bool parked);
  engine::Routine FinishNextFrame(engine::Ref<Character> character, Finished finished);
  engine::Routine RebindShadersNextFrame(engine::Ref<Character> character);
  /// A kind whose item is a folder of parts (freckles, tattoos, suits):
  /// the files named by the row's keys go to the updater.
  void UpdateFeatureParts(const FeatureData& featureData, const Velnari::Characters::FeatureInfo& row,
                          Velnari::Characters::FeatureUpdater& updater, std::function<void(bool)> handleUpdateComplete);

  std::optional<std::vector<engine::Ref<Character>>> _characterLst;
};
