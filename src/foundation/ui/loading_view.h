#pragma once

#include "engine/animation/tweener.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace engine {
class Object;
}

namespace Velnari {

/// The spinning loading indicator: two rings below its object, "Bg/ImgInner"
/// and "Bg/ImgOut", found when it is made. While it is enabled the inner
/// ring turns to -360 degrees and the outer to +360 about their local z,
/// each in 1 s, linear, over and over from where they stood; disabled, both
/// stop where they are. A ring its object lacks is reported once (as every
/// missing child path is) and does not turn.
class LoadingView : public engine::Component {
 public:
  static constexpr const char* kInnerPath = "Bg/ImgInner";
  static constexpr const char* kOuterPath = "Bg/ImgOut";
  static constexpr double kTurnSeconds = 1.0;
  static constexpr double kTurnDegrees = 360.0;

  engine::Ref<engine::Object> _rfInner;
  engine::Ref<engine::Object> _rfOut;

  /// Shows or hides its object.
  void SetActive(bool isActive);
  /// Destroys its object.
  void DestroySelf();

  static void Describe(engine::Describer<LoadingView>&) {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::TweenId inner_, outer_;
};

}  // namespace Velnari
