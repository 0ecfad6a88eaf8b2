#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace Velnari::Utils {

/// Shows the frame rate in the text label on its own object: it counts
/// frames and their engine time, and each time `cycle` seconds have passed
/// shows the count over `cycle` with one decimal ("60.0") and counts
/// afresh. Without a label when first enabled it writes one error and does
/// nothing. The time is added up in double precision and a cycle ends when
/// it is reached to within a microsecond, so 60 frames of 1/60 s make one.
class FpsCounter : public engine::Component {
 public:
  float cycle = 1.0f;
  int mFrameCount = 0;
  double mPassedTime = 0;
  engine::Ref<engine::Text> mText;

  void Reset() {
    mFrameCount = 0;
    mPassedTime = 0;
  }

  static void Describe(engine::Describer<FpsCounter>& d) { d.Field("cycle", &FpsCounter::cycle); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool looked_ = false;
};

}  // namespace Velnari::Utils
