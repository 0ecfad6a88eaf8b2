#pragma once

#include "model/item.h"

namespace kit {

/// Skin-tight layers lifted just off the body for the body texture slots:
/// "Socks" over the lower legs and feet and "BodyTattoo" over the left
/// forearm, cut from the body mesh with its skin weights and uvs (the
/// body's tiling charts) and without its garment shapes. They start blank.
Item BuildBodyOverlays(Sex sex, const Item& body);

}  // namespace kit
