#pragma once

#include <array>
#include <string>

#include "geometry/tri_mesh.h"
#include "model/proportions.h"

namespace kit {

/// The 46 expression coefficients that face-tracked heads carry as blend
/// shapes, in coefficient order (coefficient k + 1 is shape k). "_L" is the
/// avatar's own left (+x as modelled and in glTF, -x in the engine). `mirror`
/// is the shape of the other side (itself for a shape of the middle), as the
/// front camera swaps them.
struct FaceShape {
  const char* name;
  int mirror;
};
extern const std::array<FaceShape, 46> kFaceShapes;

/// The ten coefficients that move eyes and lids, as the eye and lash meshes
/// of every eye model carry them (1-based, in blend-shape order).
inline constexpr std::array<int, 10> kEyeUnits = {1, 2, 3, 4, 5, 6, 9, 10, 13, 14};

/// Lip-sync mouth shapes of the heads and the mouth decal.
inline constexpr std::array<const char*, 5> kLipSyncShapes = {"Mouth_A", "Mouth_I", "Mouth_U", "Mouth_E", "Mouth_O"};

/// Where expression `shape` (0-based) moves a point of the face at full
/// weight. Defined for any point near the head, so that everything worn on
/// the face (brows, decals) follows the skin. Zero away from its region.
glm::vec3 FaceDisplacement(int shape, const Proportions& body, const glm::vec3& p, const glm::vec3& normal);
glm::vec3 LipSyncDisplacement(int shape, const Proportions& body, const glm::vec3& p, const glm::vec3& normal);

/// Adds the 46 expression shapes, or the five lip-sync shapes, to a mesh.
void AddFaceShapes(TriMesh& mesh, const Proportions& body);
void AddLipSyncShapes(TriMesh& mesh, const Proportions& body);

}  // namespace kit
