#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Velnari {

/// Turns and moves a face-tracked avatar's head from the tracked face in
/// slot `faceid`.
class HeadController : public engine::Component {
 public:
  int faceid = 0;
  bool pauseUpdate = false;

  static void Describe(engine::Describer<HeadController>& d) {
    d.Field("faceid", &HeadController::faceid).Field("pauseUpdate", &HeadController::pauseUpdate);
  }
};

/// Drives the blend shapes of the skinned mesh on its object from the
/// tracked expression coefficients `activeUnits` (1-based).
class StdController : public engine::Component {
 public:
  engine::Ref<HeadController> mHeadController;
  std::vector<int> activeUnits;
  bool pauseUpdate = false;

  static void Describe(engine::Describer<StdController>& d) {
    d.Field("mHeadController", &StdController::mHeadController)
        .Field("activeUnits", &StdController::activeUnits)
        .Field("pauseUpdate", &StdController::pauseUpdate);
  }
};

/// Turns the eyeball on its object towards the tracked pupil.
class EyeController : public engine::Component {
 public:
  engine::Ref<HeadController> mHeadController;

  static void Describe(engine::Describer<EyeController>& d) {
    d.Field("mHeadController", &EyeController::mHeadController);
  }
};

}  // namespace Velnari
