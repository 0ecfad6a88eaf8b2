// The frame's pieces that need no scene: the touch rotater of the
// host-driven editor's avatar root (a finger that comes down on the
// avatar's collider turns the root as it moves) and the top bar's
// statistics text.

#include <cmath>

#include <gtest/gtest.h>

#include "avatar/editor/rotaters.h"
#include "avatar/editor/top_bar.h"
#include "foundation/resources/character_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "support/render_fixture.h"

namespace velnari_test {
namespace {

using engine::TouchPhase;

class FramePieces : public RenderTest {
 protected:
  FramePieces() {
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

TEST_F(FramePieces, ATouchRotaterTurnsTheRootWhileAFingerThatPressedTheAvatarMoves) {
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

TEST_F(FramePieces, StatisticsNameTheFacialFeaturesByKindWithoutTheirTimeStamps) {
  using Velnari::Resources::AssetType;
  Velnari::Resources::CharacterProfile& profile = Velnari::Resources::CharacterProfile::instance();
  profile.sex = Velnari::Resources::Sex::male;
  profile.selectedFeatures = {
      {AssetType::top, "assets/male/top/t_001_20200101120000", {}},           // clothes stay out
      {AssetType::haircut, "assets/male/haircut/h_002_20200101120000", {}},
      {AssetType::mouth, "", {}},                                             // no asset ID
      {AssetType::beard, "assets/male/beard/beard_003", {}}};
  auto& bar = engine::Object::Create("Top bar").AddComponent<Velnari::Characters::TopBar>();
  EXPECT_EQ(bar.GetCharacterStatisticsJSON(),
            R"({"sex":"male","features":[{"key":"haircut","value":"h_002"},{"key":"beard","value":"beard_003"}]})");
}

}  // namespace
}  // namespace velnari_test
