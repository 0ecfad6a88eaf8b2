#include "app/connect_layers.h"

#include "avatar/model/character_spawner.h"
#include "engine/assets/packaged_assets.h"
#include "engine/core/engine.h"
#include "foundation/shell/shell_hooks.h"

namespace Velnari {

void ConnectLayers() {
  engine::Engine::Current().SetSceneAssetResolver(engine::LoadPackagedAsset);
  ShellHooks& shell = ShellHooks::Current();
  shell.destroyUserCharacter = [] { Characters::CharacterSpawner::DestroyUser(); };
}

}  // namespace Velnari
