#include "app/connect_layers.h"

#include "engine/assets/asset_caches.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/shell/shell_hooks.h"

namespace Velnari {

void ConnectLayers() {
  ShellHooks& shell = ShellHooks::Current();
  shell.clearBundleCache = [] { DIradi::ResourceManager::Clear(false); };
  shell.releaseUnusedAssets = [] { engine::ReleaseUnusedAssets(); };
}

}  // namespace Velnari
