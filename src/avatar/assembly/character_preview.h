#pragma once

#include "avatar/model/character.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Velnari::Characters {

/// Shows the user's avatar on its object: when it starts it assembles the
/// description the host names as the user's ("0"), puts the avatar at its
/// own origin facing the camera, and reports
/// `_unityAssembleCharacterFinish("AvatarPreview")`. For previews and
/// tests of the assembly; no scene of the app carries it.
class CharacterPreview : public engine::Component {
 public:
  static constexpr const char* kSceneName = "AvatarPreview";

  Character* avatar() const { return avatar_.get(); }

 protected:
  void Start() override;

 private:
  engine::Ref<Character> avatar_;
};

}  // namespace Velnari::Characters
