#include "app/connect_layers.h"

#include "avatar/model/character_spawner.h"
#include "engine/assets/packaged_assets.h"
#include "engine/core/engine.h"
#include "foundation/shell/shell_hooks.h"
#include "foundation/util/help.h"

namespace Velnari {

void ConnectLayers() {
  // A template a scene names opens when first asked for; the host hears
  // of one that fails then, as it would of the scene load's failure.
  engine::Engine::SceneAssets assets = engine::PackagedSceneAssets();
  assets.report = [](const std::string& why) { Help::NativeLogError(why); };
  engine::Engine::Current().SetSceneAssets(std::move(assets));
  ShellHooks& shell = ShellHooks::Current();
  shell.destroyUserCharacter = [] { Characters::CharacterSpawner::DestroyUser(); };
}

}  // namespace Velnari
