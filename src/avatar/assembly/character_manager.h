#pragma once

#include <memory>

#include "engine/assets/template.h"
#include "foundation/framework/mono_singleton.h"

/// Makes avatars from avatar descriptions: copies the template of the
/// scene's kind and sex and puts every described feature on it.
class CharacterManager : public Velnari::DIradi::MonoSingleton<CharacterManager> {
 public:
  std::shared_ptr<engine::Template> maleTemplate, femaleTemplate;            // plain
  std::shared_ptr<engine::Template> photoMaleTemplate, photoFemaleTemplate;  // Split
  std::shared_ptr<engine::Template> greetMaleTemplate, greetFemaleTemplate;  // LipSync
  std::shared_ptr<engine::Template> newMaleTemplate, newFemaleTemplate;      // NoSplit
  std::shared_ptr<engine::Template> memojiMaleTemplate, memojiFemaleTemplate;

  static void Describe(engine::Describer<CharacterManager>& d) {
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
};
