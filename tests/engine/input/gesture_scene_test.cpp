// Gesture notices in a scene: components subscribe and unsubscribe, and each
// notice names the object under it through the main camera.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using engine::Gesture;
using engine::GestureKind;
using engine::TouchPhase;
using testing::ElementsAre;

constexpr double kFrame = 1.0 / 60.0;

/// Writes down every gesture while it is subscribed: from Start to its
/// destruction, or until told to stop.
class GestureProbe : public engine::Component {
 public:
  std::vector<Gesture> heard;

  void Start() override {
    for (std::size_t k = 0; k < engine::kGestureKinds; ++k)
      subscriptions_.push_back(engine::Engine::Current().input().gestures().Subscribe(
          static_cast<GestureKind>(k), *this, [this](const Gesture& g) { heard.push_back(g); }));
  }
  void OnDestroy() override { StopListening(); }
  void StopListening() {
    for (const auto& s : subscriptions_) engine::Engine::Current().input().gestures().Unsubscribe(s);
    subscriptions_.clear();
  }
  std::vector<GestureKind> Kinds() const {
    std::vector<GestureKind> kinds;
    for (const Gesture& g : heard) kinds.push_back(g.kind);
    return kinds;
  }
  static void Describe(engine::Describer<GestureProbe>&) {}

 private:
  std::vector<engine::GestureEvents::Subscription> subscriptions_;
};

/// A 64 px screen; the main camera at z = -10 sees a 2-unit box in the
/// middle, which covers the screen's centre and leaves its corners free.
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "main": true}]},
  {"name": "Avatar", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
  {"name": "Listener", "components": [{"type": "GestureProbe"}]}
]})";
constexpr glm::vec2 kOnTheBox{32, 32};
constexpr glm::vec2 kBesideIt{4, 60};

class GestureScene : public EngineTest {
 protected:
  GestureScene() {
    engine().registry().Register<GestureProbe>("GestureProbe");
    WriteScene("Touches", kScene);
    engine().scenes().LoadScene("Touches");
    Frames(2);  // loaded, then started
    probe_ = engine().FindObject("Listener")->GetComponent<GestureProbe>();
  }
  /// One frame with these reports, as velnari_touch queues them.
  void Touches(std::vector<engine::Touch> reports) {
    for (const auto& r : reports) engine().input().QueueTouch(r);
    Frames(1, kFrame);
  }
  void Two(TouchPhase phase, float distance, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const glm::vec2 half = 0.5f * distance * glm::vec2(std::cos(radians), std::sin(radians));
    Touches({{0, phase, kOnTheBox - half}, {1, phase, kOnTheBox + half}});
  }
  std::string Picked(const Gesture& g) { return g.pickedObject ? g.pickedObject->name() : ""; }

  GestureProbe* probe_ = nullptr;
};

TEST_F(GestureScene, TwistOf30AndSpreadFrom100To300) {
  constexpr int kSteps = 20;
  Two(TouchPhase::kBegan, 100, 0);
  for (int i = 1; i <= kSteps; ++i) Two(TouchPhase::kMoved, 100 + 200.0f * i / kSteps, 30.0f * i / kSteps);
  Two(TouchPhase::kEnded, 300, 30);

  float twist = 0, spread = 0;
  int outs = 0;
  for (const Gesture& g : probe_->heard) {
    EXPECT_EQ(g.touchCount, 2);
    EXPECT_EQ(Picked(g), "Avatar") << "the fingers' midpoint is on the box";
    if (g.kind == GestureKind::kTwist) twist += g.twistAngle;
    if (g.kind == GestureKind::kPinch) spread += g.deltaPinch;
    if (g.kind == GestureKind::kPinchOut) ++outs;
    EXPECT_NE(g.kind, GestureKind::kPinchIn);
    EXPECT_NE(g.kind, GestureKind::kTap);
  }
  EXPECT_NEAR(twist, 30, 1e-3);
  EXPECT_NEAR(spread, 200, 1e-3);
  EXPECT_GT(outs, kSteps / 2);
}

TEST_F(GestureScene, TapAndDragInOrderWithTheObjectUnderTheFinger) {
  Touches({{0, TouchPhase::kBegan, kOnTheBox}});
  Touches({{0, TouchPhase::kEnded, kOnTheBox}});
  ASSERT_THAT(probe_->Kinds(), ElementsAre(GestureKind::kTap));
  EXPECT_EQ(Picked(probe_->heard[0]), "Avatar");

  probe_->heard.clear();
  Touches({{0, TouchPhase::kBegan, kBesideIt}});
  Touches({{0, TouchPhase::kMoved, kBesideIt + glm::vec2(20, 0)}});
  Touches({{0, TouchPhase::kMoved, kOnTheBox}});
  Touches({{0, TouchPhase::kEnded, kOnTheBox}});
  ASSERT_THAT(probe_->Kinds(), ElementsAre(GestureKind::kDragStart, GestureKind::kDrag, GestureKind::kDragEnd));
  EXPECT_EQ(Picked(probe_->heard[0]), "") << "the drag started beside the box";
  EXPECT_EQ(Picked(probe_->heard[2]), "Avatar");

  // Once the box is destroyed, a tap there is on nothing.
  engine::DestroyImmediate(*engine().FindObject("Avatar"));
  probe_->heard.clear();
  Touches({{0, TouchPhase::kBegan, kOnTheBox}});
  Touches({{0, TouchPhase::kEnded, kOnTheBox}});
  ASSERT_EQ(probe_->heard.size(), 1u);
  EXPECT_EQ(Picked(probe_->heard[0]), "");
}

TEST_F(GestureScene, ListenersThatUnsubscribeOrGoHearNoMore) {
  probe_->StopListening();
  Touches({{0, TouchPhase::kBegan, kOnTheBox}});
  Touches({{0, TouchPhase::kEnded, kOnTheBox}});
  EXPECT_TRUE(probe_->heard.empty());

  // One destroyed without unsubscribing is dropped too, and a listener that
  // throws ends only its own call.
  engine::Object& other = engine::Object::Create("Other");
  auto& gone = other.AddComponent<GestureProbe>();
  auto& thrower = engine::Object::Create("Thrower").AddComponent<GestureProbe>();
  engine().input().gestures().Subscribe(GestureKind::kTap, thrower, [](const Gesture&) { throw std::runtime_error("boom"); });
  auto& last = engine::Object::Create("Last").AddComponent<GestureProbe>();
  Frames(1);  // they start
  engine().input().gestures().Subscribe(GestureKind::kTap, gone, [](const Gesture&) { FAIL() << "a gone listener"; });
  engine::DestroyImmediate(other);
  Touches({{0, TouchPhase::kBegan, kOnTheBox}});
  Touches({{0, TouchPhase::kEnded, kOnTheBox}});
  EXPECT_EQ(last.heard.size(), 1u);
  EXPECT_EQ(thrower.heard.size(), 1u);
}

}  // namespace
}  // namespace velnari_test
