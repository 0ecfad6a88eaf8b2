#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/asset.h"
#include "engine/assets/texture.h"

namespace engine {

/// A shader, found by name in the renderer's registry, with named colour,
/// number and texture properties. Renderers share a material unless one asks
/// for an instance of its own (`Clone`). Unknown properties are kept and
/// ignored by shaders that do not use them.
class Material : public Asset {
 public:
  Material(std::string name, std::string shader) : Asset(std::move(name)), shaderName(std::move(shader)) {}

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  void SetColor(const std::string& property, const glm::vec4& color) { colors[property] = color; }
  void SetFloat(const std::string& property, float value) { floats[property] = value; }
  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    textures[property] = std::move(texture);
  }
  glm::vec4 GetColor(const std::string& property, glm::vec4 fallback = glm::vec4(1)) const {
    auto it = colors.find(property);
    return it == colors.end() ? fallback : it->second;
  }
  float GetFloat(const std::string& property, float fallback = 0) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
  }
  std::shared_ptr<Texture> GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second;
  }
  bool HasProperty(const std::string& property) const {
    return colors.count(property) || floats.count(property) || textures.count(property);
  }

  std::string shaderName;
  /// Drawing order: below 2500 opaque, from 2500 up blended and sorted back
  /// to front; -1 takes the shader's own.
  int renderQueue = -1;
  std::map<std::string, glm::vec4> colors;
  std::map<std::string, float> floats;
  std::map<std::string, std::shared_ptr<Texture>> textures;
};

}  // namespace engine
