#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace Velnari {

/// A panel that hides itself: each time it is enabled it waits 0.3 s of
/// engine time and then hides its own object. Disabled before then, it
/// forgets the wait, so the next time it shows for a whole 0.3 s again.
class HideSelf : public engine::Component {
 public:
  static constexpr double kShownSeconds = 0.3;

  static void Describe(engine::Describer<HideSelf>&) {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine HideSoon();
  engine::RoutineId hiding_;
};

}  // namespace Velnari
