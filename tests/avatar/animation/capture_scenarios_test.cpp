// The store's capture scenarios as a capture films them: the default
// avatars, assembled from their descriptions, stand at each scenario's slot
// far from the origin and play it step by step, and every step is drawn
// from the scenario's own record camera into its recorder's target.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "app/register_components.h"
#include "ar_capture/capture/camera_recorder.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/model/character.h"
#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "foundation/resources/scenario.h"
#include "support/golden.h"
#include "support/preview_look.h"
#include "support/render_fixture.h"
#include "support/served_store.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using namespace Velnari::Characters;
using Velnari::CameraRecorder;
using Velnari::Resources::GifScenario;

const fs::path kContent = VELNARI_TEST_CONTENT_DIR;
constexpr int kSize = 192;  // the recorded square, pixels a side
// Where a capture moves the slot's parent, and its scenario object.
const glm::dvec3 kFarStand{10000, -10000, 10000};
const glm::dvec3 kScenarioAt{0, 0, -100};
// What "whole and centred" allows: a free border of pixels around the
// avatar, its middle this share of the width from the picture's, and its
// height at least this share of the picture's.
constexpr int kFreeBorder = 3;
constexpr double kOffCentre = 0.08;
constexpr double kTallest = 0.55;
// The stage of the two-avatar capture stands its avatars this far either
// side of its origin (the kit's stage does the same).
constexpr double kStageHalfApart = 0.35;
// How far the back hair's tip leaves its first place in the head's frame,
// in units (the avatar is about 1 tall): rigid hair stays within a
// millimetre, the kit's springs move it some 3 cm through the dance.
constexpr double kHairSwings = 0.02;
constexpr int kMostFrames = 600;
constexpr int kStripTiles = 6;
const std::uint8_t kClear[4] = {255, 255, 255, 0};  // the recorder's background

struct Step {
  Image picture;
  glm::dvec3 hairFromHead;  // the back hair's tip in the head's frame
};

class CaptureScenarios : public RenderTest {
 protected:
  CaptureScenarios() {
    Velnari::RegisterComponents(engine().registry());
    preview::AddKeyLight();
    for (const char* sex : {"female", "male"})
      bundles_.push_back(engine::OpenBundle(kContent / "packaged/avatars" / fmt::format("{}_nosplit", sex)));
    CharacterManager::instance().newFemaleTemplate = bundles_[0]->Load<engine::Template>("female_nosplit");
    CharacterManager::instance().newMaleTemplate = bundles_[1]->Load<engine::Template>("male_nosplit");
  }

  /// The store's default avatar of `sex`, assembled, shown, its springs on.
  Character& Assemble(const std::string& sex) {
    Character* made = nullptr;
    CharacterManager::instance().AssembleCharacter((kContent / "store/avatars" / fmt::format("{}.json", sex)).string(),
                                                   CharacterType::NoSplit,
                                                   [&made](engine::Ref<Character> c) { made = c.get(); });
    for (int i = 0; i < kMostFrames && !made; ++i) Frames(1);
    if (!made) throw std::runtime_error(fmt::format("the {} avatar never came", sex));
    made->object().SetActive(true);
    made->SetSpringBoneEnable(true);
    return *made;
  }

  /// A copy of the template `name` of the bundle `file`, at the scenario's place.
  GifScenario& Scenario(const std::string& file, const std::string& name) {
    bundles_.push_back(engine::OpenBundle(kContent / "store/scenarios" / file));
    auto found = bundles_.back()->Load<engine::Template>(name);
    if (!found) throw std::runtime_error(fmt::format("{} has no template {}", file, name));
    engine::Object& copy = engine::Instantiate(found->root());
    copy.transform().SetPosition(kScenarioAt);
    GifScenario* scenario = copy.GetComponent<GifScenario>();
    if (!scenario) throw std::runtime_error(fmt::format("{} is no GifScenario", name));
    return *scenario;
  }

  static void StandAt(engine::Object& who, engine::Object& where) {
    who.SetParent(&where, /*keep_world_pose=*/false);
    who.transform().SetLocalPosition({0, 0, 0});
  }

  /// Every step of `avatar` playing `scenario` (and `partner` its own, in
  /// step), as the record camera drew it.
  std::vector<Step> Film(GifScenario& scenario, Character& avatar, Character* partner = nullptr,
                         GifScenario* partnerScenario = nullptr) {
    CameraRecorder* recorder = scenario.recordCamera ? scenario.recordCamera->object().GetComponent<CameraRecorder>() : nullptr;
    if (!recorder) throw std::runtime_error("the record camera has no recorder");
    recorder->Init(kSize, kSize);
    bool going = true;
    int stepped = 0;
    avatar.animationPlayer->PlayFrameByFrameAllTo15FPS(&scenario, [&](bool more) { going = more; ++stepped; }, 15);
    if (partner) partner->animationPlayer->PlayFrameByFrameAllTo15FPS(partnerScenario, nullptr, 15);
    const engine::Object& head = *avatar.object().FindInSubtree("Head");
    const engine::Object& hair = *avatar.object().FindInSubtree("Hair_Back_3");
    std::vector<Step> steps;
    for (int f = 0; f < kMostFrames && going; ++f) {
      const int before = stepped;
      Frames(1);
      if (stepped == before) continue;
      const glm::dvec3 tip = hair.transform().TransformPoint(hair.transform().localPosition());
      steps.push_back({Read(*recorder->renderTexture), head.transform().InverseTransformPoint(tip)});
    }
    return steps;
  }

  /// Checks that each step shows the avatar(s) whole; returns a strip of
  /// a few of them to look at.
  static Image CheckWhole(const std::vector<Step>& steps, const std::string& name) {
    Image strip{kSize * kStripTiles, kSize, {}};
    strip.rgba.resize(std::size_t(strip.width) * kSize * 4);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Image& p = steps[i].picture;
      const Box box = Covered(p, kClear);
      EXPECT_FALSE(box.empty()) << name << ": nothing drawn at step " << i;
      if (box.empty()) continue;
      EXPECT_TRUE(box.x0 >= kFreeBorder && box.y0 >= kFreeBorder && box.x1 < kSize - kFreeBorder &&
                  box.y1 < kSize - kFreeBorder)
          << name << ": cut at step " << i << " (" << box.x0 << ", " << box.y0 << ")-(" << box.x1 << ", " << box.y1 << ")";
      EXPECT_NEAR(box.cx() / kSize, 0.5, kOffCentre) << name << ": off centre at step " << i;
      EXPECT_GE(double(box.y1 - box.y0) / kSize, kTallest) << name << ": too small at step " << i;
    }
    for (int t = 0; t < kStripTiles; ++t) {
      const Image& tile = steps[steps.size() * std::size_t(t) / kStripTiles].picture;
      for (int y = 0; y < kSize; ++y)
        std::copy_n(tile.at(0, y), kSize * 4, &strip.rgba[(std::size_t(y) * strip.width + std::size_t(t) * kSize) * 4]);
    }
    return strip;
  }

  ServedStore store_{VELNARI_TEST_PLUGIN_PATH, kContent / "store", dir() / "user"};
  std::vector<std::shared_ptr<engine::Bundle>> bundles_;
};

// One avatar: the wave and the dance, for both default avatars. The dance
// swings the spring hair.
TEST_F(CaptureScenarios, OneAvatarIsFilmedWholeFromInFrontFarFromTheOrigin) {
  const struct {
    const char* name;
    std::size_t steps;  // on the 15-steps-a-second grid, the end included
    bool swingsHair;
  } cases[] = {{"wave", 31, false}, {"dance", 37, true}};
  for (const auto& c : cases)
    for (const std::string sex : {"female", "male"}) {
      const std::string what = fmt::format("{} {}", c.name, sex);
      SCOPED_TRACE(what);
      Character& avatar = Assemble(sex);
      GifScenario& scenario = Scenario(c.name, c.name);
      ASSERT_TRUE(scenario.animations.size() == 1 && scenario.animations[0].parent);
      engine::Object& stand = *scenario.animations[0].parent;
      StandAt(avatar.object(), stand);
      stand.transform().SetPosition(kFarStand);
      const std::vector<Step> steps = Film(scenario, avatar);
      ASSERT_EQ(steps.size(), c.steps);
      const Image strip = CheckWhole(steps, what);
      std::cout << "  looked at: " << WriteForReview(fmt::format("capture_{}_{}", c.name, sex), strip) << "\n";
      double swing = 0;
      for (const Step& s : steps) swing = std::max(swing, glm::distance(s.hairFromHead, steps[0].hairFromHead));
      if (c.swingsHair) {
        EXPECT_GT(swing, kHairSwings) << "the hair hangs still through the dance";
      }
      engine::DestroyImmediate(scenario.object());
    }
}

// Two avatars: the left template's camera films the stage under its slot's
// parent, the left avatar in the picture's left half and the right one in
// the right half, both whole, the right playing its own template's clips.
TEST_F(CaptureScenarios, TheHighFiveFramesBothAvatarsLeftAndRight) {
  const struct {
    const char *left, *right;
  } cases[] = {{"female", "male"}, {"male", "female"}};
  for (const auto& c : cases) {
    const std::string what = fmt::format("highfive {} {}", c.left, c.right);
    SCOPED_TRACE(what);
    Character& user = Assemble(c.left);
    Character& friendAvatar = Assemble(c.right);
    friendAvatar.index = 0;
    GifScenario& mine = Scenario(fmt::format("highfive/l_{}_highfive", c.left), fmt::format("l_{}_highfive", c.left));
    GifScenario& theirs =
        Scenario(fmt::format("highfive/r_{}_highfive", c.right), fmt::format("r_{}_highfive", c.right));
    theirs.object().SetActive(false);
    ASSERT_TRUE(mine.recordCamera && !mine.animations.empty() && mine.animations[0].parent);
    ASSERT_FALSE(theirs.animations.empty());

    engine::Object& stage = engine::Object::Create("Stage");
    engine::Object& left = stage.AddChild(engine::Object::CreateDetached("L_Character"));
    engine::Object& right = stage.AddChild(engine::Object::CreateDetached("R_Character"));
    // The engine's x runs the other way from the picture's left to right.
    left.transform().SetLocalPosition({kStageHalfApart, 0, 0});
    right.transform().SetLocalPosition({-kStageHalfApart, 0, 0});
    StandAt(user.object(), left);
    StandAt(friendAvatar.object(), right);
    StandAt(stage, *mine.animations[0].parent);

    const std::vector<Step> steps = Film(mine, user, &friendAvatar, &theirs);
    ASSERT_EQ(steps.size(), 31u);
    const Image strip = CheckWhole(steps, what);
    std::cout << "  looked at: " << WriteForReview(fmt::format("capture_highfive_{}_{}", c.left, c.right), strip) << "\n";
    // Each avatar's head is in its half of the picture.
    const engine::Camera& camera = *mine.recordCamera;
    for (const auto& [avatar, onLeft] : {std::pair<Character*, bool>{&user, true}, {&friendAvatar, false}}) {
      const glm::dvec3 head = avatar->object().FindInSubtree("Head")->transform().position();
      const glm::dvec3 seen = camera.object().transform().InverseTransformPoint(head);
      EXPECT_EQ(seen.x < 0, onLeft) << (onLeft ? "the left avatar is not on the left" : "the right avatar is not on the right");
    }
    engine::DestroyImmediate(stage);
    engine::DestroyImmediate(mine.object());
    engine::DestroyImmediate(theirs.object());
  }
}

}  // namespace
}  // namespace velnari_test
