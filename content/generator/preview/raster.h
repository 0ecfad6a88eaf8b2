#pragma once

#include <string>
#include <vector>

#include "model/item.h"

namespace kit {

/// A mesh ready to draw: world positions (blend shapes and pose applied),
/// its material and the images the material names.
struct DrawMesh {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs, uvs2;
  std::vector<std::uint32_t> indices;
  Material material;
  const Image* texture = nullptr;  // the material's "_MainTex", if any
};

struct View {
  float yawDegrees = 0;     // turns the avatar about y; 0 shows its front
  glm::vec3 target{0, 0.5f, 0};
  float height = 1.15f;     // world height the picture spans
  int size = 1024;
};

/// A small software renderer for looking at the kit: two-tone lambert with a
/// rim light, toon outlines from depth and normal edges, alpha-blended decals
/// drawn back to front, 2 x 2 supersampling. Returns an RGBA image.
Image Render(const std::vector<DrawMesh>& meshes, const View& view);

}  // namespace kit
