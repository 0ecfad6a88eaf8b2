#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace Velnari {

/// The notched phones' screens, in pixels.
struct TallScreens {
  static constexpr int SCREEN_WIDTH = 1125;
  static constexpr int SCREEN_HEIGHT = 2436;
  static constexpr int XR_SCREEN_WIDTH = 827;
  static constexpr int XR_SCREEN_WIDTH1 = 828;
  static constexpr int XR_SCREEN_HEIGHT = 1792;
  static constexpr int XR_SCREEN_WIDTH2 = 750;
  static constexpr int XR_SCREEN_HEIGHT2 = 1624;

  /// Whether this build runs where screens may be notched. It does not: the
  /// engine runs only inside the host app on its own phones, never as an
  /// app of the notched phones' system nor in an authoring tool, so both
  /// tests below are false whatever the screen.
  static constexpr bool kNotchedPlatform = false;

  /// A 1125 x 2436 screen on a notched platform.
  static bool IsX();
  /// An 827 or 828 x 1792, or 750 x 1624, screen on a notched platform.
  /// Writes the screen's size to the console, whatever it finds.
  static bool IsXR();
};

/// Makes room for a notch: when first enabled on a tall notched screen, its
/// object's rectangle grows by EXTRA_HEIGHT canvas units. Without a
/// rectangle it writes "RectTransform is missing!" and does nothing.
class IPhoneXAdapter : public engine::Component, public TallScreens {
 public:
  int EXTRA_HEIGHT = 0;

  static void Describe(engine::Describer<IPhoneXAdapter>& d) { d.Field("EXTRA_HEIGHT", &IPhoneXAdapter::EXTRA_HEIGHT); }

 protected:
  void OnEnable() override;

 private:
  bool adapted_ = false;
};

/// Lays its object's rectangle out as `reference` is on a 1125 x 2436
/// notched screen: when first enabled there, it copies the reference's
/// pivot, anchors, anchored position and size. Writes "Reference is
/// missing!" without a reference and "RectTransform is missing!" without a
/// rectangle of its own to copy to.
class IPhoneXReferenceAdapter : public engine::Component, public TallScreens {
 public:
  engine::Ref<engine::RectTransform> reference;

  static void Describe(engine::Describer<IPhoneXReferenceAdapter>& d) {
    d.Field("reference", &IPhoneXReferenceAdapter::reference);
  }

 protected:
  void OnEnable() override;

 private:
  bool adapted_ = false;
};

}  // namespace Velnari
