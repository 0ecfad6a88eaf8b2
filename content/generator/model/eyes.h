#pragma once

#include "model/item.h"
#include "rig/skeleton.h"

namespace kit {

/// An eye model ("g_eyep_a", ...): the "Eye" mesh (both eyes' lids, drawn
/// with the skin colour and the eye make-up) and the "Eyelash" mesh, each
/// with the ten eye blend shapes of `kEyeUnits`. `style` picks the opening's
/// outline and is the eye shape's index.
Item BuildEyeShape(Sex sex, int style, bool faceTracked, const Skeleton& skeleton);
/// The eye-shape indices of a sex's eye shapes, 0 to this less one: eye
/// make-up has a picture and a motion an eye clip per index.
inline constexpr int kEyeShapeIndexCount = 2;

/// Where the lids' inner (x) and outer (y) corners lie along u of the eye
/// model's picture for an eye-shape index, so eye make-up can end there.
glm::vec2 LidCornersU(int style);

/// Texture items: an eyeball ("eyes_a000"), an eyelash ("g_eyelash00").
Item BuildEyeballTexture(const std::string& name, int style);
Item BuildEyelashTexture(Sex sex, const std::string& name, int style);

}  // namespace kit
