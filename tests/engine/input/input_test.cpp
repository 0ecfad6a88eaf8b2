// Fingers kept across frames as the host reports them, in order and out of
// it, and the primary pointer they make.

#include "engine/input/input.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace velnari_test {
namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
// Queues touch reports, steps an Input and compares the fingers it then shows and the state of the
// primary pointer. The local Step helper wraps each frame with checks that hold for any sequence,
// so the table cases need to state just what their last frame shows. Two longer tests follow the
// limit on kept fingers and the pointer's life from press to release. An Input changes its fingers
// when it is stepped, so what is read after a step describes that frame.
constexpr auto kBegan = TouchPhase::kBegan;
constexpr auto kMoved = TouchPhase::kMoved;
constexpr auto kEnded = TouchPhase::kEnded;
constexpr auto kCancelled = TouchPhase::kCancelled;
constexpr auto kStationary = TouchPhase::kStationary;

// Has no y, since Step fills in 0; a test that needs y queues its touch directly.
struct Report {
  int finger;
  TouchPhase phase;
  float x;
};
using Frame = std::vector<Report>;

/// One finger as the last frame shows it.
struct Shown {
  int finger;
  TouchPhase phase;
  float x;
  float dx;
  // Compares the floats exactly, which works because the cases use small whole numbers.
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as Shown;
// without it a failed match would print raw bytes.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << "finger " << s.finger << " phase " << static_cast<int>(s.phase) << " at " << s.x << " moved " << s.dx;
}

/// Every frame's state must hold together: no finger twice, never more than
/// the kept maximum, and a lifted finger gone in the frame after.
void Step(Input& input, const Frame& frame) {
  // Gathered before the step, because `input.touches()` shows the new frame afterwards.
  std::set<int> lifted;
  for (const Touch& t : input.touches())
    if (engine::IsLifted(t.phase)) lifted.insert(t.finger);
  for (const Report& r : frame) input.QueueTouch({r.finger, r.phase, {r.x, 0}});
  input.Step();
  std::set<int> seen;
  // An ASSERT ends just this helper, not the test that called it, and needs the helper to return
  // void.
  ASSERT_LE(input.touches().size(), Input::kMaxTouches);
  for (const Touch& t : input.touches()) {
    EXPECT_TRUE(seen.insert(t.finger).second) << "finger " << t.finger << " shown twice";
    // A finger that ended in the last frame may be listed again only as kBegan; shown as moved or
    // stationary, it would mean that the lift was lost.
    if (lifted.count(t.finger)) EXPECT_EQ(t.phase, kBegan) << "a lifted finger is back only as a new touch";
  }
}

// Keeps the order of `touches()`, so the comparisons check the order of the fingers too.
std::vector<Shown> ShownNow(const Input& input) {
  std::vector<Shown> shown;
  for (const Touch& t : input.touches()) shown.push_back({t.finger, t.phase, t.position.x, t.deltaPosition.x});
  return shown;
}

struct Sequence {
  std::string name;
  std::vector<Frame> frames;
  std::vector<Shown> last;  // what the last frame shows
  // The primary pointer's flags in the last frame. More than one can be true: a press and a lift
  // within one frame set pressed and released but not held.
  bool pressed, held, released;
};

class TouchSequences : public testing::TestWithParam<Sequence> {};

TEST_P(TouchSequences, LeaveTheFingersConsistent) {
  Input input;
  for (const Frame& frame : GetParam().frames) Step(input, frame);
  EXPECT_THAT(ShownNow(input), testing::ElementsAreArray(GetParam().last));
  EXPECT_EQ(input.pointerPressed(), GetParam().pressed);
  EXPECT_EQ(input.pointerHeld(), GetParam().held);
  EXPECT_EQ(input.pointerReleased(), GetParam().released);
}

// Reports within a frame are merged: "InOrder" moves from 10 to 15 and 30 and shows one move of
// 20. A second began starts over, so its delta is 0 and not 90 - 10. In
// "ReportAfterAnEndWaitsAFrame" the second frame shows the end, and the began at 50 and the move
// to 60 come out in the third as a began at 60 that moved 10. In "Finger0IsPrimaryWhenDown" finger
// 2 ends without a release, because finger 0 has taken over the pointer.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchSequences,
    testing::Values(
        Sequence{"InOrder", {{{0, kBegan, 10}}, {{0, kMoved, 15}, {0, kMoved, 30}}}, {{0, kMoved, 30, 20}}, false,
                 true, false},
        Sequence{"UnreportedFingerStandsStill", {{{0, kBegan, 10}}, {}}, {{0, kStationary, 10, 0}}, false, true, false},
        Sequence{"EndedLeavesAfterItsFrame", {{{0, kBegan, 10}}, {{0, kEnded, 12}}, {}}, {}, false, false, false},
        Sequence{"EndShowsForItsFrame", {{{0, kBegan, 10}}, {{0, kEnded, 12}}}, {{0, kEnded, 12, 2}}, false, false,
                 true},
        Sequence{"CancelShowsForItsFrame", {{{0, kBegan, 10}}, {{0, kCancelled, 10}}}, {{0, kCancelled, 10, 0}},
                 false, false, true},
        Sequence{"BeganAndEndedInOneFrame", {{{0, kBegan, 10}, {0, kEnded, 10}}}, {{0, kEnded, 10, 0}}, true, false,
                 true},
        Sequence{"MoveWithoutBeganBeginsIt", {{{0, kMoved, 40}}}, {{0, kBegan, 40, 0}}, true, true, false},
        Sequence{"EndWithoutBeganIsDropped", {{{0, kEnded, 40}, {1, kCancelled, 5}}}, {}, false, false, false},
        Sequence{"SecondBeganStartsAfresh", {{{0, kBegan, 10}}, {{0, kMoved, 20}, {0, kBegan, 90}}},
                 {{0, kBegan, 90, 0}}, true, true, false},
        Sequence{"ReportAfterAnEndWaitsAFrame",
                 {{{0, kBegan, 10}}, {{0, kEnded, 10}, {0, kBegan, 50}, {0, kMoved, 60}}, {}},
                 {{0, kBegan, 60, 10}}, true, true, false},
        Sequence{"EndThenMoveShowsTheEnd", {{{0, kBegan, 10}}, {{0, kEnded, 10}, {0, kMoved, 60}}},
                 {{0, kEnded, 10, 0}}, false, false, true},
        Sequence{"PointerFollowsTheLowestFingerWithoutFinger0",
                 {{{3, kBegan, 30}, {2, kBegan, 20}}, {{2, kMoved, 25}}}, {{3, kStationary, 30, 0}, {2, kMoved, 25, 5}},
                 false, true, false},
        Sequence{"Finger0IsPrimaryWhenDown", {{{2, kBegan, 20}}, {{0, kBegan, 5}}, {{2, kEnded, 20}}},
                 {{2, kEnded, 20, 0}, {0, kStationary, 5, 0}}, false, true, false}),
    [](const testing::TestParamInfo<Sequence>& info) { return info.param.name; });

TEST(Input, KeepsSixFingersAndIgnoresASeventhUntilItLifts) {
  Input input;
  Frame six;
  for (int finger = 0; finger < 6; ++finger) six.push_back({finger, kBegan, float(10 * finger)});
  Step(input, six);
  Step(input, {{9, kBegan, 500}, {9, kMoved, 510}});
  ASSERT_EQ(input.touchCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(input.GetTouch(i).finger, i) << "in the order they came down";
  // Six touches have the indices 0 to 5, so 6 is the first one past the end.
  EXPECT_THROW(input.GetTouch(6), std::out_of_range);
  EXPECT_THROW(input.GetTouch(-1), std::out_of_range);

  // The ended finger still takes a place in this frame; the room appears with the next step.
  Step(input, {{5, kEnded, 50}});
  // A move without a began normally begins a finger, so the Input has to remember that 9 was
  // turned away, or this move would let it in.
  Step(input, {{9, kMoved, 520}});
  EXPECT_EQ(input.touchCount(), 5) << "the seventh stays ignored while it is down, though there is room now";
  // The lift ends the ignoring of 9 without showing it. Finger 7 is new and comes after fingers 0
  // to 4, at index 5.
  Step(input, {{9, kEnded, 520}, {7, kBegan, 70}});
  ASSERT_EQ(input.touchCount(), 6);
  EXPECT_EQ(input.GetTouch(5).finger, 7);
}

TEST(Input, PrimaryPointerPressHoldReleaseAndAxis) {
  Input input;
  Step(input, {{0, kBegan, 100}});
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_TRUE(input.pointerHeld());
  // The press itself is no movement, though the pointer has just appeared at 100.
  EXPECT_FLOAT_EQ(input.pointerAxisX(), 0);

  // Queued without the helper because the move needs a y: from (100, 0) to (130, 40), so the axes
  // are 30 and 40 times the scale.
  input.QueueTouch({0, kMoved, {130, 40}});
  input.Step();
  EXPECT_FALSE(input.pointerPressed());
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(130, 40));
  EXPECT_FLOAT_EQ(input.pointerAxisX(), 30 * Input::kPointerAxisPerPixel);
  EXPECT_FLOAT_EQ(input.pointerAxisY(), 40 * Input::kPointerAxisPerPixel);

  input.Step();
  EXPECT_FLOAT_EQ(input.pointerAxisX(), 0) << "movement per frame: none this frame";

  // A second finger does not move the pointer; finger 0 lifting releases
  // it, and the other finger carries it on without a jump in the axis.
  Step(input, {{1, kBegan, 400}, {1, kMoved, 450}});
  EXPECT_EQ(input.pointerPosition(), glm::vec2(130, 40));
  Step(input, {{0, kEnded, 130}});
  EXPECT_TRUE(input.pointerReleased());
  // Finger 1 is still down, but the pointer is not held in the frame of the release; it passes on
  // in the next one.
  EXPECT_FALSE(input.pointerHeld());
  Step(input, {{1, kMoved, 460}});
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerPressed());
  // Measured from finger 1's own last place, 460 - 450 = 10. Measured from where finger 0 left the
  // pointer it would be 460 - 130 = 330, a jump.
  EXPECT_FLOAT_EQ(input.pointerAxisX(), 10 * Input::kPointerAxisPerPixel);
  Step(input, {{1, kEnded, 460}});
  // The release shows in the frame of the lift, so one more frame is needed before all three flags
  // are down.
  Step(input, {});
  EXPECT_FALSE(input.pointerHeld() || input.pointerPressed() || input.pointerReleased());
  EXPECT_EQ(input.pointerPosition().x, 460) << "kept where it was last";
}

}  // namespace
}  // namespace velnari_test
