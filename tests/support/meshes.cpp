/*
 * Builds test meshes in code: a flat quad, a sphere and a figure of two ellipsoids on three bones.
 * AddSphere appends to whatever mesh it is given, so Sphere and FigureMesh share it; they
 * recalculate the bounds once their vertices are in. MakeFigure then builds the objects whose
 * names and places correspond to the mesh's bones.
 */
#include "support/meshes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velnari_test {
namespace {

// Both places are measured from the figure's root. The ellipsoids, the bind poses and the bone
// objects all use them, and must agree for the figure to rest undeformed.
constexpr glm::vec3 kSpineAt{0, 0.55f, 0};
constexpr glm::vec3 kHeadAt{0, 1.2f, 0};

}  // namespace

std::shared_ptr<engine::Mesh> Quad(float size) {
  auto mesh = std::make_shared<engine::Mesh>("quad");
  const float h = size / 2;
  mesh->positions = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
  mesh->normals.assign(4, {0, 0, -1});
  mesh->uv0 = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh->subMeshes = {engine::SubMesh{{0, 1, 2, 0, 2, 3}, {}}};  // clockwise seen from -z
  mesh->RecalculateBounds();
  return mesh;
}

void AddSphere(engine::Mesh& mesh, const glm::vec3& center, const glm::vec3& radii, int rings, int segments,
               int bone) {
  if (mesh.subMeshes.empty()) mesh.subMeshes.emplace_back();
  // Indices count from here, so that a second sphere does not refer to the vertices of the first.
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (int r = 0; r <= rings; ++r) {
    const float polar = glm::pi<float>() * float(r) / float(rings);  // 0 at the top
    // One column more than there are segments: the last repeats the first's position with u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float around = glm::two_pi<float>() * float(s) / float(segments);
      // u runs round from the front (+z) towards -x, the figure's own left.
      const glm::vec3 unit(-std::sin(polar) * std::sin(around), std::cos(polar), std::sin(polar) * std::cos(around));
      mesh.positions.push_back(center + unit * radii);
      // Dividing by the radii gives the true normal of an ellipsoid; `unit` alone is right only
      // when the radii are equal.
      mesh.normals.push_back(glm::normalize(unit / radii));
      mesh.uv0.emplace_back(float(s) / float(segments), 1.0f - float(r) / float(rings));
      // Bone names must be set before this call, or the vertices get no bone. Each vertex follows
      // its one bone fully.
      if (!mesh.boneNames.empty()) {
        mesh.boneIndices.emplace_back(bone, 0, 0, 0);
        mesh.boneWeights.emplace_back(1, 0, 0, 0);
      }
    }
  }
  auto& indices = mesh.subMeshes[0].indices;
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // The four corners of one cell, a row apart: with 4 segments, `first` 0, r = 1 and s = 2,
      // they are 7, 8, 12 and 13.
      const std::uint32_t a = first + std::uint32_t(r) * row + std::uint32_t(s), b = a + 1, c = a + row, d = c + 1;
      // Clockwise seen from outside.
      indices.insert(indices.end(), {a, b, c, b, d, c});
    }
}

std::shared_ptr<engine::Mesh> Sphere(float radius, int rings, int segments) {
  auto mesh = std::make_shared<engine::Mesh>("sphere");
  AddSphere(*mesh, glm::vec3(0), glm::vec3(radius), rings, segments);
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<engine::Mesh> FigureMesh(double detail) {
  // The counts are cut to whole numbers: a detail of 0.5 gives 10 rings and 14 segments. It must
  // leave at least one of each.
  const int rings = int(20 * detail), segments = int(28 * detail);
  auto mesh = std::make_shared<engine::Mesh>("figure");
  mesh->boneNames = {"Root", "Spine", "Head"};
  // Each matrix takes the mesh into its bone's own space, hence the minus signs. The order is that
  // of `boneNames`, and the 1 and 2 passed below index it.
  mesh->bindPoses = {glm::mat4(1), glm::translate(glm::mat4(1), -kSpineAt), glm::translate(glm::mat4(1), -kHeadAt)};
  AddSphere(*mesh, kSpineAt, {0.3f, 0.5f, 0.22f}, rings, segments, 1);
  const auto head_first = mesh->positions.size();
  AddSphere(*mesh, kHeadAt, {0.28f, 0.28f, 0.26f}, rings, segments, 2);
  engine::BlendShape wide{"Wide", std::vector<glm::vec3>(mesh->positions.size()), {}};
  // The body's deltas stay zero. Added in full, the shape widens the head by half, from 0.28 to
  // 0.42 either side.
  for (std::size_t v = head_first; v < mesh->positions.size(); ++v)
    wide.deltaPositions[v] = {(mesh->positions[v].x - kHeadAt.x) * 0.5f, 0, 0};
  mesh->blendShapes.push_back(std::move(wide));
  mesh->RecalculateBounds();
  return mesh;
}

Figure MakeFigure(const glm::dvec3& position, std::shared_ptr<engine::Material> body, double detail) {
  Figure f;
  f.root = &engine::Object::Create("Figure");
  f.root->transform().SetPosition(position);
  auto spine = engine::Object::CreateDetached("Spine");
  spine->transform().SetLocalPosition(glm::dvec3(kSpineAt));
  auto head = engine::Object::CreateDetached("Head");
  // Relative to the spine, its parent: 1.2 - 0.55 leaves 0.65.
  head->transform().SetLocalPosition(glm::dvec3(kHeadAt - kSpineAt));
  f.spine = &f.root->AddChild(std::move(spine));
  f.head = &f.spine->AddChild(std::move(head));
  // The mesh calls its first bone Root, so the object takes that name before BindBones is given
  // the tree.
  f.root->SetName("Root");
  f.mesh = FigureMesh(detail);
  f.renderer = &f.root->AddComponent<engine::SkinnedMeshRenderer>();
  f.renderer->mesh = f.mesh;
  f.renderer->sharedMaterials = {std::move(body)};
  f.renderer->BindBones(*f.root);
  return f;
}

}  // namespace velnari_test
