/*
 * Turns avatars in two independent ways. DragRotater follows drag events, sums the turn in
 * rotateAngle and lets Update unwind it after release, with subclasses choosing the object through
 * Target(). CharacterRotationContr instead polls the first touch each frame and leaves the avatar
 * where the finger left it.
 */
#include "avatar/editor/rotaters.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "avatar/model/character.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"

namespace Velnari::Characters {

void DragRotater::OnBeginDrag(engine::PointerEventData&) {
  isRotatingBack = false;
  rotateAngle = rotateBackSpeed = rotateBackCounter = 0;
}

void DragRotater::OnDrag(engine::PointerEventData& eventData) {
  engine::Object* target = Target();
  if (!target) return;
  const float x = eventData.delta.x * rotateSpeed;
  // A step too far is dropped whole, not clamped: at -170 a step of 10 would reach -180 and is
  // ignored, while one of 4 passes and gives -174.
  if (std::abs(rotateAngle - x) >= MAX_ANGLE) return;
  target->transform().Rotate({0, -x, 0});
  rotateAngle -= x;
}

void DragRotater::OnEndDrag(engine::PointerEventData&) {
  // A drag that ended at -90 gives -90 / 0.3 = -300 degrees a second, which Update negates to turn
  // back.
  rotateBackSpeed = rotateAngle / ROTATE_BACK_TIME;
  rotateBackCounter = 0;
  isRotatingBack = true;
}

void DragRotater::Update() {
  if (!isRotatingBack) return;
  engine::Object* target = Target();
  const float dt = static_cast<float>(engine::DeltaTime());
  rotateBackCounter += dt;
  if (rotateBackCounter < ROTATE_BACK_TIME) {
    if (target) target->transform().Rotate({0, -(rotateBackSpeed * dt), 0});
    return;
  }
  isRotatingBack = false;
  rotateBackCounter = 0;
  // Frame steps seldom add up to exactly ROTATE_BACK_TIME, so the remainder is removed by setting
  // the angles outright. This also clears any local rotation the target had before the drag.
  if (target) target->transform().SetLocalEulerAngles({0, 0, 0});
}

engine::Object* CharacterRotater::Target() const {
  if (engine::Object* root = rootCharacter.get()) return root;
  Character* user = Character::user();
  return user ? &user->object() : nullptr;
}

engine::Object* ProfileRotater::Target() const {
  engine::Object* parent = user.get();
  return parent && parent->childCount() > 0 ? &parent->child(0) : nullptr;
}

void CharacterRotationContr::Update() {
  const engine::Input& input = engine::Engine::Current().input();
  if (input.touchCount() == 0) return;
  const engine::Touch& touch = input.GetTouch(0);
  if (touch.phase == engine::TouchPhase::kBegan) {
    if (engine::Camera* camera = myCamera.get())
      if (engine::Physics::Raycast(camera->ScreenPointToRay(touch.position))) isEnableRot = true;
  } else if (engine::IsLifted(touch.phase)) {
    isEnableRot = false;
  } else if (touch.phase == engine::TouchPhase::kMoved && isEnableRot) {
    if (engine::Object* root = characterRoot.get()) {
      // An axis value of 1 at the default speed gives -360 × 0.008 = -2.88 degrees.
      const double degrees = input.pointerAxisX() * kDegreesPerAxis * speed;
      const glm::dquat turn = glm::angleAxis(glm::radians(degrees), glm::dvec3(0, 1, 0));
      // Multiplying from the left turns about the world's axis; the other order would use the
      // object's own.
      root->transform().SetRotation(turn * root->transform().rotation());
    }
  }
}

}  // namespace Velnari::Characters
