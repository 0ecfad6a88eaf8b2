#pragma once

#include "geometry/field.h"
#include "model/item.h"
#include "rig/skeleton.h"
#include "rig/skin_weights.h"

namespace kit {

/// The body's blend shapes, in order; garments set their weights.
enum GarmentShape { kUnderTop = 0, kUnderBottom = 1, kUnderLongTop = 2 };
inline constexpr const char* kGarmentShapeNames[3] = {"UnderTop", "UnderBottom", "UnderLongTop"};
/// How far a garment shape at full weight pulls the skin in, in metres.
inline constexpr float kTuckDepth = 0.006f;

/// The base body's surface (without the head), negative inside. Garments
/// are shells around it, so it is shared by everything worn on the body.
Field BodyField(const Proportions& body);

/// How much of a garment shape reaches the point: 1 inside its region,
/// fading to 0 at its edges.
float TuckMask(GarmentShape shape, const Proportions& body, const glm::vec3& p);

/// How far `p` lies outside the neck opening that every top leaves (negative
/// inside it): above the collar, which rings the base of the neck, or in
/// the collar's dip at the front.
float NeckOpening(const Proportions& body, const glm::vec3& p);

/// The skin weights of everything that moves like the body.
Influences BodyInfluences(const Skeleton& skeleton, const glm::vec3& p);

/// The base body of one sex: the "body" mesh with the three garment shapes.
Item BuildBody(Sex sex, const Skeleton& skeleton);

/// The skin colour the kit's materials start with (the default profile's).
inline constexpr glm::vec4 kDefaultSkin{0.988f, 0.820f, 0.827f, 1.0f};
/// Outline width of an outlined material, in metres at scale 1.
inline constexpr float kOutline = 0.004f;

}  // namespace kit
