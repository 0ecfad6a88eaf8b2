/*
 * Counts the blend shapes of the face mesh when a StdController wakes, and builds the list of
 * expression units that drives them with the front camera. Awake has to run before
 * SetMirrorAciveUnits, which sizes its result by that count.
 */
#include "ar_capture/face/face_controllers.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace Velnari {
namespace {

constexpr char kBlendShapeCountText[] = "StdController::SetMirrorAciveUnits blendShapeCount => {0}";

}  // namespace

void StdController::Awake() {
  skinnedMeshRenderer = engine::Ref<engine::SkinnedMeshRenderer>(object().GetComponent<engine::SkinnedMeshRenderer>());
  const engine::SkinnedMeshRenderer* mesh = skinnedMeshRenderer.get();
  blendShapeCount = mesh && mesh->mesh ? static_cast<int>(mesh->mesh->blendShapes.size()) : 0;
}

void StdController::SetMirrorAciveUnits() {
  engine::Engine::Current().console().Debug(fmt::format(kBlendShapeCountText, blendShapeCount));
  if (activeUnits.empty() || blendShapeCount > static_cast<int>(activeUnits.size())) return;
  mirrorActiveUnits.assign(static_cast<std::size_t>(blendShapeCount), 0);
  for (std::size_t i = 0; i < mirrorActiveUnits.size(); ++i) {
    // Units count from 1; a unit outside the tracker's range has no twin.
    const int unit = activeUnits[i];
    const bool known = unit >= 1 && unit <= static_cast<int>(mirrorBlendShape.size());
    // The table is 0-based while units count from 1, hence the -1 and the +1: unit 9 reads entry
    // 8, which holds 9, and becomes unit 10.
    mirrorActiveUnits[i] = known ? mirrorBlendShape[static_cast<std::size_t>(unit - 1)] + 1 : unit;
  }
}

}  // namespace Velnari
