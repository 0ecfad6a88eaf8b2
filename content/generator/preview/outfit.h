#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/item.h"
#include "preview/raster.h"
#include "rig/skeleton.h"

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
  /// Blend-shape weights (0-1) by name, for every mesh that has the shape.
  std::map<std::string, float> expression;
};

/// Turns of some bones from the rest pose, in degrees about x, y and z
/// (applied z, then x, then y, as the engine's Euler angles are).
using Pose = std::map<std::string, glm::vec3>;

/// A pose that bends elbows, knees, the neck and the spine, to look at how
/// the skin weights hold up.
Pose WavePose();

/// The meshes of a dressed avatar, with the body's garment shapes set from
/// the garments' values as the garment updaters set them, skinned into `pose`.
std::vector<DrawMesh> Dress(const Outfit& outfit, const std::map<std::string, const Item*>& items,
                            const Skeleton& skeleton, const Pose& pose = {});

}  // namespace kit
