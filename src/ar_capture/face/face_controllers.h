#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/render/renderer_components.h"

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

/// Left and right swapped: entry k is the 0-based index of the expression
/// coefficient of the other side to coefficient k. Used with the front
/// camera, whose picture is mirrored.
inline constexpr std::array<int, 46> kMirrorBlendShape = {
    1,  0,  3,  2,  5,  4,  7,  6,  9,  8,  11, 10, 13, 12, 15, 14,  //
    16, 18, 17, 19, 22, 21, 20, 24, 23, 26, 25, 28, 27, 30, 29, 32, 31,  //
    33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,  //
    45, 44};

/// Drives the blend shapes of the skinned mesh on its object: blend shape i
/// follows the tracked expression coefficient `activeUnits[i]` (counted
/// from 1), or `mirrorActiveUnits[i]` with the front camera. The mesh and
/// its blend-shape count are read when the component is created; the
/// creator sets `activeUnits` and then calls SetMirrorAciveUnits.
class StdController : public engine::Component {
 public:
  engine::Ref<HeadController> mHeadController;
  int faceid = 0;  // copied from the head each frame
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  int blendShapeCount = 0;
  std::vector<int> activeUnits;  // at least `blendShapeCount` entries
  std::vector<int> mirrorActiveUnits;
  std::array<int, 46> mirrorBlendShape = kMirrorBlendShape;
  bool pauseUpdate = false;

  /// Builds `mirrorActiveUnits` from `activeUnits`; nothing when the list
  /// is missing or shorter than the mesh's blend-shape count.
  void SetMirrorAciveUnits();
  void OnSwitchCamera(bool isSwitching) { pauseUpdate = isSwitching; }

  static void Describe(engine::Describer<StdController>& d) {
    d.Field("mHeadController", &StdController::mHeadController)
        .Field("activeUnits", &StdController::activeUnits)
        .Field("pauseUpdate", &StdController::pauseUpdate);
  }

 protected:
  void Awake() override;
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
