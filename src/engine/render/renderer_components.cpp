/*
 * Keeps the running engine's lists of enabled renderers, cameras and lights in step with the
 * components, and computes where they stand. OnEnable and OnDisable edit the lists, and the
 * destructors take out what is still listed. A skinned mesh's bounds come from the same
 * BoneMatrices that place its bones. Camera::view gathers pixelRect and drawnFieldOfView, with
 * pixelRect resting on targetSize, into the value that the header's point and ray conversions work
 * from.
 */
#include "engine/render/renderer_components.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace engine {

RenderLists& RenderLists::Current() { return Engine::Current().Local<RenderLists>(); }

namespace {

/// A component leaves its list when it goes, also without being disabled
/// first (a tree buried at once, or the engine's own end). One that was never
/// listed (a template's, say, which may go on any thread) touches nothing.
template <class T>
void Unlist(T& component, EnabledList<T> RenderLists::*list) {
  if (!EnabledList<T>::Listed(component)) return;
  if (Engine* engine = Engine::TryCurrent()) (engine->Local<RenderLists>().*list).Remove(component);
}

}  // namespace

void MeshRenderer::OnEnable() { RenderLists::Current().renderers.Add(*this); }
void MeshRenderer::OnDisable() { RenderLists::Current().renderers.Remove(*this); }
MeshRenderer::~MeshRenderer() { Unlist(*this, &RenderLists::renderers); }

void Camera::OnEnable() { RenderLists::Current().cameras.Add(*this); }
void Camera::OnDisable() { RenderLists::Current().cameras.Remove(*this); }
Camera::~Camera() { Unlist(*this, &RenderLists::cameras); }

void Light::OnEnable() { RenderLists::Current().lights.Add(*this); }
void Light::OnDisable() { RenderLists::Current().lights.Remove(*this); }
Light::~Light() { Unlist(*this, &RenderLists::lights); }

// The copy replaces the entry in `sharedMaterials`, so later calls for that index return the same
// one. An index past the end gives null.
std::shared_ptr<Material> MeshRenderer::material(std::size_t index) {
  if (index >= sharedMaterials.size()) return nullptr;
  // New flags start false, so a material appended after the first call is still copied when it is
  // asked for.
  if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), false);
  // An empty slot stays unflagged, so a material put there later still gets its copy.
  if (!instanced_[index] && sharedMaterials[index]) {
    auto instance = sharedMaterials[index]->Clone();
    instance->SetName(sharedMaterials[index]->name() + " (Instance)");
    sharedMaterials[index] = std::move(instance);
    instanced_[index] = true;
  }
  return sharedMaterials[index];
}

// `bones` always ends up as long as the mesh's bone names, index for index. The search goes on
// after a miss and leaves that entry null, which BoneMatrices handles. A mesh without bones gives
// true.
bool SkinnedMeshRenderer::BindBones(Object& root) {
  if (!mesh) return false;
  bones.assign(mesh->boneNames.size(), Ref<Object>());
  bool all = true;
  for (std::size_t i = 0; i < mesh->boneNames.size(); ++i) {
    Object* bone = root.FindInSubtree(mesh->boneNames[i]);
    bones[i] = Ref<Object>(bone);
    all = all && bone;
  }
  return all;
}

namespace {

// Grows `into` by the transformed corners of `box`. All eight are needed, since under a rotation
// any of them may become an extreme. The bits of `corner` choose the sides: 5 is binary 101, so it
// takes max x, min y and max z.
WorldBounds BoxUnder(const Bounds& box, const glm::dmat4& matrix, WorldBounds into) {
  for (int corner = 0; corner < 8; ++corner) {
    const glm::dvec3 local((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                           (corner & 4) ? box.max.z : box.min.z);
    into.Encapsulate(glm::dvec3(matrix * glm::dvec4(local, 1)));
  }
  return into;
}

}  // namespace

WorldBounds MeshRenderer::worldBounds() const {
  if (!mesh || mesh->bounds.empty()) return {};
  return BoxUnder(mesh->bounds, object().transform().LocalToWorld(), {});
}

std::vector<glm::dmat4> SkinnedMeshRenderer::BoneMatrices() const {
  const std::size_t count = mesh ? mesh->boneNames.size() : 0;
  std::vector<glm::dmat4> matrices(count);
  const glm::dmat4& own = object().transform().LocalToWorld();
  for (std::size_t i = 0; i < count; ++i) {
    // `bones` is public and may be shorter than the mesh's bone list, for instance before
    // BindBones has run; the rest count as missing.
    Object* bone = i < bones.size() ? bones[i].get() : nullptr;
    if (bone) {
      matrices[i] = bone->transform().LocalToWorld();
    } else {
      // Undo the bind pose, so that the vertex lands where the object is.
      const glm::dmat4 bind = i < mesh->bindPoses.size() ? glm::dmat4(mesh->bindPoses[i]) : glm::dmat4(1);
      matrices[i] = own * glm::inverse(bind);
    }
  }
  return matrices;
}

WorldBounds SkinnedMeshRenderer::worldBounds() const {
  if (!mesh || mesh->bounds.empty()) return {};
  if (!mesh->skinned()) return MeshRenderer::worldBounds();
  const std::vector<glm::dmat4> bones_now = BoneMatrices();
  WorldBounds bounds;
  for (std::size_t i = 0; i < bones_now.size(); ++i) {
    const glm::dmat4 bind = i < mesh->bindPoses.size() ? glm::dmat4(mesh->bindPoses[i]) : glm::dmat4(1);
    // For a missing bone the product is own * inverse(bind) * bind, which is the object's own
    // matrix, so that bone adds the plain box at the object.
    bounds = BoxUnder(mesh->bounds, bones_now[i] * bind, bounds);
  }
  return bounds;
}

void Camera::Render() {
  if (Renderer* renderer = Renderer::TryCurrent()) renderer->RenderCamera(*this);
}

Camera* MainCamera() {
  for (Camera* camera : RenderLists::Current().cameras.items())
    if (camera->main) return camera;
  return nullptr;
}

glm::ivec2 Camera::targetSize() const {
  if (targetTexture) return {targetTexture->width(), targetTexture->height()};
  if (Renderer* renderer = Renderer::TryCurrent()) return renderer->screenSize();
  // Without a renderer the configured screen size stands in, so pixel rectangles and screen points
  // can still be worked out.
  const auto& settings = Engine::Current().settings();
  return {settings.screen_width, settings.screen_height};
}

glm::ivec4 Camera::pixelRect() const {
  const glm::dvec2 size = targetSize();
  const glm::dvec4 r = glm::clamp(glm::dvec4(rect), 0.0, 1.0);
  // Both edges are rounded, not the width, so that views sharing an edge neither overlap nor leave
  // a gap. On a target 101 wide, halves at x 0 and 0.5 meet at pixel 51 and are 51 and 50 wide.
  const int x0 = int(std::lround(r.x * size.x)), y0 = int(std::lround(r.y * size.y));
  // The far edge stops at the target's: x 0.75 with width 0.5 on 200 pixels runs from 150 to 200.
  const int x1 = int(std::lround(std::min(1.0, r.x + r.z) * size.x));
  const int y1 = int(std::lround(std::min(1.0, r.y + r.w) * size.y));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Camera::drawnFieldOfView() const {
  return usePhysicalProperties ? float(PhysicalFieldOfView(focalLength, sensorSize.y)) : fieldOfView;
}

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.pixelRect = pixelRect();
  v.fieldOfView = drawnFieldOfView();
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  return v;
}

}  // namespace engine
