/*
 * Takes down the user's avatar and, after a pause, leaves a flag in the preferences.
 */
#include "avatar/model/help_user_avatar.h"

#include "avatar/model/character.h"
#include "avatar/model/character_spawner.h"
#include "engine/core/object.h"
#include "engine/storage/preferences.h"
#include "foundation/util/help.h"

namespace Velnari::Help {

engine::Routine ClearSelfCharater2() {
  if (Characters::Character* user = Characters::Character::user()) {
    user->object().SetActive(false);
    Characters::CharacterSpawner::DestroyUser();
  }
  co_await engine::Seconds{kClearUserAvatarDelay};
  // Set even when there was no avatar to remove, since the wait and the flag stand outside the
  // condition.
  engine::Prefs().SetInt(CHARATER_IS_CHANGE, 1);
}

}  // namespace Velnari::Help
