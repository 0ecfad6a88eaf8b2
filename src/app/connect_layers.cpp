#include "app/connect_layers.h"

#include "avatar/editor/down_load_other_charater_bundles.h"
#include "avatar/editor/other_profile_fetch.h"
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
  Characters::OtherProfileFetcher() = [](const std::string& jsonPath, Characters::OtherProfileFetched done) {
    Characters::DownLoadOtherCharaterBundles::instance().DownLoadOtherWithJson(jsonPath, std::move(done));
  };
}

}  // namespace Velnari
