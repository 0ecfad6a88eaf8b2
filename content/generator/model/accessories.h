#pragma once

#include "model/item.h"
#include "rig/skeleton.h"

namespace kit {

/// Eyebrows lying on the forehead; face-tracked ones carry the expressions.
Item BuildEyebrow(Sex sex, const std::string& name, int style, bool faceTracked, const Skeleton& skeleton);
/// Glasses: a frame ("_Color" takes the item colour) and clear lenses.
Item BuildGlasses(Sex sex, const std::string& name, int style, bool faceTracked, const Skeleton& skeleton);
/// A pair of gold hoops under the ear lobes; they keep their own colour.
Item BuildEarrings(Sex sex, const std::string& name, bool faceTracked, const Skeleton& skeleton);
/// A beanie (female) or a peaked cap (male) over the hair.
Item BuildHeadWear(Sex sex, const std::string& name, bool faceTracked, const Skeleton& skeleton);
/// A texture item of `kind` ("mouth", "beard", "blusher", "freckle").
Item BuildTextureItem(Sex sex, const std::string& kind, const std::string& name, int style);

}  // namespace kit
