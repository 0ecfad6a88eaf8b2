#pragma once

#include <memory>

#include "engine/animation/animation.h"
#include "engine/assets/template.h"
#include "engine/core/asset_link.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Velnari::Characters {

/// Plays scenarios and clips on an avatar's body, its eye model and, on
/// photo templates, its separately animated head. On the body object, next
/// to the body's clip component.
class CharacterAnimationPlayer : public engine::Component {
 public:
  engine::Ref<engine::Animation> headAnimation;
  // Opened when a scenario first plays them.
  engine::AssetLink<engine::Template> defaultBreathAnim;
  engine::AssetLink<engine::Template> defaultEditFaceAnim;
  engine::AssetLink<engine::Template> defaultNoGreettingAnim;
  engine::AssetLink<engine::Template> defaultNoMessageAnim;
  engine::AssetLink<engine::Template> defaultEditHomeAnim;
  engine::AssetLink<engine::Template> defaultEditClosethingAnim;
  engine::AssetLink<engine::Template> defaultRecMsgAnim;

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
