/*
 * Plays clips on the parts of an avatar by finding those parts, picking the clip that fits each
 * one and leaving the swap to AnimationExtensions. The eye updater is searched below the player's
 * object and the Character from that object upwards, anew for each call, while the body's
 * Animation is kept in mBodyAnimation. The avatar's index picks the scenario entry, and the eye
 * shape's index picks the eye clip within it. Idles run through PlayIdle, which sets the
 * end-of-clip event and then calls Play; captures run through StepScenario, which starts one
 * routine for each animation.
 */
#include "avatar/animation/character_animation_player.h"

#include "avatar/animation/animation_texts.h"
#include "avatar/model/character.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/framework/q_animation.h"
#include "foundation/resources/item_records.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {
namespace {

namespace T = Velnari::AnimationText;
namespace Ext = Resources::AnimationExtensions;
using Clip = std::shared_ptr<engine::AnimationClip>;

engine::Console& Console() { return engine::Engine::Current().console(); }

// Reads the Scenario straight from the template's root, without making an instance of it. Null
// when the template does not open or its root has no Scenario.
Resources::Scenario* ScenarioOf(const engine::AssetLink<engine::Template>& idle) {
  const std::shared_ptr<engine::Template> t = idle.get();
  return t ? t->root().GetComponent<Resources::Scenario>() : nullptr;
}

}  // namespace

// Notes the body's clip at the first enabling only. By a later one, Play or a setter may have
// swapped in another clip, which would then be taken for the default.
void CharacterAnimationPlayer::OnEnable() {
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (engine::Animation* body = FindBodyAnimation()) mDefaultAnimationClip = body->clip;
}

// An Animation on the player's own object replaces the reference held so far. Without one, the old
// reference stays and is returned, so the result can still be null.
engine::Animation* CharacterAnimationPlayer::FindBodyAnimation() {
  if (auto* body = object().GetComponent<engine::Animation>()) mBodyAnimation = engine::Ref<engine::Animation>(body);
  return mBodyAnimation.get();
}

void CharacterAnimationPlayer::OnDisable() {
  // Routines end with the object; the springs move by the frames again.
  if (Character* avatar = Avatar())
    for (const auto& ref : avatar->springBones())
      if (engine::SpringBone* spring = ref.get()) spring->SetManualStep(false);
}

// Inactive objects are searched too, so an eye model that is hidden at the moment still gets its
// clips.
EyeShapeUpdater* CharacterAnimationPlayer::EyeShape() const {
  return object().GetComponentInChildren<EyeShapeUpdater>(/*include_inactive=*/true);
}

// Starts at the player's own object and goes up through the parents; the nearest Character wins.
Character* CharacterAnimationPlayer::Avatar() const {
  for (engine::Object* o = &object(); o; o = o->parent())
    if (auto* c = o->GetComponent<Character>()) return c;
  return nullptr;
}

// Null means "leave the eyes as they are" to the callers, which then skip the eye clip without
// logging. The index counts from 0: with 5 clips, index 4 gives the last one and index 5 gives
// null.
Clip CharacterAnimationPlayer::EyeClipFor(EyeShapeUpdater& eyes, const std::vector<Clip>& clips) const {
  if (!eyes.eyeShapeAnimation() || !eyes.eyeShapeAsset) return nullptr;
  const int index = eyes.eyeShapeAsset->index;
  return index >= 0 && index < static_cast<int>(clips.size()) ? clips[static_cast<std::size_t>(index)] : nullptr;
}

void CharacterAnimationPlayer::PlayDefaultAnimation() {
  // The check keeps an avatar without a default clip from logging an error here.
  if (mDefaultAnimationClip) Ext::Play(mBodyAnimation.get(), mDefaultAnimationClip, 0);
}

// Everything that can end the call is checked before the first animation starts, so a failed call
// leaves no part playing a new clip without the others.
void CharacterAnimationPlayer::Play(Scenario* scenario) {
  if (!scenario) return Console().Error(T::kNoScenario);
  EyeShapeUpdater* eyes = EyeShape();
  if (!eyes) return Console().Error(T::kNoEyeShapeUpdater);
  Character* avatar = Avatar();
  if (!avatar) return Console().Error(T::kNoCharacter);
  // An avatar for which the scenario has no entry is passed over without a message.
  if (avatar->index < 0 || avatar->index >= static_cast<int>(scenario->animations.size())) return;
  const Scenario::CharacterAnimation& entry = scenario->animations[static_cast<std::size_t>(avatar->index)];
  if (!mBodyAnimation) {
    Console().Error(T::kNoMainAnimation);
    if (!FindBodyAnimation()) return Console().Error(T::kNoBody);
  }
  // The scenario's own animation plays the clip it already has; only the body and the eyes get a
  // clip swapped in.
  if (engine::Animation* own = scenario->animationPlayer.get()) own->Play();
  Ext::Play(mBodyAnimation.get(), entry.bodyClip, 0);
  if (Clip eye = EyeClipFor(*eyes, entry.eyeAnimations)) Ext::Play(eyes->eyeShapeAnimation(), eye, 0);
}

// All parts are checked before the first swap, so when one is missing the body keeps its clip. A
// null list is an error, but an empty one is not: it has no clip for the eye shape, and only the
// body changes.
void CharacterAnimationPlayer::SetAnimationData(const Clip& bodyClip, const std::vector<Clip>* eyeClips) {
  if (!bodyClip) return Console().Error(T::kDataNoBodyClip);
  if (!eyeClips) return Console().Error(T::kDataNoEyeClips);
  if (!mBodyAnimation && !FindBodyAnimation()) return Console().Error(T::kDataNoBody);
  EyeShapeUpdater* eyes = EyeShape();
  if (!eyes) return Console().Error(T::kDataNoEyeShape);
  Ext::SetAnimClip(mBodyAnimation.get(), bodyClip, 0);
  if (Clip eye = EyeClipFor(*eyes, *eyeClips)) Ext::SetAnimClip(eyes->eyeShapeAnimation(), eye, 0);
}

// Unlike SetAnimationData, this does not look for the body: mBodyAnimation must have been found
// before, by OnEnable for example.
void CharacterAnimationPlayer::SetBodyAnimationClip(const Clip& bodyAnimClip) {
  if (!bodyAnimClip) return Console().Error(T::kSetBodyNoClip);
  if (!mBodyAnimation) return Console().Error(T::kSetBodyNoBody);
  Ext::SetAnimClip(mBodyAnimation.get(), bodyAnimClip, 0);
}

void CharacterAnimationPlayer::PlayBodyAnimation(const Clip& bodyAnimClip) {
  if (!bodyAnimClip) return Console().Error(T::kPlayBodyNoClip);
  if (!mBodyAnimation) return Console().Error(T::kPlayBodyNoBody);
  Ext::SetAnimClip(mBodyAnimation.get(), bodyAnimClip, 0);
  // The clip is started only if the animation is not playing after the swap.
  if (!mBodyAnimation->IsPlaying()) mBodyAnimation->Play(bodyAnimClip->name());
}

// The head is never looked up; headAnimation has to be set on the component, as the photo
// templates do.
void CharacterAnimationPlayer::SetHeadAnimationClip(const Clip& headAnimClip) {
  if (!headAnimClip) return Console().Error(T::kSetHeadNoClip);
  if (!headAnimation) return Console().Error(T::kSetHeadNoHead);
  Ext::SetAnimClip(headAnimation.get(), headAnimClip, 0);
}

void CharacterAnimationPlayer::PlayHeadAnimation(const Clip& headAnimClip) {
  if (!headAnimClip) return Console().Error(T::kPlayHeadNoClip);
  if (!headAnimation) return Console().Error(T::kPlayHeadNoHead);
  Ext::SetAnimClip(headAnimation.get(), headAnimClip, 0);
  if (!headAnimation->IsPlaying()) headAnimation->Play(headAnimClip->name());
}

void CharacterAnimationPlayer::SetEyeAnimationClip(const std::vector<Clip>* eyeClips) {
  if (!eyeClips) return Console().Error(T::kSetEyeNoClips);
  EyeShapeUpdater* eyes = EyeShape();
  if (!eyes) return Console().Error(T::kSetEyeNoShape);
  if (Clip eye = EyeClipFor(*eyes, *eyeClips)) Ext::SetAnimClip(eyes->eyeShapeAnimation(), eye, 0);
}

// SetEyeAnimationClip may find no clip for the eye shape and change nothing. What is started below
// is therefore the current state, whichever clip that is, and not a clip from the list.
void CharacterAnimationPlayer::PlayEyeAnimation(const std::vector<Clip>* eyeClips) {
  if (!eyeClips) return Console().Error(T::kPlayEyeNoClips);
  EyeShapeUpdater* eyes = EyeShape();
  if (!eyes) return Console().Error(T::kPlayEyeNoShape);
  SetEyeAnimationClip(eyeClips);
  engine::Animation* eye = eyes->eyeShapeAnimation();
  if (eye && !eye->IsPlaying() && eye->currentState()) eye->Play(eye->currentState()->name());
}

// Restarts the current clips of body and eyes without swapping anything. An animation with no
// current state is skipped.
void CharacterAnimationPlayer::RePlay() {
  EyeShapeUpdater* eyes = EyeShape();
  if (!eyes) return Console().Error(T::kNoEyeShapeUpdater);
  auto restart = [](engine::Animation* anim) {
    if (!anim || !anim->currentState()) return;
    // A copy of the name, so that Play does not depend on the state once Stop has run.
    const std::string name = anim->currentState()->name();
    anim->Stop();
    anim->Play(name);
  };
  restart(mBodyAnimation.get());
  if (eyes->eyeShapeAsset) restart(eyes->eyeShapeAnimation());
}

// Stops the body and the eyes, each only if it is playing. The head and a scenario's own animation
// are not touched.
void CharacterAnimationPlayer::Stop() {
  EyeShapeUpdater* eyes = EyeShape();
  if (!eyes) return Console().Error(T::kNoEyeShapeUpdater);
  if (engine::Animation* body = mBodyAnimation.get(); body && body->IsPlaying()) body->Stop();
  if (engine::Animation* eye = eyes->eyeShapeAnimation(); eye && eyes->eyeShapeAsset && eye->IsPlaying()) eye->Stop();
}

engine::Animation::State* CharacterAnimationPlayer::GetPlayingState() {
  // Looks again also when the known body has no current state, because the Animation on the object
  // may be a different one by now.
  if (!mBodyAnimation || !mBodyAnimation->currentState()) FindBodyAnimation();
  return mBodyAnimation ? mBodyAnimation->currentState() : nullptr;
}

// Each failure that ends the call reports false to the callback before logging, so a capture that
// waits for the end of playback is not left waiting.
void CharacterAnimationPlayer::StepScenario(Scenario* scenario, OnUpdateFrame onUpdateFrame, Ext::Grid grid, int passes) {
  EyeShapeUpdater* eyes = EyeShape();
  if (!eyes) {
    if (onUpdateFrame) onUpdateFrame(false);
    return Console().Error(T::kNoEyeShapeUpdater);
  }
  Character* avatar = Avatar();
  auto* body = object().GetComponent<engine::Animation>();
  // Only logged, since the call can go on: the body's routine below then gets an empty reference,
  // reports false at once and ends.
  if (!body) Console().Error(T::kNoMainAnimation);
  if (!scenario || !avatar || avatar->index < 0 || avatar->index >= static_cast<int>(scenario->animations.size())) {
    if (onUpdateFrame) onUpdateFrame(false);
    return Console().Error(!scenario ? T::kNoScenario : T::kNoCharacter);
  }
  const Scenario::CharacterAnimation& entry = scenario->animations[static_cast<std::size_t>(avatar->index)];
  const std::vector<engine::Ref<engine::SpringBone>> springs = avatar->springBones();
  // All start in this frame and move one step a frame, so they stay in step.
  if (engine::Animation* own = scenario->animationPlayer.get())
    StartRoutine(Ext::StepFrameByFrame(engine::Ref<engine::Animation>(own), nullptr, nullptr, grid, 15, passes, {}));
  // Only the body's routine gets the callback and the springs. Each step is thus reported once and
  // moves the springs once, and the final false comes at the end of the body's clip even if the
  // eyes or the scenario's own animation run longer. A null body clip makes the routine step the
  // body's current clip.
  StartRoutine(Ext::StepFrameByFrame(engine::Ref<engine::Animation>(body), entry.bodyClip, std::move(onUpdateFrame), grid,
                                     15, passes, springs));
  if (Clip eye = EyeClipFor(*eyes, entry.eyeAnimations))
    StartRoutine(Ext::StepFrameByFrame(engine::Ref<engine::Animation>(eyes->eyeShapeAnimation()), eye, nullptr, grid, 15,
                                       passes, {}));
}

// Shows 10 frames a second, taken from the 15-step grid: a clip of 1.4 s has 21 steps and shows 14
// of them.
void CharacterAnimationPlayer::PlayFrameByFrame(Scenario* scenario, OnUpdateFrame onUpdateFrame, int /*frameRate*/) {
  StepScenario(scenario, std::move(onUpdateFrame), Ext::Grid::k15To10, 1);
}
void CharacterAnimationPlayer::PlayFrameByFrameAllTo15FPS(Scenario* scenario, OnUpdateFrame onUpdateFrame, int) {
  StepScenario(scenario, std::move(onUpdateFrame), Ext::Grid::kAllTo15FPS, 1);
}
void CharacterAnimationPlayer::PlayFrameByFrameFor15FPSOneTime(Scenario* scenario, OnUpdateFrame onUpdateFrame, int) {
  StepScenario(scenario, std::move(onUpdateFrame), Ext::Grid::k15FPS, 1);
}
// Three passes over the clip in one playback: 21 steps become 63, with a single false after the
// last pass.
void CharacterAnimationPlayer::PlayFrameByFrameFor15FPS(Scenario* scenario, OnUpdateFrame onUpdateFrame, int) {
  StepScenario(scenario, std::move(onUpdateFrame), Ext::Grid::k15FPS, 3);
}

void CharacterAnimationPlayer::StopPlayingFrameByFrame() {
  Help::DebugLog(T::kStopFrameByFrame);
  // Ends all routines of this component, not just the stepping ones. The springs go back to moving
  // by the frames as the body's routine is destroyed.
  StopAllRoutines();
}

// The callback is tied to the body clip of the avatar's own entry, the same clip that Play starts.
// With an empty callback the QAnimation is left untouched.
void CharacterAnimationPlayer::SetDefalutAnimationEvent(Scenario* scenario, PlayComplete handlePlayComplete) {
  if (!handlePlayComplete || !scenario) return;
  Character* avatar = Avatar();
  if (!avatar || avatar->index < 0 || avatar->index >= static_cast<int>(scenario->animations.size())) return;
  const Clip& clip = scenario->animations[static_cast<std::size_t>(avatar->index)].bodyClip;
  auto* events = object().GetComponent<QAnimation>();
  // One QAnimation is reused for all idles, so a new callback replaces the one before instead of
  // being called next to it.
  if (!events) events = &object().AddComponent<QAnimation>();
  events->OnAnimationEnd = std::move(handlePlayComplete);
  events->SetAnimEvent(clip);
}

void CharacterAnimationPlayer::PlayIdle(const engine::AssetLink<engine::Template>& idle, const char* missing,
                                        PlayComplete handlePlayComplete, const char* noScenario) {
  // linked() is asked first, so that get() is not called for an idle that was never assigned.
  if (!idle.linked() || !idle.get()) return Console().Error(missing);
  Scenario* scenario = ScenarioOf(idle);
  if (!scenario && noScenario) return Console().Error(noScenario);
  // The event is set before Play so that it is in place when the clip starts. A null scenario may
  // get this far: this call ignores it, and Play logs it.
  SetDefalutAnimationEvent(scenario, std::move(handlePlayComplete));
  Play(scenario);
}

void CharacterAnimationPlayer::PlayDefaultBreathAnim(PlayComplete done) { PlayIdle(defaultBreathAnim, T::kBreathError, std::move(done)); }
void CharacterAnimationPlayer::PlayDefaultEditFaceAnim(PlayComplete done) {
  PlayIdle(defaultEditFaceAnim, T::kEditFaceError, std::move(done));
}
void CharacterAnimationPlayer::PlayDefaultNoGreetingAnim(PlayComplete done) {
  PlayIdle(defaultNoGreettingAnim, T::kNoGreetingError, std::move(done));
}
void CharacterAnimationPlayer::PlayDefalutNoMessageAnim(PlayComplete done) {
  PlayIdle(defaultNoMessageAnim, T::kNoMessageError, std::move(done));
}
void CharacterAnimationPlayer::PlayDefalutEditHomeAnim(PlayComplete done) {
  PlayIdle(defaultEditHomeAnim, T::kEditHomeError, std::move(done), T::kEditHomeNoScenario);
}
void CharacterAnimationPlayer::PlayDefalutEditClothingAnim(PlayComplete done) {
  PlayIdle(defaultEditClosethingAnim, T::kEditClothingError, std::move(done));
}
void CharacterAnimationPlayer::PlayDefalutRecMsgAnim(PlayComplete done) {
  PlayIdle(defaultRecMsgAnim, T::kRecMsgError, std::move(done));
}

namespace {

/// The idle operations by name; `byClipName`: PlayDefalutWithClipName plays it.
struct IdleEntry {
  // Views a string literal, so the text lives as long as the program.
  std::string_view name;
  CharacterAnimationPlayer::IdleOperation play;
  bool byClipName;
};
// The names are compared exactly, so each has to match its method's spelling, "Defalut" included.
// An idle added to the class can be found by name only after it gets a row here.
constexpr IdleEntry kIdles[] = {
    {"PlayDefaultBreathAnim", &CharacterAnimationPlayer::PlayDefaultBreathAnim, true},
    {"PlayDefaultEditFaceAnim", &CharacterAnimationPlayer::PlayDefaultEditFaceAnim, true},
    {"PlayDefaultNoGreetingAnim", &CharacterAnimationPlayer::PlayDefaultNoGreetingAnim, false},
    {"PlayDefalutNoMessageAnim", &CharacterAnimationPlayer::PlayDefalutNoMessageAnim, true},
    {"PlayDefalutEditHomeAnim", &CharacterAnimationPlayer::PlayDefalutEditHomeAnim, true},
    {"PlayDefalutEditClothingAnim", &CharacterAnimationPlayer::PlayDefalutEditClothingAnim, true},
    {"PlayDefalutRecMsgAnim", &CharacterAnimationPlayer::PlayDefalutRecMsgAnim, false},
};

const IdleEntry* FindIdleEntry(std::string_view operation) {
  for (const IdleEntry& idle : kIdles)
    if (idle.name == operation) return &idle;
  return nullptr;
}

}  // namespace

// Ignores byClipName, so it also returns the two idles that PlayDefalutWithClipName does not play.
CharacterAnimationPlayer::IdleOperation CharacterAnimationPlayer::FindIdle(std::string_view operation) {
  const IdleEntry* idle = FindIdleEntry(operation);
  return idle ? idle->play : nullptr;
}

// The name is taken by value because it is read only after the wait, when the caller's string may
// be gone.
engine::Routine CharacterAnimationPlayer::PlayDefalutWithClipName(std::string strName) {
  co_await engine::Seconds{0.1};
  // The nullptr becomes an empty callback, so no end-of-clip event is set. "PlayDefalutRecMsgAnim"
  // is found in the table, but its byClipName is false and nothing plays.
  if (const IdleEntry* idle = FindIdleEntry(strName); idle && idle->byClipName) (this->*idle->play)(nullptr);
}

}  // namespace Velnari::Characters
