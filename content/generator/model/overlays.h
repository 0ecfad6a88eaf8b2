#pragma once

#include "model/item.h"

namespace kit {

/// Skin-tight layers lifted just off the body for the body texture slots:
/// "Socks" over the lower legs and feet and "BodyTattoo" over the left
/// forearm, cut from the body mesh with its skin weights and without its
/// garment shapes. The socks end in a clean line at the knee and keep the
/// body's uvs (its tiling charts); the tattoo's uvs put one clamped picture
/// on the front of the forearm. They start blank.
Item BuildBodyOverlays(Sex sex, const Item& body);

}  // namespace kit
