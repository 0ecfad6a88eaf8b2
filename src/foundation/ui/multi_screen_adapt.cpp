#include "foundation/ui/multi_screen_adapt.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer_components.h"
#include "foundation/ui/screen.h"
#include "foundation/util/scene_object_extensions.h"

namespace Velnari {

void MultiScreenAdapt::Awake() { canvasScaler = &GetOrAddComponent<engine::CanvasScaler>(object()); }

void MultiScreenAdapt::OnEnable() {
  if (adapted_) return;
  adapted_ = true;
  engine::CanvasScaler* scaler = canvasScaler.get();
  if (!scaler || scaler->uiScaleMode != engine::CanvasScaleMode::kScaleWithScreenSize) return;
  designWidth = scaler->referenceResolution.x;
  designHeight = scaler->referenceResolution.y;
  Adapt();
}

void MultiScreenAdapt::Adapt() {
  if (designWidth <= 0 || designHeight <= 0) return;  // no shape to fit
  const glm::vec2 screen = ScreenSize();
  const float s = screen.x / screen.y;
  const float d = designWidth / designHeight;
  // The side the design keeps whole is matched; the other is stretched so
  // that what was made for the design's edges reaches the screen's.
  glm::dvec3 scale;
  if (s < d) {
    canvasScaler->matchWidthOrHeight = kMatchWidth;
    scale = {1, d / s, 1};
  } else {
    canvasScaler->matchWidthOrHeight = kMatchHeight;
    scale = {s / d, 1, 1};
  }
  transform().SetLocalScale(scale);
  if (engine::Camera* camera = guiCamera.get()) camera->transform().SetLocalScale(scale);
}

}  // namespace Velnari
