/*
 * Starts one delayed hide per enabling and keeps the routine's id so that disabling can cancel it.
 */
#include "foundation/ui/hide_self.h"

#include "engine/core/object.h"

namespace Velnari {

void HideSelf::OnEnable() { hiding_ = StartRoutine(HideSoon()); }

void HideSelf::OnDisable() {
  StopRoutine(hiding_);
  hiding_ = {};
}

engine::Routine HideSelf::HideSoon() {
  co_await engine::Seconds{kShownSeconds};
  object().SetActive(false);
}

}  // namespace Velnari
