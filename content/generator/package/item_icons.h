#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/item.h"

namespace kit {

/// The side of a catalogue icon, in pixels.
inline constexpr int kIconSide = 128;

/// Items by name, of one sex: what a mesh icon may draw (an eye takes its
/// eyeball's picture from here).
using ItemsByName = std::map<std::string, const Item*>;

/// How far a mesh icon turns its items from the front, in degrees.
inline constexpr float kIconYawDegrees = -20;
/// Enough to show one side of the head (an earring) whole.
inline constexpr float kIconSideYawDegrees = -70;

/// The icon of mesh items drawn together (one item, or a
/// suit's garments): drawn by the preview renderer turned by `yaw`,
/// framed on their bounds, on its soft backdrop, with the items of
/// `beneath` (a head under a hair) drawn too but not framed. Throws when
/// a name is not in `items` or nothing of them can be drawn.
Image MeshIcon(const std::vector<std::string>& names, Sex sex, const ItemsByName& items,
               const std::vector<std::string>& beneath = {}, float yaw = kIconYawDegrees);

/// The icon of a painted item (a texture, a decal): the
/// picture's painted part, cropped to what is not transparent, scaled to
/// fit keeping its shape and laid over the same backdrop.
/// `tint` multiplies the picture's colour, for pictures painted white for
/// their material's colour to tint.
Image PictureIcon(const Image& picture, const glm::vec3& tint = glm::vec3(1));

/// The icon of no item (a built-in "none", or a kind a sex has no item
/// of): a grey sign of none on the same backdrop.
Image NoneIcon(const std::string& name);

}  // namespace kit
