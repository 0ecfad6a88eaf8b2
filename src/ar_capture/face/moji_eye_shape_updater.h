#pragma once

#include <array>

#include "ar_capture/face/face_controllers.h"
#include "avatar/updaters/eye_shape_updater.h"

namespace Velnari::Characters {

/// The eye shape of the face-tracked templates. Each new eye model's eye
/// and lash meshes get a face drive of their own (a StdController following
/// `headController`), so the tracked expression moves them; the old model's
/// drives go with the old model. Their meshes have at most ten blend
/// shapes, in the order of `kEyeUnits`.
class MojiEyeShapeUpdater : public EyeShapeUpdater {
 public:
  /// The expression units that drive eye and lash blend shapes 0 to 9.
  static constexpr std::array<int, 10> kEyeUnits = {1, 2, 3, 4, 5, 6, 9, 10, 13, 14};

  engine::Ref<HeadController> headController;

  /// The eye-shape change, then the face drives; calls back once they are on.
  void UpdateFeature(std::shared_ptr<engine::Asset> featureObj, UpdateComplete handleUpdateComplete) override;

  template <class T>
  static void Describe(engine::Describer<T>& d) {
    EyeShapeUpdater::Describe(d);
    d.Field("headController", &MojiEyeShapeUpdater::headController);
  }

 private:
  void AddFaceDrive(engine::MeshRenderer* renderer);
};

}  // namespace Velnari::Characters
