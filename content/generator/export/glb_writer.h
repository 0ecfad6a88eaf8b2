#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/item.h"
#include "rig/skeleton.h"

namespace kit {

/// The glTF binary of one item. The kit models in engine space; glTF is
/// right-handed, so this is the one place that converts: z is mirrored in
/// every position, normal, blend-shape offset, bone and bind matrix, two
/// indices of every triangle swap (the engine's clockwise front faces become
/// glTF's counter-clockwise ones), and v becomes 1 - v (glTF's images start
/// at the top). Skinned nodes bind to every bone of `skeleton` in its order.
/// The file is a plain one: its scene roots (the skeleton and one node per
/// renderer) open as one template named like the file, and the first
/// renderer's node carries the item's kind, sex and values in extras "kit".
std::vector<std::uint8_t> WriteGlb(const Item& item, const Skeleton& skeleton);

}  // namespace kit
