// The touch rotater of the host-driven editor's avatar root: a finger that
// comes down on the avatar's collider turns the root as it moves.

#include <cmath>

#include <gtest/gtest.h>

#include "avatar/editor/rotaters.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "support/render_fixture.h"

namespace velnari_test {
namespace {

using engine::TouchPhase;

class CharacterRotationContrTest : public RenderTest {
 protected:
  CharacterRotationContrTest() {
    engine::Camera& camera = AddCamera("Camera", {0, 0.5, -3});
    camera.main = true;
    root_ = &engine::Object::Create("CharacterRoot");
    auto& box = root_->AddComponent<engine::BoxCollider>();
    box.center = {0, 0.5, 0};
    box.size = {0.6, 1, 0.4};
    auto& rotater = root_->AddComponent<Velnari::Characters::CharacterRotationContr>();
    rotater.characterRoot = root_;
    rotater.myCamera = &camera;
    Frames(1);
  }
  void Touch(TouchPhase phase, float x, float y) {
    engine().input().QueueTouch({0, phase, {x, y}, {0, 0}});
    Frames(1);
  }
  /// The root's turn about the world's up axis, in degrees.
  double Yaw() const { return root_->transform().eulerAngles().y; }

  engine::Object* root_ = nullptr;
};

TEST_F(CharacterRotationContrTest, AFingerThatPressedTheAvatarTurnsItAsItMoves) {
  const float middle = kScreen / 2.0f;
  Touch(TouchPhase::kBegan, middle, middle);
  Touch(TouchPhase::kMoved, middle + 10, middle);
  // 10 px is a pointer axis of 1: 1 × -360 × 0.008 degrees.
  EXPECT_NEAR(std::remainder(Yaw(), 360.0), -2.88, 1e-3);
  Touch(TouchPhase::kMoved, middle, middle);
  EXPECT_NEAR(std::remainder(Yaw(), 360.0), 0, 1e-3) << "moving back turns back";
  Touch(TouchPhase::kEnded, middle, middle);
  Frames(1);

  // Pressed beside the avatar: no ray meets its collider, no turn.
  Touch(TouchPhase::kBegan, 2, 2);
  Touch(TouchPhase::kMoved, 40, 2);
  EXPECT_NEAR(std::remainder(Yaw(), 360.0), 0, 1e-3);
}

}  // namespace
}  // namespace velnari_test
