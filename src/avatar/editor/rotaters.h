#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/pointer_events.h"

namespace Velnari::Characters {

/// Turns an avatar about its own up axis while a finger drags across the
/// element it sits on: rotateSpeed degrees a pixel to the right turns it
/// clockwise seen from above, the whole turn of one drag held within
/// ±MAX_ANGLE (a step that would pass it is ignored). On release it springs
/// back over ROTATE_BACK_TIME and ends at local angles (0, 0, 0). With no
/// target, a drag does nothing.
class DragRotater : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  float MAX_ANGLE = 175;
  float ROTATE_BACK_TIME = 0.3f;
  float rotateSpeed = 1;
  bool isRotatingBack = false;
  float rotateAngle = 0, rotateBackSpeed = 0, rotateBackCounter = 0;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 protected:
  void Update() override;
  /// What it turns, or nullptr.
  virtual engine::Object* Target() const = 0;
};

/// The editor's rotater: turns `rootCharacter`, or the user's avatar while
/// that is unset (the editor makes its avatar when the scene starts).
class CharacterRotater : public DragRotater {
 public:
  engine::Ref<engine::Object> rootCharacter;
  static void Describe(engine::Describer<CharacterRotater>& d) {
    d.Field("rootCharacter", &CharacterRotater::rootCharacter).Field("rotateSpeed", &CharacterRotater::rotateSpeed);
  }

 protected:
  engine::Object* Target() const override;
};

/// The profile viewer's rotater: turns the first child of `user` (the avatar
/// the viewer shows under its anchor).
class ProfileRotater : public DragRotater {
 public:
  engine::Ref<engine::Object> user;
  static void Describe(engine::Describer<ProfileRotater>& d) {
    d.Field("user", &ProfileRotater::user).Field("rotateSpeed", &ProfileRotater::rotateSpeed);
  }

 protected:
  engine::Object* Target() const override;
};

/// Turns `characterRoot` about the world's up axis while finger 0, having
/// come down on a collider that a ray from `myCamera` meets, moves: its
/// pointer axis × −360 × `speed` degrees a frame. Lifting the finger ends it.
class CharacterRotationContr : public engine::Component {
 public:
  static constexpr float kDegreesPerAxis = -360;

  engine::Ref<engine::Object> characterRoot;
  engine::Ref<engine::Camera> myCamera;
  bool isEnableRot = false;
  float speed = 0.008f;

  static void Describe(engine::Describer<CharacterRotationContr>& d) {
    d.Field("characterRoot", &CharacterRotationContr::characterRoot).Field("myCamera", &CharacterRotationContr::myCamera);
  }

 protected:
  void Start() override {
    isEnableRot = false;
    speed = 0.008f;
  }
  void Update() override;
};

}  // namespace Velnari::Characters
