#pragma once

#include <memory>

#include "engine/animation/animation.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Velnari::Characters {

/// Plays scenarios and clips on an avatar's body, its eye model and, on
/// photo templates, its separately animated head. On the body object, next
/// to the body's clip component.
class CharacterAnimationPlayer : public engine::Component {
 public:
  engine::Ref<engine::Animation> headAnimation;
  std::shared_ptr<engine::Template> defaultBreathAnim;
  std::shared_ptr<engine::Template> defaultEditFaceAnim;
  std::shared_ptr<engine::Template> defaultNoGreettingAnim;
  std::shared_ptr<engine::Template> defaultNoMessageAnim;
  std::shared_ptr<engine::Template> defaultEditHomeAnim;
  std::shared_ptr<engine::Template> defaultEditClosethingAnim;
  std::shared_ptr<engine::Template> defaultRecMsgAnim;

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
};

}  // namespace Velnari::Characters
