#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/item.h"
#include "preview/raster.h"

namespace kit {

/// What an avatar wears, by item name, and the colours the editor would set.
struct Outfit {
  Sex sex = Sex::kFemale;
  std::vector<std::string> meshes;   // body, face parts, head, hair, eye shape, brows, garments, ...
  std::string eyeball = "eyes_a000";
  std::string mouth, eyelash, blusher, beard;
  glm::vec4 eyeColor{0.361f, 0.608f, 0.859f, 1};
  glm::vec4 hairColor{0.392f, 0.271f, 0.188f, 1}, hairEnd{0.392f, 0.271f, 0.188f, 1};
  glm::vec4 skin{0.988f, 0.820f, 0.827f, 1};
};

/// The meshes of a dressed avatar in its rest pose, with the body's garment
/// shapes set from the garments' values as the garment updaters set them.
std::vector<DrawMesh> Dress(const Outfit& outfit, const std::map<std::string, const Item*>& items);

}  // namespace kit
