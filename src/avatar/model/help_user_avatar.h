#pragma once

#include "engine/core/routine.h"

namespace Velnari::Help {

/// The delay between removing the user's avatar and flagging it for a
/// rebuild, in seconds of engine time.
inline constexpr double kClearUserAvatarDelay = 0.1;

/// Removes the user's avatar before a scene is left: hides and destroys
/// `Characters::Character::user()` (when there is one) through the
/// spawner, waits kClearUserAvatarDelay, then sets the preference
/// CHARATER_IS_CHANGE to 1 so that the next scene builds the avatar again.
/// Start it on a component; it ends, flag unset, when that component goes
/// first. Main thread.
engine::Routine ClearSelfCharater2();

}  // namespace Velnari::Help
