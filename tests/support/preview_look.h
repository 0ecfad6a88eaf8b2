#pragma once

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer_components.h"

namespace velnari_test {

// How the avatar preview scenes look, for tests that draw the kit's avatars
// as a user sees them there: their background, their key light and its
// turn, their camera's lens, and the turn that makes an avatar (which faces
// +z) face a camera standing on -z.
namespace preview {
constexpr glm::vec4 kBackground{0.93f, 0.95f, 0.98f, 1};
constexpr glm::vec3 kKeyLight{1, 0.98f, 0.95f};
constexpr glm::dvec3 kKeyLightTurn{22, 25, 0};
constexpr glm::dvec3 kFacingTheCamera{0, 180, 0};
constexpr float kFieldOfView = 30;
constexpr float kNearClip = 0.1f;

/// The preview's key light, on a new object of the active scene.
inline engine::Light& AddKeyLight() {
  engine::Object& light = engine::Object::Create("Key Light");
  light.transform().SetLocalEulerAngles(kKeyLightTurn);
  engine::Light& made = light.AddComponent<engine::Light>();
  made.color = kKeyLight;
  return made;
}
/// Gives `camera` the preview's lens and background.
inline void Frame(engine::Camera& camera) {
  camera.fieldOfView = kFieldOfView;
  camera.nearClipPlane = kNearClip;
  camera.backgroundColor = kBackground;
}
}  // namespace preview

}  // namespace velnari_test
