// The avatar's animation player on an avatar made in code: scenarios on body
// and eyes, stop and replay, the idles' end callback, and frame-stepped
// playback on the 15-steps-a-second grid, its step counts and times, body
// and eyes in lockstep and the spring bones moving by the clip's time.

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/model/character.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "engine/animation/spring_bone.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "foundation/framework/q_animation.h"
#include "foundation/resources/item_records.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using namespace Velnari::Characters;
using Velnari::Resources::Scenario;
namespace Ext = Velnari::Resources::AnimationExtensions;
using Clip = std::shared_ptr<engine::AnimationClip>;

// The clip has a name and a length but no curves, so nothing in the avatar's pose changes; the
// tests judge playback by a state's name, time, speed and length alone.
Clip MakeClip(const std::string& name, float length) {
  auto clip = std::make_shared<engine::AnimationClip>(name);
  clip->length = length;
  return clip;
}

/// An avatar: the root with its Character, the body with its Animation and
/// the player, and below the body the eye shape with an eye model that has
/// its own Animation, of eye-shape index 1.
class PlayerTest : public EngineTest {
 protected:
  PlayerTest() {
    engine().registry().Register<Velnari::QAnimation>("QAnimation");
    avatar_ = &engine::Object::Create("Avatar");
    character_ = &avatar_->AddComponent<Character>();
    engine::Object& body = avatar_->AddChild(engine::Object::CreateDetached("Body"));
    body_ = &body.AddComponent<engine::Animation>();
    body_->playAutomatically = false;
    player_ = &body.AddComponent<CharacterAnimationPlayer>();
    // The link is set by hand because the stop and replay calls of the manager are given only the
    // Character, not the player.
    character_->animationPlayer = engine::Ref<CharacterAnimationPlayer>(player_);
    engine::Object& shape = body.AddChild(engine::Object::CreateDetached("EyeShape"));
    eyes_ = &shape.AddComponent<EyeShapeUpdater>();
    eyes_->eyeShapeAsset = std::make_shared<Velnari::Resources::EyeShapeAsset>();
    // Index 1 picks the second eye clip of a scenario entry, since the list counts from 0.
    eyes_->eyeShapeAsset->index = 1;
    engine::Object& model = shape.AddChild(engine::Object::CreateDetached("g_eyep_b_model"));
    eye_ = &model.AddComponent<engine::Animation>();
    eye_->playAutomatically = false;
    Frames(1);
  }

  /// A scenario whose first entry plays `body` and, for eye-shape index 1, `eye`.
  Scenario& MakeScenario(const Clip& body, const Clip& eye) {
    // Each call makes a new holder object, and the returned reference points at the component on
    // it, so a test may make several scenarios side by side.
    engine::Object& holder = engine::Object::Create("Scenario");
    Scenario& scenario = holder.AddComponent<Scenario>();
    // The eye clip at index 0 is a decoy of the same length: a player that ignored the shape's
    // index would start it, and the checks for the name "eyes" would fail. The body clip must not
    // be null, as its length is read here.
    scenario.animations.push_back({{}, body, {MakeClip("eyes_of_shape_0", body->length), eye}});
    return scenario;
  }

  /// The callbacks of a frame-stepped playback, and the body's time after
  /// each true one's frame.
  struct Steps {
    // True stands for a step shown and false for the end, so a finished run holds its steps and
    // one more entry.
    std::vector<bool> calls;
    // The frame that brings the final false adds no time. Entries line up with those of calls as
    // long as each frame brings one call.
    std::vector<double> times;
  };
  // Takes the playback as a pointer to member, so that the variants go through the same loop and
  // differ only in the calls and times they leave behind.
  Steps Run(void (CharacterAnimationPlayer::*play)(Scenario*, Velnari::Resources::OnUpdateFrame, int), float length) {
    Scenario& scenario = MakeScenario(MakeClip("body", length), MakeClip("eyes", length));
    Steps steps;
    (player_->*play)(&scenario, [&steps](bool more) { steps.calls.push_back(more); }, 15);
    // An empty list means that no call has come yet, and it must be tested first because back()
    // needs an element. The limit of 200 frames ends a run whose false never comes; its last entry
    // is then true or missing, which the tests notice.
    for (int frame = 0; frame < 200 && (steps.calls.empty() || steps.calls.back()); ++frame) {
      Frames(1);
      if (!steps.calls.empty() && steps.calls.back() && body_->currentState()) steps.times.push_back(body_->currentState()->time);
    }
    return steps;
  }

  engine::Object* avatar_ = nullptr;
  Character* character_ = nullptr;
  engine::Animation* body_ = nullptr;
  engine::Animation* eye_ = nullptr;
  CharacterAnimationPlayer* player_ = nullptr;
  EyeShapeUpdater* eyes_ = nullptr;
};

// The count is cut down, not rounded: 0.05 x 15 = 0.75 gives 0. The product must stay in float:
// 1.4f is a little under 1.4, and times 15 it rounds to exactly 21 in float, while in double it
// would be 20.9999996 and be cut to 20.
TEST(AnimationGrid, StepCountsAreTheLengthTimesFifteenInFloat) {
  const struct {
    float length;
    int steps;
  } cases[] = {{1.0f, 15}, {1.4f, 21}, {2.0f, 30}, {0.05f, 0}, {0.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(Ext::StepCount(c.length, 15.0f), c.steps) << c.length;
}

TEST_F(PlayerTest, FrameSteppedPlaybackShowsTheGridsStepsThenEndsOnce) {
  using Ptr = void (CharacterAnimationPlayer::*)(Scenario*, Velnari::Resources::OnUpdateFrame, int);
  const struct {
    const char* name;
    Ptr play;
    float length;
    // The number of true calls expected. Three passes of 15 steps give 45 and still a single
    // false, at the very end and not after each pass.
    int shown;
  } cases[] = {
      {"15 to 10", &CharacterAnimationPlayer::PlayFrameByFrame, 1.0f, 10},
      {"all to 15", &CharacterAnimationPlayer::PlayFrameByFrameAllTo15FPS, 1.0f, 15},
      {"15, one pass", &CharacterAnimationPlayer::PlayFrameByFrameFor15FPSOneTime, 1.0f, 15},
      {"15, three passes", &CharacterAnimationPlayer::PlayFrameByFrameFor15FPS, 1.0f, 45},
      {"a clip too short for a step", &CharacterAnimationPlayer::PlayFrameByFrameAllTo15FPS, 0.05f, 0},
  };
  // The cases share one avatar, so each playback starts on what the one before it left, with a
  // clip of the same name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Steps steps = Run(c.play, c.length);
    // Stops the test on a wrong count, because the lines below index calls up to shown - 1 and
    // read its last entry. The short clip expects 0 + 1 = 1 call, the false alone.
    ASSERT_EQ(steps.calls.size(), std::size_t(c.shown + 1));
    for (int i = 0; i < c.shown; ++i) EXPECT_TRUE(steps.calls[std::size_t(i)]) << i;
    EXPECT_FALSE(steps.calls.back());
    // With speed 0 the time changes only when the player sets it, so a step stays put however long
    // a frame lasts.
    EXPECT_EQ(body_->currentState()->speed, 0) << "the clip never moves by itself";
  }
}

TEST_F(PlayerTest, EachStepShowsItsTimeOnTheGrid) {
  // 15 to 10 shows steps 1, 2, 4, 5, 7, 8, 10, 11, 13, 14; each at i x 0.06666667 s.
  const Steps steps = Run(&CharacterAnimationPlayer::PlayFrameByFrame, 1.0f);
  // The multiples of three are left out: of steps 0 to 14 that drops 0, 3, 6, 9 and 12 and leaves
  // ten.
  const int shown[] = {1, 2, 4, 5, 7, 8, 10, 11, 13, 14};
  ASSERT_GE(steps.times.size(), 10u);
  // k counts the steps shown, not those of the grid: times[2] belongs to step 4 and must be 4 x
  // 0.06666667, about 0.267 s.
  for (std::size_t k = 0; k < 10; ++k)
    EXPECT_DOUBLE_EQ(steps.times[k], double(Ext::kStep15 * float(shown[k]))) << "step " << shown[k];
}

TEST_F(PlayerTest, BodyAndEyesStepTogether) {
  Scenario& scenario = MakeScenario(MakeClip("body", 1.0f), MakeClip("eyes", 1.0f));
  // Starts true so that the loop is entered before the first call; the final call clears it.
  bool going = true;
  player_->PlayFrameByFrameAllTo15FPS(&scenario, [&going](bool more) { going = more; }, 15);
  for (int frame = 0; frame < 40 && going; ++frame) {
    Frames(1, frame % 2 ? 0.05 : 0.01);  // uneven frames change nothing
    ASSERT_TRUE(body_->currentState() && eye_->currentState());
    // The comparison is exact, so even a rounding difference between body and eyes fails.
    EXPECT_EQ(body_->currentState()->time, eye_->currentState()->time) << "frame " << frame;
  }
  EXPECT_EQ(eye_->currentState()->name(), "eyes") << "the eye clip of the shape's index";
}

TEST_F(PlayerTest, StoppingEndsFrameSteppedPlaybackWithoutTheFinalCall) {
  Scenario& scenario = MakeScenario(MakeClip("body", 1.0f), MakeClip("eyes", 1.0f));
  std::vector<bool> calls;
  player_->PlayFrameByFrameFor15FPS(&scenario, [&calls](bool more) { calls.push_back(more); }, 15);
  Frames(4);
  player_->StopPlayingFrameByFrame();
  // Counted after the stop, so that a call made by the stop itself would show up as a false in the
  // check below, and a later one as a longer list.
  const std::size_t seen = calls.size();
  Frames(20);
  EXPECT_EQ(calls.size(), seen);
  EXPECT_THAT(calls, ::testing::Each(true));
}

TEST_F(PlayerTest, ScenarioPlaysBodyAndTheEyeClipOfTheShapeAndStopAndReplayBoth) {
  body_->AddClip(MakeClip("body", 5.0f));  // an older clip of the same name goes
  Scenario& scenario = MakeScenario(MakeClip("body", 2.0f), MakeClip("eyes", 2.0f));
  player_->Play(&scenario);
  EXPECT_TRUE(body_->IsPlaying("body"));
  // The older clip lasts 5 s, so a length of 2 shows that the scenario's clip took its place and
  // not merely its name.
  EXPECT_EQ(body_->currentState()->length(), 2.0);
  EXPECT_TRUE(eye_->IsPlaying("eyes"));
  // Half a second, well inside the 2 s clips, so it is the stop and not their end that silences
  // them. It also moves the time off 0, without which the check for a replay from the beginning
  // would prove nothing.
  Frames(30);
  CharacterManager::instance().StopCharacterAnim(character_);
  EXPECT_FALSE(body_->IsPlaying());
  EXPECT_FALSE(eye_->IsPlaying());
  CharacterManager::instance().RePlayCharacterAnim(character_);
  EXPECT_TRUE(body_->IsPlaying("body"));
  EXPECT_TRUE(eye_->IsPlaying("eyes"));
  EXPECT_EQ(body_->currentState()->time, 0) << "from the beginning";

  // An eye-shape index past the entry's eye clips leaves the eyes as they are.
  eyes_->eyeShapeAsset->index = 4;
  // The entry has eye clips at 0 and 1 only, so index 4 finds none: the body changes its clip
  // while the eyes go on with the replayed one.
  player_->Play(&MakeScenario(MakeClip("other_body", 1.0f), MakeClip("other_eyes", 1.0f)));
  EXPECT_TRUE(body_->IsPlaying("other_body"));
  EXPECT_TRUE(eye_->IsPlaying("eyes"));
}

TEST_F(PlayerTest, TheBreathingIdleCallsBackWithItsClipsNameAtItsEnd) {
  // The idle is a template whose root carries the scenario.
  auto root = engine::Object::CreateDetached("breath_idle");
  Scenario& scenario = root->AddComponent<Scenario>();
  // Filled in before the root is moved into the template below, which owns it from then on.
  scenario.animations.push_back({{}, MakeClip("breath", 0.5f), {}});
  player_->defaultBreathAnim = std::make_shared<engine::Template>("breath_idle", std::move(root));
  std::vector<std::string> ended;
  player_->PlayDefaultBreathAnim([&ended](const std::string& clip) { ended.push_back(clip); });
  Frames(20);  // a third of a second
  EXPECT_TRUE(ended.empty());
  Frames(20);
  // Forty frames are about 0.67 s, past the clip's end at 0.5 s but short of a second cycle's end
  // at 1 s, so exactly one name is expected.
  EXPECT_THAT(ended, ::testing::ElementsAre("breath"));

  // A missing idle is logged.
  player_->PlayDefalutRecMsgAnim(nullptr);
  EXPECT_THAT(engine().console().lines(), ::testing::Contains(::testing::HasSubstr("PlayDefalutRecMsgAnim error")));
}

TEST_F(PlayerTest, AnIdleNamedByItsOperationPlaysAfterATenthOfASecond) {
  using Field = engine::AssetLink<engine::Template> CharacterAnimationPlayer::*;
  const struct {
    const char* operation;
    Field idle;
    bool byClipName;  // PlayDefalutWithClipName plays it
  } cases[] = {
      {"PlayDefaultBreathAnim", &CharacterAnimationPlayer::defaultBreathAnim, true},
      {"PlayDefaultEditFaceAnim", &CharacterAnimationPlayer::defaultEditFaceAnim, true},
      {"PlayDefaultNoGreetingAnim", &CharacterAnimationPlayer::defaultNoGreettingAnim, false},
      {"PlayDefalutNoMessageAnim", &CharacterAnimationPlayer::defaultNoMessageAnim, true},
      {"PlayDefalutEditHomeAnim", &CharacterAnimationPlayer::defaultEditHomeAnim, true},
      {"PlayDefalutEditClothingAnim", &CharacterAnimationPlayer::defaultEditClosethingAnim, true},
      {"PlayDefalutRecMsgAnim", &CharacterAnimationPlayer::defaultRecMsgAnim, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    auto root = engine::Object::CreateDetached(c.operation);
    // The clip bears the operation's name, so IsPlaying tells this idle from those of earlier
    // cases, and its 5 s outlast the frames run here.
    root->AddComponent<Scenario>().animations.push_back({{}, MakeClip(c.operation, 5.0f), {}});
    player_->*c.idle = std::make_shared<engine::Template>(c.operation, std::move(root));
    EXPECT_NE(CharacterAnimationPlayer::FindIdle(c.operation), nullptr);
    // Silences the idle of the case before, so that what plays later was started by this case's
    // routine.
    body_->Stop();
    player_->StartRoutine(player_->PlayDefalutWithClipName(c.operation));
    Frames(5);
    EXPECT_FALSE(body_->IsPlaying(c.operation)) << "not before 0.1 s";
    // Five frames are 0.083 s and seven are 0.117 s, so the two checks lie on either side of the
    // 0.1 s wait.
    Frames(2);
    EXPECT_EQ(body_->IsPlaying(c.operation), c.byClipName);
  }
  EXPECT_EQ(CharacterAnimationPlayer::FindIdle("PlayDefaultWave"), nullptr);
}

TEST_F(PlayerTest, SpringBonesMoveByTheStepsWhileAScenarioIsSteppedAndByTheFramesAgainAfter) {
  // A second avatar whose body holds a spring chain (the avatar finds its
  // springs when it is made).
  engine::Object& root = engine::Object::Create("Springy");
  engine::Object& body = root.AddChild(engine::Object::CreateDetached("Body"));
  body.AddComponent<engine::Animation>().playAutomatically = false;
  auto& player = body.AddComponent<CharacterAnimationPlayer>();
  body.AddChild(engine::Object::CreateDetached("EyeShape")).AddComponent<EyeShapeUpdater>();
  engine::Object& chain = body.AddChild(engine::Object::CreateDetached("Hair_1"));
  chain.AddChild(engine::Object::CreateDetached("Hair_2")).transform().SetLocalPosition({0, -0.1, 0});
  auto& spring = chain.AddComponent<engine::SpringBone>();
  // Added last, once the chain and its spring are in place; a Character made earlier would not
  // find them.
  root.AddComponent<Character>();
  Frames(1);

  // Both ways of ending run on the same avatar, so the second pass also shows that the springs can
  // be taken over again after being handed back.
  for (const bool stop_midway : {false, true}) {
    SCOPED_TRACE(stop_midway ? "stopped midway" : "to its end");
    bool going = true;
    player.PlayFrameByFrameAllTo15FPS(&MakeScenario(MakeClip("body", 1.0f), MakeClip("eyes", 1.0f)),
                                      [&going](bool more) { going = more; }, 15);
    Frames(3);
    EXPECT_TRUE(spring.manualStep()) << "the springs follow the steps";
    if (stop_midway) player.StopPlayingFrameByFrame();
    // A stop makes no final call, so going stays true after it; without the test of stop_midway
    // this loop would run all its 40 frames for nothing.
    for (int frame = 0; frame < 40 && going && !stop_midway; ++frame) Frames(1);
    Frames(2);
    EXPECT_FALSE(spring.manualStep()) << "and the frames again after";
  }
}

}  // namespace
}  // namespace velnari_test
