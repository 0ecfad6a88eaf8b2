#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/render/renderer_components.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Characters {

class CharacterAnimationPlayer;
class FeatureUpdater;

/// The root component of an avatar: a copy of an avatar template.
class Character : public engine::Component {
 public:
  static constexpr float DEFAULT_OUTLINE = 0.004f;

  int index = 0;  // which per-avatar entry of a scenario this avatar plays
  engine::Ref<CharacterAnimationPlayer> animationPlayer;
  engine::Ref<engine::Object> characterCenter;
  glm::vec4 mSkinColor{1.0f};
  engine::Ref<engine::SkinnedMeshRenderer> body;
  std::vector<engine::Ref<FeatureUpdater>> featureUpdaters;  // the key-dictionary slots
  std::shared_ptr<engine::Texture> BodyDefultTexture2D;
  bool ready = false;
  Resources::Sex CharacterSex = Resources::Sex::female;

  static void Describe(engine::Describer<Character>& d);
};

}  // namespace Velnari::Characters
