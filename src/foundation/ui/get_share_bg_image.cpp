/*
 * Chooses one of two background sprites from the host's answer, once per component.
 */
#include "foundation/ui/get_share_bg_image.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/host/home_native.h"
#include "foundation/ui/ui_texts.h"

namespace Velnari {

void GetShareBgImage::OnEnable() {
  if (chosen_) return;
  // Set before anything can fail, so neither a missing image nor a throwing query is tried again
  // later.
  chosen_ = true;
  engine::Image* image = bgImage.get();
  if (!image) return engine::Engine::Current().console().Error(fmt::format(UiText::kShareBgNoImage, object().name()));
  const HomeNative::HostText answer = HomeNative::_unityGetAppIsForeign();
  image->sprite = answer == kDomesticAnswer ? shareBg_Domestic : shareBg_Foreign;
}

}  // namespace Velnari
