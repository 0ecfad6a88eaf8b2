#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/renderer_components.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Resources {

/// An animation scenario, on the root of a scenario bundle's template: the
/// clip component that plays the scenario's own objects, and per avatar slot
/// where the avatar stands and the clips it plays. The scenes read the
/// fields; the scenario itself does nothing.
class Scenario : public engine::Component {
 public:
  /// One eye-shape variant's eye clip.
  struct EyeAnimation {
    std::string eyeShapeAssetID;
    std::shared_ptr<engine::AnimationClip> animationClip;
    static void Describe(engine::RecordDescriber<EyeAnimation>& d) {
      d.Field("eyeShapeAssetID", &EyeAnimation::eyeShapeAssetID).Field("animationClip", &EyeAnimation::animationClip);
    }
  };
  /// One avatar slot.
  struct CharacterAnimation {
    engine::Ref<engine::Object> parent;
    std::shared_ptr<engine::AnimationClip> bodyClip;
    std::vector<std::shared_ptr<engine::AnimationClip>> eyeAnimations;
    static void Describe(engine::RecordDescriber<CharacterAnimation>& d) {
      d.Field("parent", &CharacterAnimation::parent)
          .Field("bodyClip", &CharacterAnimation::bodyClip)
          .Field("eyeAnimations", &CharacterAnimation::eyeAnimations);
    }
  };

  engine::Ref<engine::Animation> animationPlayer;
  std::vector<CharacterAnimation> animations;

  template <class T>
  static void DescribeScenario(engine::Describer<T>& d) {
    d.Field("animationPlayer", &Scenario::animationPlayer).Field("animations", &Scenario::animations);
  }
  static void Describe(engine::Describer<Scenario>& d) { DescribeScenario(d); }
};

/// A capture scenario: also the camera the capture renders from.
class GifScenario : public Scenario {
 public:
  engine::Ref<engine::Camera> recordCamera;
  CharaterType charaterType = CharaterType::Lfemale;

  static void Describe(engine::Describer<GifScenario>& d) {
    DescribeScenario(d);
    d.Field("recordCamera", &GifScenario::recordCamera).Field("charaterType", &GifScenario::charaterType);
  }
};

/// A photo-booth face: the head clip and the eye clips, one per eye shape.
class PhotoEmojiScenario : public engine::Component {
 public:
  struct PhotoEmojiAnim {
    std::shared_ptr<engine::AnimationClip> headAnimClip;
    std::vector<std::shared_ptr<engine::AnimationClip>> eyeAnimClips;
    static void Describe(engine::RecordDescriber<PhotoEmojiAnim>& d) {
      d.Field("headAnimClip", &PhotoEmojiAnim::headAnimClip).Field("eyeAnimClips", &PhotoEmojiAnim::eyeAnimClips);
    }
  };
  PhotoEmojiAnim photoEmojiAnim;

  static void Describe(engine::Describer<PhotoEmojiScenario>& d) {
    d.Field("photoEmojiAnim", &PhotoEmojiScenario::photoEmojiAnim);
  }
};

/// A photo-booth pose: the body clip.
class PhotoPoseScenario : public engine::Component {
 public:
  std::shared_ptr<engine::AnimationClip> bodyAnimClip;

  static void Describe(engine::Describer<PhotoPoseScenario>& d) {
    d.Field("bodyAnimClip", &PhotoPoseScenario::bodyAnimClip);
  }
};

}  // namespace Velnari::Resources
