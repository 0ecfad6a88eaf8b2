#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/render/renderer_components.h"
#include "foundation/resources/asset_type.h"

namespace engine {
class SpringBone;
}

namespace Velnari::Characters {

class CharacterAnimationPlayer;
class FeatureUpdater;

/// The root component of an avatar: a copy of an avatar template, whose
/// children carry its feature updaters, slot table and animation player.
class Character : public engine::Component {
 public:
  static constexpr float DEFAULT_OUTLINE = 0.004f;

  int index = 0;  // which per-avatar entry of a scenario this avatar plays
  engine::Ref<CharacterAnimationPlayer> animationPlayer;
  engine::Event<> onSkinColorUpdate;  // raised whenever skinColor is set
  engine::Ref<engine::Object> characterCenter;
  glm::vec4 mSkinColor{1.0f};
  engine::Ref<engine::SkinnedMeshRenderer> body;
  std::vector<engine::Ref<FeatureUpdater>> featureUpdaters;  // the key-dictionary slots
  std::shared_ptr<engine::Texture> BodyDefultTexture2D;
  bool ready = false;
  Resources::Sex CharacterSex = Resources::Sex::female;

  /// The user's own avatar in the running engine, or nullptr.
  static Character* user();
  static void SetUser(Character* character);

  /// The outline width for the avatar's scale: 0.004 times the parent's x scale.
  float outlineWidth() const;
  const glm::vec4& skinColor() const { return mSkinColor; }
  void SetSkinColor(const glm::vec4& color);

  /// Spring bones off at once, or on one frame later. The later call wins:
  /// false also cancels an enable still waiting for its frame.
  void SetSpringBoneEnable(bool bEnable);
  void SetSpringBoneArrEnable(bool bEnable);
  const std::vector<engine::Ref<engine::SpringBone>>& springBones() const { return _springBoneArr; }

  void SetLocalPosition(const glm::dvec3& localPos);
  void SetActive(bool isActive);
  /// A new player beside the avatar's own, with its fields.
  CharacterAnimationPlayer* CreateAnimationPlayer();

  static void Describe(engine::Describer<Character>& d);

 protected:
  void Awake() override;

 private:
  engine::Routine EnableSpringBonesNextFrame();

  std::vector<engine::Ref<engine::SpringBone>> _springBoneArr;
  engine::RoutineId pendingEnable_;
};

}  // namespace Velnari::Characters
