// Gestures made of the fingers that Input keeps: taps and drags of one
// finger, twists and pinches of two.

#include "engine/input/gestures.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/input/input.h"

namespace velnari_test {
namespace {

using engine::Gesture;
using engine::GestureKind;
using engine::GestureThresholds;
using engine::TouchPhase;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Feeds hand-made touch reports to an Input one frame at a time and checks which gesture notices
// come out, in what order and with what values. GestureLog holds the Input, a running clock and a
// subscription for each gesture kind, so a test plays its frames first and reads `notices`
// afterwards. One-finger cases spell out their frames and the exact list of kinds, while
// two-finger cases move in even steps and compare the sums of the notices. Limits come from
// GestureThresholds where a case sits right beside one, so those cases follow the thresholds if
// they change.
constexpr double kFrame = 1.0 / 60.0;
constexpr glm::vec2 kCentre{500, 800};

std::string Name(GestureKind kind) {
  // Indexed by the enum's numeric value, so the order here must match the order of GestureKind. A
  // new kind needs its name at the same place, or the lookup names the wrong kind or reads past
  // the array.
  constexpr const char* kNames[] = {"tap", "drag start", "drag", "drag end", "twist", "pinch", "pinch in", "pinch out"};
  return kNames[static_cast<int>(kind)];
}

/// An Input whose gesture notices are all written down.
class GestureLog {
 public:
  GestureLog() {
    // The callbacks capture `this`, so a log has to stay where it was built; a copy's notices
    // would still go to the first one.
    for (std::size_t k = 0; k < engine::kGestureKinds; ++k)
      subscriptions_.push_back(input_.gestures().Subscribe(static_cast<GestureKind>(k), owner_,
                                                           [this](const Gesture& g) { notices.push_back(g); }));
  }
  /// One frame `seconds` after the last, with these reports.
  void Frame(std::vector<engine::Touch> reports, double seconds = kFrame) {
    for (const auto& r : reports) input_.QueueTouch(r);
    // `seconds` is a gap but Step takes the running time, so the gaps are added up here. A frame
    // without reports still steps, which is how a finger at rest is played.
    time_ += seconds;
    input_.Step(time_);
  }
  /// Two fingers around `centre`, `distance` apart on a line at `degrees`.
  void Two(TouchPhase phase, float distance, float degrees, glm::vec2 centre = kCentre) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    // Finger 1 lies in the direction of `degrees` and finger 0 opposite, so the midpoint stays at
    // `centre` whatever the distance. With 100 and 0 degrees, half is (50, 0) and the fingers are
    // at x 450 and 550.
    const glm::vec2 half = 0.5f * distance * glm::vec2(std::cos(radians), std::sin(radians));
    Frame({{0, phase, centre - half}, {1, phase, centre + half}});
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const Gesture& g : notices) kinds.push_back(Name(g.kind));
    return kinds;
  }
  // Adds one field over the notices of one kind. The kind has to be filtered because pinch and
  // pinch in or out both carry deltaPinch, and adding them together would count a change twice.
  float Sum(GestureKind kind, float Gesture::*field) const {
    float sum = 0;
    for (const Gesture& g : notices)
      if (g.kind == kind) sum += g.*field;
    return sum;
  }
  void Unsubscribe() {
    for (const auto& s : subscriptions_) input_.gestures().Unsubscribe(s);
  }

  // Declared before `input_`, so it is destroyed after it and outlives the callbacks that write to
  // it.
  std::vector<Gesture> notices;

 private:
  engine::Tracked owner_;
  engine::Input input_;
  std::vector<engine::GestureEvents::Subscription> subscriptions_;
  double time_ = 0;
};

// One-finger cases move along x alone, so y has a default and distances can be read straight off
// the x values.
engine::Touch At(int finger, TouchPhase phase, float x, float y = 300) { return {finger, phase, {x, y}}; }

struct OneFingerCase {
  std::string name;
  std::vector<std::pair<double, std::vector<engine::Touch>>> frames;  // seconds since the last, reports
  // The exact notices in order, repeats included; an empty list means that no notice may come at
  // all.
  std::vector<std::string> kinds;
};

class OneFinger : public testing::TestWithParam<OneFingerCase> {};

TEST_P(OneFinger, MakesTheseGestures) {
  GestureLog log;
  for (const auto& [seconds, reports] : GetParam().frames) log.Frame(reports, seconds);
  EXPECT_THAT(log.Kinds(), ElementsAreArray(GetParam().kinds));
}

constexpr auto kBegan = TouchPhase::kBegan;
constexpr auto kMoved = TouchPhase::kMoved;
constexpr auto kEnded = TouchPhase::kEnded;
// The distance cases are built on this limit: kSlop - 1 is still a tap, or not yet a drag.
constexpr float kSlop = GestureThresholds::kTapMaxDistance;

// In "Drag" the first move stays within the slop and gives nothing, 140 starts the drag, the frame
// without reports adds no notice, and 170 gives the one "drag". "QuickFlick" has no move report:
// the end itself is 60 px away, so start and end both come from that frame, without a "drag"
// between them. In "SecondFinger" finger 0 still moves to 200 after finger 1 has lifted, yet no
// new drag starts until all fingers are up.
INSTANTIATE_TEST_SUITE_P(
    Gestures, OneFinger,
    testing::Values(
        OneFingerCase{"Tap", {{kFrame, {At(0, kBegan, 100)}}, {0.1, {At(0, kEnded, 100 + kSlop - 1)}}}, {"tap"}},
        OneFingerCase{"TapInOneFrame", {{kFrame, {At(0, kBegan, 100), At(0, kEnded, 100)}}}, {"tap"}},
        OneFingerCase{"HeldTooLongForATap",
                      {{kFrame, {At(0, kBegan, 100)}}, {GestureThresholds::kTapMaxSeconds + 0.05, {At(0, kEnded, 100)}}},
                      {}},
        OneFingerCase{"CancelledIsNoTap", {{kFrame, {At(0, kBegan, 100)}}, {kFrame, {At(0, TouchPhase::kCancelled, 100)}}},
                      {}},
        OneFingerCase{"Drag",
                      {{kFrame, {At(0, kBegan, 100)}},
                       {kFrame, {At(0, kMoved, 100 + kSlop - 1)}},
                       {kFrame, {At(0, kMoved, 140)}},
                       {kFrame, {}},
                       {kFrame, {At(0, kMoved, 170)}},
                       {kFrame, {At(0, kEnded, 170)}}},
                      {"drag start", "drag", "drag end"}},
        OneFingerCase{"QuickFlickIsADragNotATap", {{kFrame, {At(0, kBegan, 100)}}, {kFrame, {At(0, kEnded, 160)}}},
                      {"drag start", "drag end"}},
        OneFingerCase{"SecondFingerEndsTheDragForGood",
                      {{kFrame, {At(0, kBegan, 100)}},
                       {kFrame, {At(0, kMoved, 140)}},
                       {kFrame, {At(1, kBegan, 600)}},
                       {kFrame, {At(1, kEnded, 600)}},
                       {kFrame, {At(0, kMoved, 200)}},
                       {kFrame, {At(0, kEnded, 200)}}},
                      {"drag start", "drag end"}},
        OneFingerCase{"TwoFingerTouchIsNoTap",
                      {{kFrame, {At(0, kBegan, 100), At(1, kBegan, 600)}}, {kFrame, {At(0, kEnded, 100), At(1, kEnded, 600)}}},
                      {}},
        OneFingerCase{"TapAgainAfterAllLifted",
                      {{kFrame, {At(0, kBegan, 100), At(1, kBegan, 600)}},
                       {kFrame, {At(0, kEnded, 100), At(1, kEnded, 600)}},
                       {kFrame, {At(1, kBegan, 300)}},
                       {kFrame, {At(1, kEnded, 300)}}},
                      {"tap"}}),
    [](const testing::TestParamInfo<OneFingerCase>& info) { return info.param.name; });

TEST(Gestures, DragNoticesCarryPositionAndMovementSinceTheLast) {
  GestureLog log;
  // Finger 3 is the only one down, so a notice that gave the finger's place in the list instead of
  // its number would fail.
  log.Frame({At(3, kBegan, 100, 50)});
  log.Frame({At(3, kMoved, 130, 60)});
  log.Frame({At(3, kMoved, 150, 70)});
  log.Frame({At(3, kEnded, 150, 70)});
  ASSERT_EQ(log.notices.size(), 3u);
  const Gesture& start = log.notices[0];
  EXPECT_EQ(start.finger, 3);
  EXPECT_EQ(start.position, glm::vec2(130, 60));
  // The start notice includes the movement made before the drag was recognised: 130 - 100 and 60 -
  // 50. The x deltas 30, 20 and 0 therefore add up to the whole way from 100 to 150.
  EXPECT_EQ(start.deltaPosition, glm::vec2(30, 10)) << "since the finger came down";
  EXPECT_EQ(start.touchCount, 1);
  EXPECT_EQ(log.notices[1].deltaPosition, glm::vec2(20, 10));
  EXPECT_EQ(log.notices[2].position, glm::vec2(150, 70));
  EXPECT_EQ(log.notices[2].deltaPosition, glm::vec2(0, 0));
  EXPECT_TRUE(log.notices[0].pickedObject.empty()) << "no scene, nothing under the finger";
}

struct TwoFingerCase {
  std::string name;
  float fromDistance, toDistance, fromDegrees, toDegrees;
  // Must be listed alphabetically, because the test sorts what it saw before comparing.
  std::vector<std::string> kinds;  // the kinds seen, each once
  float twist, pinch;              // their sums
};

class TwoFingers : public testing::TestWithParam<TwoFingerCase> {};

TEST_P(TwoFingers, AddUpToTheWholeTurnAndSpread) {
  const TwoFingerCase& c = GetParam();
  constexpr int kSteps = 15;
  GestureLog log;
  log.Two(kBegan, c.fromDistance, c.fromDegrees);
  for (int i = 1; i <= kSteps; ++i) {
    // The cast keeps this from being integer division, which would give 0 until the last step. At
    // i = 15 the fraction is exactly 1, so the end report adds no movement.
    const float f = float(i) / kSteps;
    log.Two(kMoved, c.fromDistance + f * (c.toDistance - c.fromDistance),
            c.fromDegrees + f * (c.toDegrees - c.fromDegrees));
  }
  log.Two(kEnded, c.toDistance, c.toDegrees);
  std::vector<std::string> kinds = log.Kinds();
  // unique drops only neighbouring repeats, so the sort has to come first.
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  EXPECT_THAT(kinds, ElementsAreArray(c.kinds));
  // The sum must be the whole turn, including the part made before the twist passed its start
  // threshold; losing that part would leave it short of 30.
  EXPECT_NEAR(log.Sum(GestureKind::kTwist, &Gesture::twistAngle), c.twist, 1e-3);
  EXPECT_NEAR(log.Sum(GestureKind::kPinch, &Gesture::deltaPinch), c.pinch, 1e-3);
  for (const Gesture& g : log.notices) {
    EXPECT_EQ(g.touchCount, 2);
    EXPECT_NEAR(g.position.x, kCentre.x, 1e-3) << "at the fingers' midpoint";
  }
}

// "TwistAcrossTheHalfTurn" goes from 170 to 200 degrees in steps of 2, past 180, where an angle
// from atan2 jumps to -180; the sum must still be 30 and not be off by a full turn. "Squeeze" goes
// from 300 to 120, so its pinch is -180. "BelowBothStarts" stays one pixel and one degree short of
// the thresholds, so neither gesture may start.
INSTANTIATE_TEST_SUITE_P(
    Gestures, TwoFingers,
    testing::Values(TwoFingerCase{"Twist30", 200, 200, 10, 40, {"twist"}, 30, 0},
                    TwoFingerCase{"TwistAcrossTheHalfTurn", 200, 200, 170, 200, {"twist"}, 30, 0},
                    TwoFingerCase{"TwistClockwise", 200, 200, 0, -45, {"twist"}, -45, 0},
                    TwoFingerCase{"Spread100To300", 100, 300, 0, 0, {"pinch", "pinch out"}, 0, 200},
                    TwoFingerCase{"Squeeze", 300, 120, 90, 90, {"pinch", "pinch in"}, 0, -180},
                    TwoFingerCase{"TwistAndSpread", 100, 300, 0, 30, {"pinch", "pinch out", "twist"}, 30, 200},
                    TwoFingerCase{"BelowBothStarts", 200, 200 + GestureThresholds::kPinchStartDistance - 1, 0,
                                  GestureThresholds::kTwistStartDegrees - 1, {}, 0, 0}),
    [](const testing::TestParamInfo<TwoFingerCase>& info) { return info.param.name; });

TEST(Gestures, PinchNoticeComesWithItsDirectionAndUnsubscribedListenersHearNothing) {
  GestureLog log;
  log.Two(kBegan, 100, 0);
  log.Two(kMoved, 150, 0);
  log.Two(kMoved, 140, 0);
  // Each change gives a pinch and then its direction: 100 to 150 is out, 150 to 140 is in.
  EXPECT_THAT(log.Kinds(), ElementsAre("pinch", "pinch out", "pinch", "pinch in"));
  EXPECT_FLOAT_EQ(log.notices[1].deltaPinch, 50);
  EXPECT_FLOAT_EQ(log.notices[3].deltaPinch, -10) << "once started, every change counts";

  log.Unsubscribe();
  // A change of 160 px and 60 degrees, plenty for new notices if a subscription were still alive;
  // the count stays at the four from before.
  log.Two(kMoved, 300, 60);
  log.Two(kEnded, 300, 60);
  EXPECT_EQ(log.notices.size(), 4u);
}

}  // namespace
}  // namespace velnari_test
