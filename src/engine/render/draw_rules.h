#pragma once

// How the renderer orders and trims the draws of a camera: which draws are
// skipped, which layers a material shows, and in what order sub-meshes are
// drawn. Pure functions of the materials, the shaders and the boxes.

#include <glm/glm.hpp>

#include "engine/render/renderer_components.h"
#include "engine/render/shader_source.h"

namespace engine {

/// Queues from this one up are blended and drawn back to front.
constexpr int kTransparentQueue = 2500;

/// Whether a texture property of `source` shows anything: the material has
/// a texture there that is not clear everywhere, or is clear where the
/// default would not be.
bool ShowsTexture(const Material& material, const std::string& name, const ShaderSource& source);

/// The variant bits of the layers `material` shows (see `#pragma layer`).
unsigned LayersShown(const Material& material, const ShaderSource& source);

/// Whether a blended draw would leave its target as it was: one of the
/// properties its alpha is the product of (`#pragma alpha_from`) is zero
/// everywhere. Such a draw is skipped.
bool DrawsNothing(const Material& material, const ShaderSource& source);

/// The distance a draw is sorted by: opaque queues to the nearest point of
/// the renderer's box (0 inside it), blended ones to the box's centre.
double SortDistance(const WorldBounds& bounds, int queue, const glm::dvec3& eye);

/// Whether draw a goes before draw b: by queue; within an opaque queue front
/// to back, so that what ends hidden is mostly refused by the depth test
/// before it is shaded; within a blended queue back to front. Ties keep
/// their order.
bool DrawsBefore(int queue_a, double distance_a, int queue_b, double distance_b);

}  // namespace engine
