#include "app/register_components.h"

#include "engine/core/registry.h"
#include "foundation/shell/async_loading_scene.h"
#include "foundation/shell/home.h"

namespace Velnari {

void RegisterComponents(engine::ComponentRegistry& registry) {
  // Shell.
  registry.Register<Home>("Home");
  registry.Register<asyncLoadingScene>("asyncLoadingScene");
  registry.Register<SceneLoader>("SceneLoader");
}

}  // namespace Velnari
