#pragma once

#include <vector>

#include "model/item.h"
#include "rig/skeleton.h"

namespace kit {

/// The garments of one sex: tops, bottoms and shoes. Each is a shell
/// between two offsets of the body's surface, limited to the part of the
/// body it covers, so it fits that body exactly and the body stays inside it
/// with the garment's blend-shape weights applied. Garments are skinned with
/// the body's weights (skirts hang from the skirt spring chains).
/// `values` holds the three body blend-shape weights ("bsValue1", ...).
int GarmentCount(Sex sex);
Item BuildGarment(Sex sex, int index, const Skeleton& skeleton);
/// Whether garment `index` covers the body's surface at `p`, at least
/// `margin` metres inside its edges.
/// The item name of garment `index`.
std::string GarmentName(Sex sex, int index);
bool GarmentCovers(Sex sex, int index, const glm::vec3& p, float margin);

}  // namespace kit
