// The user's avatar removed before a scene is left, and flagged for a
// rebuild after a short wait of engine time.

#include <gtest/gtest.h>

#include "avatar/model/character.h"
#include "avatar/model/help_user_avatar.h"
#include "engine/core/object.h"
#include "engine/storage/preferences.h"
#include "foundation/util/help.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using Velnari::Characters::Character;
namespace Help = Velnari::Help;

/// What a back action starts the routine on.
class BackAction : public engine::Component {};

// The clearing routine is started on a throwaway component, and engine time is stepped by hand to
// see when the avatar goes and when the preference key appears. The user avatar is shared static
// state on Character, so MakeUser has to run before the routine starts in tests that need one.
class ClearUserAvatar : public EngineTest {
 protected:
  Character& MakeUser() {
    Character& user = engine::Object::Create("user avatar").AddComponent<Character>();
    Character::SetUser(&user);
    return user;
  }
  BackAction& MakeBackAction() { return engine::Object::Create("back").AddComponent<BackAction>(); }
  bool Flagged() const { return engine::Prefs().HasKey(Help::CHARATER_IS_CHANGE); }
};

TEST_F(ClearUserAvatar, DestroysTheAvatarThenFlagsARebuildAfterATenthOfASecond) {
  // The Ref turns false once its object is destroyed, so it can still be asked about the avatar
  // after a plain pointer would dangle.
  engine::Ref<engine::Object> avatar(&MakeUser().object());
  MakeBackAction().StartRoutine(Help::ClearSelfCharater2());
  EXPECT_FALSE(avatar->activeSelf()) << "hidden at once";
  EXPECT_EQ(Character::user(), nullptr);
  Frames(1, 0.04);
  EXPECT_FALSE(avatar) << "destroyed by the end of the frame";
  Frames(1, 0.04);
  EXPECT_FALSE(Flagged()) << "0.08 s have passed";
  // Three frames of 0.04 s add up to 0.12 s, the first total beyond the tenth of a second.
  Frames(1, 0.04);
  ASSERT_TRUE(Flagged());
  EXPECT_EQ(engine::Prefs().GetInt(Help::CHARATER_IS_CHANGE), 1);
}

TEST_F(ClearUserAvatar, WithoutAnAvatarItStillFlagsARebuild) {
  MakeBackAction().StartRoutine(Help::ClearSelfCharater2());
  // Three frames of 0.05 s make 0.15 s, enough for the wait to end.
  Frames(3, 0.05);
  EXPECT_EQ(engine::Prefs().GetInt(Help::CHARATER_IS_CHANGE), 1);
}

TEST_F(ClearUserAvatar, EndsUnflaggedWhenItsComponentGoesFirst) {
  engine::Ref<engine::Object> avatar(&MakeUser().object());
  BackAction& back = MakeBackAction();
  back.StartRoutine(Help::ClearSelfCharater2());
  // The routine lives on this object, so destroying it stops the wait; the ten frames that follow
  // cover 0.5 s, and still no flag appears.
  engine::Destroy(back.object());
  Frames(10, 0.05);
  EXPECT_FALSE(avatar) << "the avatar went before the wait";
  EXPECT_FALSE(Flagged());
}

}  // namespace
}  // namespace velnari_test
