#pragma once

#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include <glm/glm.hpp>

#include "model/item.h"

namespace kit {

/// A picture for interface elements and the part of it that a sliced
/// image keeps at its size: left, bottom, right, top, in pixels.
struct SpritePicture {
  Image image;
  glm::ivec4 border{0};
};

/// The app's shared interface pictures, white shapes on clear (the
/// coverage in alpha, white everywhere, so an element's colour tints them
/// and no dark fringe filters in): "panel" (a rounded rectangle to slice),
/// "pill" (fully rounded ends), "box" and "check" (a toggle's frame and
/// mark), "ring" (a loading ring with a gap), "dot", and the icons
/// "icon_star", "icon_heart", "icon_camera", "icon_music", "icon_gift",
/// "icon_smile", "icon_sun", "icon_moon" and "icon_bolt".
std::vector<SpritePicture> PaintInterfaceSprites();

/// `draw` on a clear `size` square canvas, in white with round caps and
/// joins, as a white picture whose alpha is what it covered.
SpritePicture PaintWhite(const std::string& name, int size, const std::function<void(cairo_t*)>& draw,
                         glm::ivec4 border = glm::ivec4(0));

}  // namespace kit
