#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"

namespace engine {
class Camera;
}

namespace Velnari {

/// Fits an interface made for one screen shape to another. It takes the
/// canvas scaler on its object (adding one when missing) when made; when
/// first enabled, a scaler that scales with the screen size gives its
/// reference resolution as the design size, and then a screen narrower than
/// the design matches its width and stretches its object's height by the
/// two aspects' ratio, any other matches its height and stretches the
/// width. `guiCamera`'s object, when set, gets the same scale. A scaler of
/// constant pixel size, or a reference side of 0 or less, is left alone.
class MultiScreenAdapt : public engine::Component {
 public:
  static constexpr float kMatchWidth = 0;
  static constexpr float kMatchHeight = 1;

  engine::Ref<engine::Camera> guiCamera;
  float designWidth = 0;
  float designHeight = 0;
  engine::Ref<engine::CanvasScaler> canvasScaler;

  static void Describe(engine::Describer<MultiScreenAdapt>& d) {
    d.Field("guiCamera", &MultiScreenAdapt::guiCamera)
        .Field("designWidth", &MultiScreenAdapt::designWidth)
        .Field("designHeight", &MultiScreenAdapt::designHeight);
  }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Adapt();
  bool adapted_ = false;
};

}  // namespace Velnari
