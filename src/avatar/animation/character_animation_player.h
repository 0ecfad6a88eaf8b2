#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/animation/animation_extensions.h"
#include "engine/animation/animation.h"
#include "engine/assets/template.h"
#include "engine/core/asset_link.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "foundation/resources/scenario.h"

namespace Velnari::Characters {

class Character;
class EyeShapeUpdater;

/// Plays scenarios and clips on an avatar's body, its current eye model
/// (whose clip matches the eye shape's index) and, on photo templates, its
/// separately animated head; plays the template's seven idle scenarios with
/// an end-of-clip callback; and steps a scenario frame by frame on the
/// 15-steps-a-second grid for captures, body, eyes and the scenario's own
/// animation in lockstep and the avatar's spring bones with them. On the
/// body object, next to the body's Animation. A missing part is logged and
/// skipped, as each operation says.
class CharacterAnimationPlayer : public engine::Component {
 public:
  using PlayComplete = std::function<void(const std::string& clipName)>;
  using OnUpdateFrame = Resources::OnUpdateFrame;
  using Scenario = Resources::Scenario;

  engine::Ref<engine::Animation> mBodyAnimation;
  engine::Ref<engine::Animation> headAnimation;
  std::shared_ptr<engine::AnimationClip> mDefaultAnimationClip;
  // The idle scenarios, opened when one first plays.
  engine::AssetLink<engine::Template> defaultBreathAnim;
  engine::AssetLink<engine::Template> defaultEditFaceAnim;
  engine::AssetLink<engine::Template> defaultNoGreettingAnim;
  engine::AssetLink<engine::Template> defaultNoMessageAnim;
  engine::AssetLink<engine::Template> defaultEditHomeAnim;
  engine::AssetLink<engine::Template> defaultEditClosethingAnim;
  engine::AssetLink<engine::Template> defaultRecMsgAnim;

  void PlayDefaultAnimation();
  void Play(Scenario* scenario);
  void SetAnimationData(const std::shared_ptr<engine::AnimationClip>& bodyClip,
                        const std::vector<std::shared_ptr<engine::AnimationClip>>* eyeClips);
  void SetBodyAnimationClip(const std::shared_ptr<engine::AnimationClip>& bodyAnimClip);
  void PlayBodyAnimation(const std::shared_ptr<engine::AnimationClip>& bodyAnimClip);
  void SetHeadAnimationClip(const std::shared_ptr<engine::AnimationClip>& headAnimClip);
  void PlayHeadAnimation(const std::shared_ptr<engine::AnimationClip>& headAnimClip);
  void SetEyeAnimationClip(const std::vector<std::shared_ptr<engine::AnimationClip>>* eyeClips);
  void PlayEyeAnimation(const std::vector<std::shared_ptr<engine::AnimationClip>>* eyeClips);
  void RePlay();
  void Stop();
  /// The body's current clip state; nullptr when it has none.
  engine::Animation::State* GetPlayingState();

  // Frame-stepped playback of a scenario (the frame rate is not used: the
  // grid is always 15 steps a second).
  void PlayFrameByFrame(Scenario* scenario, OnUpdateFrame onUpdateFrame, int frameRate);
  void PlayFrameByFrameAllTo15FPS(Scenario* scenario, OnUpdateFrame onUpdateFrame, int frameRate);
  void PlayFrameByFrameFor15FPSOneTime(Scenario* scenario, OnUpdateFrame onUpdateFrame, int frameRate);
  void PlayFrameByFrameFor15FPS(Scenario* scenario, OnUpdateFrame onUpdateFrame, int frameRate);
  /// Ends every frame-stepped playback of this avatar, without the final callback.
  void StopPlayingFrameByFrame();

  // The idles, each with an end-of-clip callback (may be empty).
  void PlayDefaultBreathAnim(PlayComplete handlePlayComplete);
  void PlayDefaultEditFaceAnim(PlayComplete handlePlayComplete);
  void PlayDefaultNoGreetingAnim(PlayComplete handlePlayComplete);
  void PlayDefalutNoMessageAnim(PlayComplete handlePlayComplete);
  void PlayDefalutEditHomeAnim(PlayComplete handlePlayComplete);
  void PlayDefalutEditClothingAnim(PlayComplete handlePlayComplete);
  void PlayDefalutRecMsgAnim(PlayComplete handlePlayComplete);
  void SetDefalutAnimationEvent(Scenario* scenario, PlayComplete handlePlayComplete);
  /// Waits 0.1 s, then plays the idle of that operation name without a
  /// callback; a name of no idle, or of the no-greeting or the
  /// recording-message idle, does nothing.
  engine::Routine PlayDefalutWithClipName(std::string strName);

  /// One of the seven idle operations above, by its name
  /// ("PlayDefaultBreathAnim", ...); nullptr for any other name.
  using IdleOperation = void (CharacterAnimationPlayer::*)(PlayComplete);
  static IdleOperation FindIdle(std::string_view operation);

  static void Describe(engine::Describer<CharacterAnimationPlayer>& d) {
    d.Field("headAnimation", &CharacterAnimationPlayer::headAnimation)
        .Field("defaultBreathAnim", &CharacterAnimationPlayer::defaultBreathAnim)
        .Field("defaultEditFaceAnim", &CharacterAnimationPlayer::defaultEditFaceAnim)
        .Field("defaultNoGreettingAnim", &CharacterAnimationPlayer::defaultNoGreettingAnim)
        .Field("defaultNoMessageAnim", &CharacterAnimationPlayer::defaultNoMessageAnim)
        .Field("defaultEditHomeAnim", &CharacterAnimationPlayer::defaultEditHomeAnim)
        .Field("defaultEditClosethingAnim", &CharacterAnimationPlayer::defaultEditClosethingAnim)
        .Field("defaultRecMsgAnim", &CharacterAnimationPlayer::defaultRecMsgAnim);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Takes the Animation of the player's own object as the body's; the body's after.
  engine::Animation* FindBodyAnimation();
  EyeShapeUpdater* EyeShape() const;
  Character* Avatar() const;
  /// The eye model's clip for its shape among `clips`, or nullptr.
  std::shared_ptr<engine::AnimationClip> EyeClipFor(EyeShapeUpdater& eyes,
                                                    const std::vector<std::shared_ptr<engine::AnimationClip>>& clips) const;
  void PlayIdle(const engine::AssetLink<engine::Template>& idle, const char* missing, PlayComplete handlePlayComplete,
                const char* noScenario = nullptr);
  void StepScenario(Scenario* scenario, OnUpdateFrame onUpdateFrame, Resources::AnimationExtensions::Grid grid,
                    int passes);

  bool enabledOnce_ = false;
};

}  // namespace Velnari::Characters
