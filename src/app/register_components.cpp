#include "app/register_components.h"

#include "engine/core/registry.h"
#include "foundation/shell/async_loading_scene.h"
#include "foundation/shell/home.h"
#include "foundation/util/activity_event_notifier.h"
#include "foundation/util/logger.h"
#include "foundation/util/object_pool.h"

namespace Velnari {

void RegisterComponents(engine::ComponentRegistry& registry) {
  // Shell.
  registry.Register<Home>("Home");
  registry.Register<asyncLoadingScene>("asyncLoadingScene");
  registry.Register<SceneLoader>("SceneLoader");

  // Utilities.
  registry.Register<Utils::ObjectPool>("ObjectPool");
  registry.Register<Utils::Logger>("Logger");
  registry.Register<Utils::AcitivityEventNotifier>("AcitivityEventNotifier");
}

}  // namespace Velnari
