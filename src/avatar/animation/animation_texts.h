/*
 * Keeps the console messages of the clip operations and of the character animation player as
 * inline constants, so that both source files share one definition of each. Apart from the step
 * progress text, none has placeholders.
 */
#pragma once

// What the animation player and its clip operations write to the console.
namespace Velnari::AnimationText {

// The first pair is logged by AnimationExtensions::Play and the second by SetAnimClip, so a log
// shows which of the two was called.
inline constexpr char kPlayNoAnim[] = "scenario anim error";
inline constexpr char kPlayNoClip[] = "scenario clip error";
inline constexpr char kSetNoAnim[] = "AnimationExtensions::scenario anim is null";
inline constexpr char kSetNoClip[] = "AnimationExtensions::scenario clip is null";
// Takes the step, counted from 1, and the step count. The count includes the steps that the
// 10-a-second grid skips, so a clip of 21 steps ends there with 20 of 21.
inline constexpr char kStepProgress[] = "AnimationExtensions::PlayFrameByFrame step {0} of {1}";

inline constexpr char kNoScenario[] = "scenario is null";
inline constexpr char kNoEyeShapeUpdater[] = "Eye shape updater is missing!";
// Logged when no Character is found, and by StepScenario also when the avatar's index has no entry
// in the scenario.
inline constexpr char kNoCharacter[] = "character is null";
// Play logs this as soon as its body reference is empty, even if the lookup that follows finds
// one; kNoBody is added only when that lookup fails too.
inline constexpr char kNoMainAnimation[] = "Main animation is missing!";
inline constexpr char kNoBody[] = "Body is missing!";
inline constexpr char kStopFrameByFrame[] = "CharacterAnimationPlayer::StopPlayingFrameByFrame";

inline constexpr char kDataNoBodyClip[] = "CharacterAnimationPlayer::SetAnimationData bodyClip is null";
inline constexpr char kDataNoEyeClips[] = "CharacterAnimationPlayer::SetAnimationData eyeClips is null";
inline constexpr char kDataNoBody[] = "CharacterAnimationPlayer::SetAnimationData mBodyAnimation is null";
inline constexpr char kDataNoEyeShape[] = "CharacterAnimationPlayer::SetAnimationData eyeShapeUpdater is null";
inline constexpr char kSetBodyNoClip[] = "CharacterAnimationPlayer::SetBodyAnimationClip bodyAnimClip is null";
inline constexpr char kSetBodyNoBody[] = "CharacterAnimationPlayer::SetBodyAnimationClip mBodyAnimation is null";
inline constexpr char kPlayBodyNoClip[] = "CharacterAnimationPlayer::PlayBodyAnimation bodyAnimClip is null";
inline constexpr char kPlayBodyNoBody[] = "CharacterAnimationPlayer::PlayBodyAnimation mBodyAnimation is null";
inline constexpr char kSetHeadNoClip[] = "CharacterAnimationPlayer::SetHeadAnimationClip headAnimClip is null";
inline constexpr char kSetHeadNoHead[] = "CharacterAnimationPlayer::SetHeadAnimationClip headAnimation is null";
inline constexpr char kPlayHeadNoClip[] = "CharacterAnimationPlayer::PlayHeadAnimation headAnimClip is null";
inline constexpr char kPlayHeadNoHead[] = "CharacterAnimationPlayer::PlayHeadAnimation headAnimation is null";
inline constexpr char kSetEyeNoClips[] = "CharacterAnimationPlayer::SetEyeAnimation eyeClips is null";
inline constexpr char kSetEyeNoShape[] = "CharacterAnimationPlayer::SetEyeAnimation eyeShapeUpdater is null";
inline constexpr char kPlayEyeNoClips[] = "CharacterAnimationPlayer::PlayEyeAnimation eyeClips is null";
inline constexpr char kPlayEyeNoShape[] = "CharacterAnimationPlayer::PlayEyeAnimation eyeShapeUpdater is null";

// The idle errors mean that the idle's template is not linked or did not open.
inline constexpr char kBreathError[] = "PlayDefaultBreathAnim error";
inline constexpr char kEditFaceError[] = "PlayDefaultEditFaceAnim error";
inline constexpr char kNoGreetingError[] = "PlayDefaultNoGreetingAnim  error";
inline constexpr char kNoMessageError[] = "PlayDefalutNoMessageAnim error";
inline constexpr char kEditHomeError[] = "PlayDefalutEditHomeAnim error";
// Only the edit-home idle has its own text for a template without a Scenario; the others go on to
// Play, which logs kNoScenario.
inline constexpr char kEditHomeNoScenario[] = "PlayDefalutEditHomeAnim scenario == null";
inline constexpr char kEditClothingError[] = "PlayDefalutEditClothingAnim error";
inline constexpr char kRecMsgError[] = "PlayDefalutRecMsgAnim error";

inline constexpr char kNoAnimClip[] = "animClip is null";

}  // namespace Velnari::AnimationText
