#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/graphic.h"

namespace engine {
class Object;
}

namespace Velnari {

/// Makes a background square across the screen: when first enabled,
/// `bg_image`'s rectangle becomes screen width by screen width (in canvas
/// units). Without an image it writes an error and does nothing.
/// `rootObj` and `bol` are authored but read by nothing.
class ScaleBackGroundSize : public engine::Component {
 public:
  engine::Ref<engine::Image> bg_image;
  engine::Ref<engine::Object> rootObj;
  bool bol = false;

  static void Describe(engine::Describer<ScaleBackGroundSize>& d) {
    d.Field("bg_image", &ScaleBackGroundSize::bg_image)
        .Field("rootObj", &ScaleBackGroundSize::rootObj)
        .Field("bol", &ScaleBackGroundSize::bol);
  }

 protected:
  void OnEnable() override;

 private:
  bool adapted_ = false;
};

}  // namespace Velnari
