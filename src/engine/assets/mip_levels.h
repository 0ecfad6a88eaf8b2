#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/texture.h"

namespace engine {

/// A side of the level below one with this side: half of it, rounded down,
/// at least 1.
int NextMipSide(int side);

/// The reduced levels below an RGBA image of `width` x `height` (bottom row
/// first), down to 1 x 1. Each is a box filter of the level above: a texel
/// averages the texels above that it covers, each by the share it covers,
/// so that an odd side's texels count as much as any (its middle texel is
/// split between the two texels below it). Colour averages in linear light
/// (sRGB to linear, average, back); alpha, and every channel of data,
/// averages plainly. Colour is not weighted by alpha, since alpha is not
/// always opacity: Velnari/Eye reads it as a tint mask, whose clear texels'
/// colours show. A 1 x 1 image has no levels. Throws
/// std::invalid_argument when `rgba` holds other than width x height x 4
/// bytes. Any thread.
std::vector<MipLevel> ReduceToMipLevels(int width, int height, std::span<const std::uint8_t> rgba,
                                        TextureContent content);

/// Gives `texture` its levels from its pixels, as its `content` says, when
/// it wants mipmaps and has pixels but no levels. Whoever holds the texture
/// alone may call it, on any thread.
void MakeMipLevels(Texture& texture);

}  // namespace engine
