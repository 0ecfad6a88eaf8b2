#pragma once

#include <string>

#include <glm/glm.hpp>

#include "model/item.h"

namespace kit {

/// The kit's painted textures. Decals (brows, lashes, mouths, blush,
/// freckles, beards) are white or grey shapes on transparency, so the
/// material's colour tints them; fabrics and skin tile.

/// Near-white skin grain, tinted by the skin colour; tiles.
Image PaintSkin(const std::string& name);
/// Hair strands along v, light grey on white, for the hair gradient; tiles.
Image PaintHairStrands(const std::string& name);

/// An eyeball seen from the front, the iris in the middle. Its alpha is not
/// opacity but the share of the material colour a texel takes: 1 in the
/// iris, 0 in the white, the pupil and the highlights.
Image PaintEyeball(const std::string& name, int style);
/// A lash line along u (inner corner at u = 0), growing up from v = 0.
Image PaintEyelash(const std::string& name, int style);
/// An eyebrow along u (inner end at u = 0).
Image PaintBrow(const std::string& name, int style);
/// A mouth in the middle of a square decal.
Image PaintMouth(const std::string& name, int style);
Image PaintBlush(const std::string& name);
Image PaintFreckles(const std::string& name);
/// A beard on the chin decal (the mouth's decal space, extended downwards).
Image PaintBeard(const std::string& name, int style);

/// A fully transparent picture: an overlay that shows nothing until an item
/// is put on it.
Image BlankImage(const std::string& name);
/// Eye-area pictures in the eye model's uv space (v = 0.5 the lid line,
/// the upper lid above, the lower lid below; u = 1 the outer corner), one
/// per eye-shape index: a soft shadow over the upper lid, a soft tint over
/// the whole upper lid, a thin liner along the upper lid's edge ending in a
/// flick past the outer corner, freckles under the eye, a little star at
/// its outer corner.
Image PaintEyeShadow(const std::string& name, int eyeShape);
Image PaintEyelid(const std::string& name, int eyeShape);
Image PaintEyeliner(const std::string& name, int eyeShape);
/// The home scene's default wall (a soft striped paper) and floor (warm
/// wooden boards), 512 pixels a side, tiling.
Image PaintHomeWall(const std::string& name);
Image PaintHomeFloor(const std::string& name);
/// The eye model's own picture: a thin dark line along the upper lid's edge.
Image PaintLidLine(const std::string& name, int eyeShape);
Image PaintEyeFreckles(const std::string& name, int eyeShape);
Image PaintEyeTattoo(const std::string& name, int eyeShape);
/// A star on the cheek's decal.
Image PaintHeadTattoo(const std::string& name);
/// Socks on the body's tiling charts (v along the leg): white with grey
/// rings round the leg (`striped`) or with fine ribs along it; tiles.
Image PaintSocks(const std::string& name, bool striped);
/// A small motif in the middle of a clamped decal: a star or a heart.
Image PaintBodyTattoo(const std::string& name, bool heart);

enum class Fabric { kPlain, kStripes, kCheck, kDots, kDenim, kKnit, kFloral };
/// A tiling cloth pattern in full colour (garments take no tint).
Image PaintFabric(const std::string& name, Fabric pattern, const glm::vec3& base, const glm::vec3& accent);

}  // namespace kit
