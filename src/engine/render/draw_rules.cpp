/*
 * Decides from a material, its shader's defaults and a box whether a draw is worth making, which
 * layers it carries and where it sorts. LayersShown asks ShowsTexture about each layer,
 * DrawsNothing reads the alpha properties, and SortDistance supplies the distances that
 * DrawsBefore compares.
 */
#include "engine/render/draw_rules.h"

#include "engine/assets/material.h"

namespace engine {
namespace {

const ShaderDefault* DefaultOf(const ShaderSource& source, const std::string& name) {
  const auto it = source.defaults.find(name);
  return it == source.defaults.end() ? nullptr : &it->second;
}

}  // namespace

bool ShowsTexture(const Material& material, const std::string& name, const ShaderSource& source) {
  const std::shared_ptr<Texture> texture = material.GetTexture(name);
  if (!texture) return false;
  const ShaderDefault* fallback = DefaultOf(source, name);
  // A missing default or any other default keeps even a clear texture shown, because leaving it
  // out would show something else.
  return !(fallback && fallback->texture == "clear" && texture->ClearEverywhere());
}

unsigned LayersShown(const Material& material, const ShaderSource& source) {
  unsigned bits = 0;
  for (std::size_t i = 0; i < source.layers.size(); ++i)
    if (ShowsTexture(material, source.layers[i], source)) bits |= kVariantFirstLayer << i;
  return bits;
}

bool DrawsNothing(const Material& material, const ShaderSource& source) {
  if (!source.state.blend) return false;
  for (const std::string& name : source.alphaFrom) {
    const ShaderDefault* fallback = DefaultOf(source, name);
    if (const std::shared_ptr<Texture> texture = material.GetTexture(name)) {
      // One zero factor makes the whole product zero, so the rest need no look.
      if (texture->ClearEverywhere()) return true;
    } else if (fallback && fallback->texture == "clear") {
      return true;
    } else if (!fallback || fallback->texture.empty()) {  // a colour
      // Without a default the colour counts as white, so its alpha of 1 hides nothing.
      const glm::vec4 value = fallback && fallback->value ? *fallback->value : glm::vec4(1);
      if (material.GetColor(name, value).a <= 0) return true;
    }
  }
  return false;
}

double SortDistance(const WorldBounds& bounds, int queue, const glm::dvec3& eye) {
  if (bounds.empty()) return 0;
  if (queue >= kTransparentQueue) return glm::length(bounds.center() - eye);
  // Per axis: a box from 2 to 4 and an eye at 7 give max(-5, 3, 0) = 3.
  return glm::length(glm::max(glm::max(bounds.min - eye, eye - bounds.max), glm::dvec3(0)));
}

bool DrawsBefore(int queue_a, double distance_a, int queue_b, double distance_b) {
  if (queue_a != queue_b) return queue_a < queue_b;
  return queue_a >= kTransparentQueue ? distance_a > distance_b : distance_a < distance_b;
}

}  // namespace engine
