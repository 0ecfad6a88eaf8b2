/*
 * Fits a camera to the screen's shape on its component's first enabling, writing either the
 * initial view size or one enlarged by the ratio of the design's aspect to the screen's.
 */
#include "foundation/ui/camera_3d_scale.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_texts.h"

namespace Velnari {

void Camera3DScale::OnEnable() {
  if (adapted_) return;
  // Set before the camera is looked up, so a missing camera is reported once and later enablings
  // do not look again.
  adapted_ = true;
  engine::Engine& engine = engine::Engine::Current();
  engine::Camera* camera = myCamera ? myCamera.get() : object().GetComponent<engine::Camera>();
  if (!camera) return engine.console().Error(fmt::format(UiText::kCamera3DScaleNoCamera, object().name()));
  initAspectRatio = designWidth / designHeight;
  const glm::vec2 screen = ScreenSize();
  infactAspectRatio = screen.x / screen.y;
  // A narrower screen than the design sees more of the scene's height, so
  // the design's width stays in view.
  const bool wider = initAspectRatio < infactAspectRatio;
  // With the default 750 x 1334 design (0.562), a 1125 x 2436 screen (0.462) takes an orthographic
  // size of 5 to about 6.09.
  if (isOrthographic) {
    camera->orthographicSize = wider ? initOrthographicSize : initAspectRatio * initOrthographicSize / infactAspectRatio;
    engine.console().Debug(fmt::format(UiText::kCamera3DScale, object().name(), "orthographicSize", camera->orthographicSize));
  } else {
    camera->fieldOfView = wider ? initFieldOfView : initAspectRatio * initFieldOfView / infactAspectRatio;
    engine.console().Debug(fmt::format(UiText::kCamera3DScale, object().name(), "fieldOfView", camera->fieldOfView));
  }
}

}  // namespace Velnari
