#pragma once

#include "model/item.h"
#include "rig/skeleton.h"

namespace kit {

/// The hair styles of one sex, in catalogue order.
int HairStyleCount(Sex sex);
/// A hair item: one "Velnari/Hair3D" mesh whose gradient runs from
/// "_MainColor" at the top to "_EndColor" at the bottom; its second uv set
/// holds that position (v = 1 at the top, 0 at the lowest tip). Long styles
/// are weighted to the hair spring chains. It covers the scalp of every head
/// of its sex.
Item BuildHair(Sex sex, int style, bool faceTracked, const Skeleton& skeleton);
/// The item name of a style ("g_hair_a000", ...).
std::string HairName(Sex sex, int style);

}  // namespace kit
