#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace engine {
class Camera;
}

namespace Velnari {

/// Keeps a 3D view's width on screens narrower than the design: when first
/// enabled, a screen whose width / height is below designWidth /
/// designHeight widens the camera's field of view (or orthographic size) by
/// the ratio of the two aspects; a wider screen keeps the initial one. The
/// camera is `myCamera`, else the one on its own object. Writes the result
/// to the console.
class Camera3DScale : public engine::Component {
 public:
  bool isOrthographic = false;
  float designWidth = 750;
  float designHeight = 1334;
  float initFieldOfView = 60;
  float initOrthographicSize = 5;
  engine::Ref<engine::Camera> myCamera;
  float initAspectRatio = 0;    // computed: designWidth / designHeight
  float infactAspectRatio = 0;  // computed: the screen's width / height

  static void Describe(engine::Describer<Camera3DScale>& d) {
    d.Field("isOrthographic", &Camera3DScale::isOrthographic)
        .Field("designWidth", &Camera3DScale::designWidth)
        .Field("designHeight", &Camera3DScale::designHeight)
        .Field("initFieldOfView", &Camera3DScale::initFieldOfView)
        .Field("initOrthographicSize", &Camera3DScale::initOrthographicSize)
        .Field("myCamera", &Camera3DScale::myCamera);
  }

 protected:
  void OnEnable() override;

 private:
  bool adapted_ = false;
};

}  // namespace Velnari
