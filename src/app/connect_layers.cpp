#include "app/connect_layers.h"

#include "avatar/model/character_spawner.h"
#include "engine/assets/asset_caches.h"
#include "engine/assets/packaged_assets.h"
#include "engine/core/engine.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/shell/shell_hooks.h"

namespace Velnari {

void ConnectLayers() {
  engine::Engine::Current().SetSceneAssetResolver(engine::LoadPackagedAsset);
  ShellHooks& shell = ShellHooks::Current();
  shell.clearBundleCache = [] { DIradi::ResourceManager::Clear(false); };
  shell.releaseUnusedAssets = [] { engine::ReleaseUnusedAssets(); };
  shell.destroyUserCharacter = [] { Characters::CharacterSpawner::DestroyUser(); };
}

}  // namespace Velnari
