#pragma once

#include "model/item.h"
#include "paint/interface_sprites.h"

namespace kit {

/// The movie makers' pictures. "maker_background": a soft vertical wash,
/// peach above and lavender below, with a few faint light spots, stretched
/// behind either layout. "maker_card": a white card with rounded corners
/// and a soft shadow, to slice, that frames the avatar's picture.
/// "maker_watermark": the app's mark for a corner of the MP4s, a round
/// avatar face and a sparkle on a translucent white pill.
Image PaintMakerBackground();
SpritePicture PaintMakerCard();
Image PaintMakerWatermark();

}  // namespace kit
