#pragma once

#include "ar_capture/face/face_controllers.h"
#include "avatar/updaters/eye_shape_updater.h"

namespace Velnari::Characters {

/// The eye shape of the face-tracked templates: each new eye model's eye and
/// lash meshes are handed to the face drive.
class MojiEyeShapeUpdater : public EyeShapeUpdater {
 public:
  engine::Ref<HeadController> headController;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    EyeShapeUpdater::Describe(d);
    d.Field("headController", &MojiEyeShapeUpdater::headController);
  }
};

}  // namespace Velnari::Characters
