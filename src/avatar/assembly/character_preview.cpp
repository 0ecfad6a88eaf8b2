#include "avatar/assembly/character_preview.h"

#include "avatar/assembly/character_manager.h"
#include "engine/core/object.h"
#include "foundation/host/home_native.h"
#include "foundation/util/help.h"

namespace Velnari::Characters {

void CharacterPreview::Start() {
  engine::Ref<CharacterPreview> self(this);
  CharacterManager::instance().AssembleCharacter(
      Help::GetCharacterJsonWithType("0"), CharacterType::NoSplit, [self](Character* character) {
        if (!self) return;
        self->avatar_ = engine::Ref<Character>(character);
        character->object().SetParent(&self->object(), /*keep_world_pose=*/false);
        character->SetLocalPosition({0, 0, 0});
        character->SetSpringBoneEnable(true);
        HomeNative::_unityAssembleCharacterFinish(kSceneName);
      });
}

}  // namespace Velnari::Characters
