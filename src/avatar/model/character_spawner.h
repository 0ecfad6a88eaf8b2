#pragma once

#include <memory>

#include "engine/assets/template.h"
#include "foundation/framework/mono_singleton.h"

namespace Velnari::Characters {

/// Keeps the single user avatar of the in-engine editor.
class CharacterSpawner : public DIradi::MonoSingleton<CharacterSpawner> {
 public:
  std::shared_ptr<engine::Template> maleTemplate;
  std::shared_ptr<engine::Template> femaleTemplate;

  static void Describe(engine::Describer<CharacterSpawner>& d) {
    d.Field("maleTemplate", &CharacterSpawner::maleTemplate).Field("femaleTemplate", &CharacterSpawner::femaleTemplate);
  }
};

}  // namespace Velnari::Characters
