#include "ar_capture/face/moji_eye_shape_updater.h"

#include "engine/core/object.h"

namespace Velnari::Characters {

void MojiEyeShapeUpdater::UpdateFeature(std::shared_ptr<engine::Asset> featureObj,
                                        UpdateComplete handleUpdateComplete) {
  // The change calls back from this updater's own routine, so the updater
  // is there when it does.
  EyeShapeUpdater::UpdateFeature(std::move(featureObj), [this, done = std::move(handleUpdateComplete)](bool) {
    AddFaceDrive(mMeshRenderer());
    AddFaceDrive(EyeLashSkinRender.get());
    if (done) done(true);
  });
}

void MojiEyeShapeUpdater::AddFaceDrive(engine::MeshRenderer* renderer) {
  if (!renderer) return;
  auto& drive = renderer->object().AddComponent<StdController>();
  drive.activeUnits.assign(kEyeUnits.begin(), kEyeUnits.end());
  drive.mHeadController = headController;
  drive.SetEnabled(true);
  drive.SetMirrorAciveUnits();
}

}  // namespace Velnari::Characters
