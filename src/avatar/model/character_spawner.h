#pragma once

#include <memory>

#include "engine/assets/template.h"
#include "engine/core/asset_link.h"
#include "foundation/framework/mono_singleton.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

class Character;

/// Keeps the single user avatar of the in-engine editor, `Character::user()`.
class CharacterSpawner : public DIradi::MonoSingleton<CharacterSpawner> {
 public:
  // Opened when an avatar is first made from them.
  engine::AssetLink<engine::Template> maleTemplate;
  engine::AssetLink<engine::Template> femaleTemplate;

  /// The user's avatar, made from the template of the profile's sex when
  /// there is none yet.
  Character* CreateUser();
  /// A copy of the template of `sex` with its scenario position `index`;
  /// nullptr (logged) when the template is missing or fails to open.
  Character* CreateTemplate(int index, Resources::Sex sex);
  /// Destroys the user's avatar, if any, and forgets it.
  static void DestroyUser();

  static void Describe(engine::Describer<CharacterSpawner>& d) {
    MonoSingleton::Describe(d);
    d.Field("maleTemplate", &CharacterSpawner::maleTemplate).Field("femaleTemplate", &CharacterSpawner::femaleTemplate);
  }

 protected:
  void OnEnable() override;

 private:
  bool reported_ = false;
};

}  // namespace Velnari::Characters
