#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "geometry/tri_mesh.h"
#include "model/proportions.h"

namespace kit {

/// An RGBA picture, 8 bits a channel, top row first (as PNG stores it); a
/// uv of (0, 0) is its bottom-left corner.
struct Image {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool repeat = false;  // tiles (fabric, skin) rather than a clamped decal
};

/// A material as the avatar shaders read it: the shader's name and its named
/// colours, numbers and textures (by image name).
struct Material {
  std::string name;
  std::string shader;
  std::map<std::string, glm::vec4> colors;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> textures;
  bool blended = false;  // drawn with alpha blending after the opaque meshes
};

struct Primitive {
  TriMesh mesh;
  int material = 0;
};

/// One renderer of an item: a mesh node, skinned to the avatar skeleton
/// unless `skinned` is false. All primitives share blend-shape names.
struct MeshNode {
  std::string name;
  std::vector<Primitive> primitives;
  bool skinned = true;
};

/// One item of the kit: what becomes one bundle. `kind` is the item kind
/// ("hair", "head", "top", "eyeball", ...); texture items have no nodes and
/// one image. `values` carries numbers the item's asset record needs (a
/// garment's three body blend-shape weights, an eye shape's index).
struct Item {
  std::string name;
  Sex sex = Sex::kFemale;
  std::string kind;
  std::vector<MeshNode> nodes;
  std::vector<Material> materials;
  std::vector<Image> images;
  std::map<std::string, float> values;

  std::size_t triangleCount() const {
    std::size_t n = 0;
    for (const auto& node : nodes)
      for (const auto& p : node.primitives) n += p.mesh.triangleCount();
    return n;
  }
};

}  // namespace kit
