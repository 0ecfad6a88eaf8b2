// The kit's avatars in motion: the capture scenario's wave and the idles on
// the real templates, stepped by frames of the length a host plays
// (velnari_frame's), and the spring chains that follow them. Bone positions
// are read in the engine, which the C interface does not show.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "app/register_components.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/character_manager.h"
#include "avatar/model/character_data.h"
#include "avatar/model/character.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "engine/animation/animation.h"
#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer_components.h"
#include "foundation/resources/scenario.h"
#include "support/golden.h"
#include "support/served_store.h"
#include "support/preview_look.h"
#include "support/render_fixture.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using namespace Velnari::Characters;
using Velnari::Resources::Scenario;

const fs::path kContent = VELNARI_TEST_CONTENT_DIR;
/// How far two runs of one motion may part, as a share of the chain's length.
constexpr double kSamePath = 0.02;
constexpr double kBigScale = 20;
/// The hair's path is compared 30 times a second over the 2 s wave.
constexpr double kSamplesASecond = 30;
constexpr std::size_t kSamples = 60;
// How the wave is drawn: four moments of the clip from the scenario's
// camera, in the avatar preview's light and background.
constexpr int kTile = 256;
constexpr double kShown[] = {0.2, 0.6, 0.9, 1.3};

/// The kit's female NoSplit avatar, the wave scenario, and what a host's
/// frames do to them.
class KitMotionTest : public RenderTest {
 protected:
  KitMotionTest() {
    Velnari::RegisterComponents(engine().registry());
    avatar_bundle_ = engine::OpenBundle(kContent / "packaged/avatars/female_nosplit");
    wave_bundle_ = engine::OpenBundle(kContent / "store/scenarios/wave");
  }

  /// A new avatar at `at`, `scale` times its size, its springs on.
  Character& NewAvatar(const glm::dvec3& at, double scale = 1) {
    engine::Object& root = engine::Instantiate(avatar_bundle_->Load<engine::Template>("female_nosplit")->root());
    root.transform().SetPosition(at);
    root.transform().SetLocalScale(glm::dvec3(scale));
    Character& avatar = *root.GetComponent<Character>();
    avatar.SetSpringBoneEnable(true);
    Frames(2);  // the springs wake a frame later
    return avatar;
  }
  Scenario& Wave() { return *wave_bundle_->Load<engine::Template>("wave")->root().GetComponent<Velnari::Resources::GifScenario>(); }

  /// Where the back hair's tip is: its last bone's joint and one more
  /// segment along that bone, as far below it as the joint is below its parent.
  static glm::dvec3 HairTip(engine::Object& avatar) {
    const engine::Transform& last = avatar.FindInSubtree("Hair_Back_3")->transform();
    return last.TransformPoint(last.localPosition());
  }
  /// The back hair's length at rest on a new avatar of scale 1.
  double ChainLength() {
    Character& a = NewAvatar({5, 0, 0});
    engine::Object& root = a.object();
    const glm::dvec3 top = root.FindInSubtree("Hair_Back_1")->transform().position();
    const double length = glm::distance(top, HairTip(root));
    engine::DestroyImmediate(root);
    return length;
  }

  /// The hair tip, relative to the avatar's feet and divided by its scale,
  /// at every 1/30 s of the wave's clip time, played in host frames of
  /// `frame` seconds. (A clip shows its start in the frame it starts, so
  /// at one engine time clips started by hosts of other frame rates are a
  /// frame apart; their clip times are what the hair must agree on.)
  std::vector<glm::dvec3> TipPathUnderTheWave(double frame, double scale = 1) {
    const glm::dvec3 at(0, 0, 0);
    Character& avatar = NewAvatar(at, scale);
    avatar.animationPlayer->Play(&Wave());
    const engine::Animation& body = *avatar.animationPlayer->mBodyAnimation;
    std::vector<glm::dvec3> path;
    for (int f = 0; f < 200 && path.size() < kSamples; ++f) {
      Frames(1, frame);
      const double sample = body.currentState()->time * kSamplesASecond;
      if (std::abs(sample - std::round(sample)) < 1e-6) path.push_back((HairTip(avatar.object()) - at) / scale);
    }
    engine::DestroyImmediate(avatar.object());
    return path;
  }

  /// Every bone's local rotation and position below the avatar, by name.
  static std::map<std::string, std::pair<glm::dquat, glm::dvec3>> Pose(engine::Object& avatar) {
    std::map<std::string, std::pair<glm::dquat, glm::dvec3>> pose;
    std::function<void(engine::Object&)> walk = [&](engine::Object& o) {
      pose[o.name()] = {o.transform().localRotation(), o.transform().localPosition()};
      for (std::size_t i = 0; i < o.childCount(); ++i) walk(o.child(i));
    };
    walk(*avatar.FindInSubtree("Root"));
    return pose;
  }
  /// The pose at every step of the wave stepped frame by frame on the
  /// 15-steps-a-second grid, in host frames of `frame` seconds.
  std::vector<std::map<std::string, std::pair<glm::dquat, glm::dvec3>>> SteppedWave(double frame) {
    Character& avatar = NewAvatar({0, 0, 0});
    std::vector<std::map<std::string, std::pair<glm::dquat, glm::dvec3>>> steps;
    bool going = true;
    int called = 0;
    avatar.animationPlayer->PlayFrameByFrameAllTo15FPS(&Wave(), [&](bool more) { going = more; ++called; }, 15);
    for (int f = 0; f < 200 && going; ++f) {
      const int before = called;
      Frames(1, frame);
      if (called > before && going) steps.push_back(Pose(avatar.object()));
    }
    engine::DestroyImmediate(avatar.object());
    return steps;
  }

  // The store as the feature folder, for items put on in a test.
  ServedStore store_{VELNARI_TEST_PLUGIN_PATH, kContent / "store", dir() / "user"};
  std::shared_ptr<engine::Bundle> avatar_bundle_, wave_bundle_;
};

/// The body's and the eye model's clip states of an avatar.
struct Clips {
  const engine::Animation::State* body;
  const engine::Animation::State* eyes;
};
Clips ClipsOf(Character& avatar) {
  auto* eyes = avatar.object().GetComponentInChildren<EyeShapeUpdater>();
  return {avatar.animationPlayer->mBodyAnimation->currentState(),
          eyes && eyes->eyeShapeAnimation() ? eyes->eyeShapeAnimation()->currentState() : nullptr};
}

TEST_F(KitMotionTest, TheHairFollowsTheWaveAlikeAt30And60FramesASecond) {
  const double chain = ChainLength();
  ASSERT_GT(chain, 0.1);
  const std::vector<glm::dvec3> at60 = TipPathUnderTheWave(1.0 / 60);
  const std::vector<glm::dvec3> at30 = TipPathUnderTheWave(1.0 / 30);
  ASSERT_EQ(at60.size(), kSamples);
  ASSERT_EQ(at30.size(), kSamples);
  double apart = 0, swing = 0;
  for (std::size_t i = 0; i < at60.size(); ++i) {
    apart = std::max(apart, glm::distance(at60[i], at30[i]));
    swing = std::max(swing, glm::distance(at60[i], at60[0]));
  }
  EXPECT_LE(apart, kSamePath * chain) << "the frame rate moves the hair";
  EXPECT_GT(swing, 0.1 * chain) << "the wave hardly moves the hair, so the check shows nothing";
}

TEST_F(KitMotionTest, AnAvatarTwentyTimesTheSizeSwingsItsHairAlike) {
  const double chain = ChainLength();
  const std::vector<glm::dvec3> small = TipPathUnderTheWave(1.0 / 60);
  const std::vector<glm::dvec3> big = TipPathUnderTheWave(1.0 / 60, kBigScale);
  ASSERT_EQ(big.size(), small.size());
  double apart = 0;
  for (std::size_t i = 0; i < small.size(); ++i) apart = std::max(apart, glm::distance(small[i], big[i]));
  EXPECT_LE(apart, kSamePath * chain);
}

TEST_F(KitMotionTest, TheSteppedWaveShowsTheSamePosesAt30And60FramesASecond) {
  const auto at60 = SteppedWave(1.0 / 60);
  const auto at30 = SteppedWave(1.0 / 30);
  ASSERT_EQ(at60.size(), 30u) << "2 s on the 15-steps-a-second grid";
  ASSERT_EQ(at30.size(), at60.size());
  for (std::size_t step = 0; step < at60.size(); ++step)
    for (const auto& [bone, pose] : at60[step]) {
      const auto& other = at30[step].at(bone);
      EXPECT_NEAR(std::abs(glm::dot(pose.first, other.first)), 1, 1e-9) << bone << " at step " << step;
      EXPECT_NEAR(glm::distance(pose.second, other.second), 0, 1e-9) << bone << " at step " << step;
    }
  // The springs moved with the clip: the back hair is not at rest throughout.
  const auto& first = at60.front().at("Hair_Back_2").first;
  double turned = 0;
  for (const auto& step : at60) turned = std::max(turned, 1 - std::abs(glm::dot(step.at("Hair_Back_2").first, first)));
  EXPECT_GT(turned, 1e-4);
}

// The breathing idle calls back with its clip's name at the end of each
// cycle; its eye clip keeps the body's time throughout, also across an eye
// shape changed halfway, whose new model goes on with the idle's eyes.
TEST_F(KitMotionTest, TheBreathingIdleKeepsItsEyesInStepAndCallsBackAtItsEnd) {
  Character& avatar = NewAvatar({0, 0, 0});
  std::vector<std::string> ended;
  avatar.animationPlayer->PlayDefaultBreathAnim([&ended](const std::string& clip) { ended.push_back(clip); });
  Frames(1);
  ASSERT_TRUE(ClipsOf(avatar).body && ClipsOf(avatar).eyes);
  EXPECT_EQ(ClipsOf(avatar).body->name(), "idle_breath_body");
  EXPECT_EQ(ClipsOf(avatar).eyes->name(), "idle_breath_eyes_0");

  Velnari::Characters::FeatureData almond;
  almond.type = 105;
  almond.name = "g_eyep_b";
  almond.path = "android/female/eyeshape";
  almond.color = "HSB(0.000, 0.000, 1.000)";
  const double length = ClipsOf(avatar).body->length();
  bool changed = false;
  for (int frame = 0; frame * (1.0 / 60) < length + 0.5; ++frame) {
    if (frame == 60) CharacterManager::instance().UpdateCharacterSkin(&avatar, almond, /*bMeMoji=*/false);
    Frames(1);
    const Clips now = ClipsOf(avatar);
    ASSERT_TRUE(now.body && now.eyes) << "frame " << frame;
    EXPECT_EQ(now.eyes->name(), "idle_breath_eyes_0") << "frame " << frame;
    EXPECT_DOUBLE_EQ(now.eyes->time, now.body->time) << "frame " << frame;
    auto* eyes = avatar.object().GetComponentInChildren<EyeShapeUpdater>();
    changed = changed || (eyes->lastObject && eyes->lastObject->name().find("eyep_b") != std::string::npos);
  }
  EXPECT_TRUE(changed) << "the eye shape never changed";
  EXPECT_EQ(ended, std::vector<std::string>{"idle_breath_body"});
}

// The manager stops the body and the eyes, and plays them again.
TEST_F(KitMotionTest, StopAndReplayReachTheBodyAndTheEyes) {
  Character& avatar = NewAvatar({0, 0, 0});
  avatar.animationPlayer->PlayDefaultBreathAnim(nullptr);
  Frames(30);
  auto* eyes = avatar.object().GetComponentInChildren<EyeShapeUpdater>()->eyeShapeAnimation();
  engine::Animation& body = *avatar.animationPlayer->mBodyAnimation;
  ASSERT_TRUE(body.IsPlaying() && eyes->IsPlaying());
  CharacterManager::instance().StopCharacterAnim(&avatar);
  Frames(10);
  EXPECT_FALSE(body.IsPlaying());
  EXPECT_FALSE(eyes->IsPlaying());
  CharacterManager::instance().RePlayCharacterAnim(&avatar);
  Frames(10);
  EXPECT_TRUE(body.IsPlaying());
  EXPECT_TRUE(eyes->IsPlaying());
  EXPECT_DOUBLE_EQ(ClipsOf(avatar).eyes->time, ClipsOf(avatar).body->time);
}

// The wave as a user sees it, from the scenario's own camera: the right
// hand comes up beside the head, waves and comes down again.
TEST_F(KitMotionTest, TheWaveRaisesTheRightHandWavesAndLowersIt) {
  // The avatar stands at the scenario's slot, which a capture moves far
  // from the origin; the camera goes with it.
  Character& avatar = NewAvatar({0, 0, 0});
  preview::AddKeyLight();
  engine::Object& copy = engine::Instantiate(wave_bundle_->Load<engine::Template>("wave")->root());
  engine::Object& stand = *copy.GetComponent<Velnari::Resources::GifScenario>()->animations[0].parent;
  avatar.object().SetParent(&stand, /*keep_world_pose=*/false);
  stand.transform().SetPosition({10000, -10000, 10000});
  engine::Camera* camera = copy.GetComponentInChildren<engine::Camera>();
  ASSERT_TRUE(camera);
  camera->backgroundColor = preview::kBackground;
  auto view = std::make_shared<engine::RenderTexture>("view", kTile, kTile);
  camera->targetTexture = view;

  const engine::Object& hand = *avatar.object().FindInSubtree("RightHand");
  const engine::Object& head = *avatar.object().FindInSubtree("Head");
  const double hand_at_rest = hand.transform().position().y;
  avatar.animationPlayer->Play(&Wave());
  const engine::Animation& body = *avatar.animationPlayer->mBodyAnimation;
  Image strip{kTile * int(std::size(kShown)), kTile, {}};
  strip.rgba.resize(std::size_t(strip.width) * kTile * 4);
  double highest = -1e9;
  for (std::size_t shot = 0; shot < std::size(kShown); ++shot) {
    while (body.currentState()->time < kShown[shot] - 1e-9) {
      Frames(1);
      highest = std::max(highest, hand.transform().position().y);
    }
    const Image tile = Read(*view);
    for (int y = 0; y < kTile; ++y)
      std::copy_n(tile.at(0, y), kTile * 4, &strip.rgba[(std::size_t(y) * strip.width + shot * kTile) * 4]);
  }
  EXPECT_GT(highest, head.transform().position().y) << "the hand comes up beside the head";
  Frames(static_cast<int>(std::lround((2.0 - kShown[std::size(kShown) - 1]) * 60)));
  EXPECT_NEAR(hand.transform().position().y, hand_at_rest, 0.01) << "and goes down at the end";
  EXPECT_TRUE(MatchesGolden("kit_wave", strip));
}

}  // namespace
}  // namespace velnari_test
