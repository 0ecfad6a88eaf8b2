/*
 * Sizes a background image from the screen's width, once per component.
 */
#include "foundation/ui/scale_back_ground_size.h"

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_texts.h"
#include "foundation/util/scene_object_extensions.h"

namespace Velnari {

void ScaleBackGroundSize::OnEnable() {
  if (adapted_) return;
  // Set before the image check, so an image assigned after a failed first enabling is not sized.
  adapted_ = true;
  engine::Image* image = bg_image.get();
  if (!image) {
    engine::Engine::Current().console().Error(fmt::format(UiText::kScaleBackGroundNoImage, object().name()));
    return;
  }
  // Height plays no part: 1080 x 1920 gives 1080 x 1080.
  const float width = ScreenSize().x;
  GetOrAddComponent<engine::RectTransform>(image->object()).SetSize({width, width});
}

}  // namespace Velnari
