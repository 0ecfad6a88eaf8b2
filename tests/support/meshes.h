#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/mesh.h"
#include "engine/core/object.h"
#include "engine/render/renderer_components.h"

namespace velnari_test {

/// A square of side `size` in the xy plane facing -z (towards a camera
/// looking along +z), centred on the origin, with uvs 0 to 1.
std::shared_ptr<engine::Mesh> Quad(float size = 1);

/// Adds a sphere (an ellipsoid with `radii`) to `mesh`'s first sub-mesh,
/// every vertex bound to `bone` with weight 1.
void AddSphere(engine::Mesh& mesh, const glm::vec3& center, const glm::vec3& radii, int rings, int segments,
               int bone = 0);
std::shared_ptr<engine::Mesh> Sphere(float radius, int rings = 24, int segments = 32);

/// A small figure made in code: a body and a head on three bones ("Root",
/// "Spine", "Head"), and one blend shape "Wide" that makes the head half
/// again as wide at 100. It stands 1.5 units tall from its root, faces +z
/// as an avatar template does (its own left at -x), and is drawn with
/// Velnari/Body. `detail` scales the rings and segments
/// of its two spheres: about 2240 * detail^2 triangles.
struct Figure {
  engine::Object* root = nullptr;
  engine::Object* spine = nullptr;
  engine::Object* head = nullptr;
  engine::SkinnedMeshRenderer* renderer = nullptr;
  std::shared_ptr<engine::Mesh> mesh;
};
std::shared_ptr<engine::Mesh> FigureMesh(double detail = 1);
Figure MakeFigure(const glm::dvec3& position, std::shared_ptr<engine::Material> body, double detail = 1);

}  // namespace velnari_test
