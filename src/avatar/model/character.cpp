#include "avatar/model/character.h"

#include "avatar/animation/character_animation_player.h"
#include "avatar/updaters/feature_updater.h"

namespace Velnari::Characters {

void Character::Describe(engine::Describer<Character>& d) {
  d.Field("index", &Character::index)
      .Field("animationPlayer", &Character::animationPlayer)
      .Field("characterCenter", &Character::characterCenter)
      .Field("mSkinColor", &Character::mSkinColor)
      .Field("body", &Character::body)
      .Field("featureUpdaters", &Character::featureUpdaters)
      .Field("BodyDefultTexture2D", &Character::BodyDefultTexture2D)
      .Field("ready", &Character::ready)
      .Field("CharacterSex", &Character::CharacterSex);
}

}  // namespace Velnari::Characters
