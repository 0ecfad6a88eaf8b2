#pragma once

#include "geometry/field.h"
#include "model/item.h"
#include "rig/skeleton.h"

namespace kit {

/// A head's surface. Variants differ behind the face (ears, cranium, jaw
/// sides) and share its front, so the face decals of the avatar fit all.
Field HeadField(const Proportions& body, int variant);

/// The face before the eye sockets are carved into it: where the eyelids
/// rise to meet the skin.
Field FaceField(const Proportions& body);

/// How far from an eye's axis the face is carved for its socket (the rim's
/// rounding included): the eyelids cover the face out to there.
float SocketRimRadius(const Proportions& body);

/// Where a ray from the head's vertical axis at height `y`, turned `angle`
/// radians from the front towards +x, leaves the head, lifted `lift` off it.
/// False when the ray misses.
bool OnHead(const Field& head, const Proportions& body, float angle, float y, float lift, glm::vec3& point,
            glm::vec3& normal);

/// A patch that lies on the head over the given angles and heights.
TriMesh HeadDecal(const Field& head, const Proportions& body, float angle0, float angle1, float y0, float y1, float lift,
                  int n);

/// A head item ("g_head_a", ...). Face-tracked heads carry the 46
/// expression shapes; the others the five lip-sync shapes.
Item BuildHead(Sex sex, int variant, bool faceTracked, const Skeleton& skeleton);

/// The face parts that the avatar template keeps whatever head it wears:
/// both eyeballs and the decals that mouth, blusher, freckle and beard
/// textures go on. With `faceTracked` the decals carry the expressions.
Item BuildFaceParts(Sex sex, bool faceTracked, const Skeleton& skeleton);

}  // namespace kit
