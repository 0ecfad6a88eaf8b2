#include "app/register_components.h"

#include "ar_capture/capture/camera_recorder.h"
#include "engine/core/registry.h"
#include "foundation/shell/async_loading_scene.h"
#include "foundation/shell/home.h"

namespace Velnari {

void RegisterComponents(engine::ComponentRegistry& registry) {
  // Shell.
  registry.Register<Home>("Home");
  registry.Register<asyncLoadingScene>("asyncLoadingScene");
  registry.Register<SceneLoader>("SceneLoader");

  // Capture.
  registry.Register<CameraRecorder>("CameraRecorder");
}

}  // namespace Velnari
