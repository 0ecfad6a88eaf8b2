/*
 * Steps the engine frame by frame and checks both where a tween puts the box and which callbacks
 * ran in what order. Callbacks and probes write to one shared CallLog, and Take hands over the
 * entries and empties it, so each expectation covers what happened since the last Take. Many tests
 * use frames of 0.25 or 0.5 s, which add up without rounding, so positions can be compared with
 * plain equality. The cases go from loops and delays through killing and destroyed targets to
 * settings that are refused.
 */
#include "engine/animation/tweener.h"

#include <cmath>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

#include "engine/animation/tween_targets.h"
#include "engine/core/object.h"
#include "support/call_log.h"
#include "support/engine_fixture.h"

namespace {

using engine::Ease;
using engine::kLoopForever;
using engine::MoveLocalTo;
using engine::Object;
using engine::Routine;
using engine::TweenId;
using engine::TweenSettings;
using testing::ElementsAre;
using testing::IsEmpty;
using velnari_test::CallLog;
using velnari_test::Probe;

using Calls = std::vector<std::string>;

/// `settings` (a linear tween when none are given) with callbacks that log
/// "NAME update" and "NAME done".
TweenSettings Logged(const std::string& name, TweenSettings settings = {.ease = Ease::kLinear}) {
  // Replaces callbacks already in the settings. The name is captured by value because the
  // callbacks run in later frames, long after this call has returned.
  settings.on_update = [name] { CallLog::Add(name + " update"); };
  settings.on_complete = [name] { CallLog::Add(name + " done"); };
  return settings;
}

class TweenerTest : public velnari_test::EngineTest {
 protected:
  TweenerTest() : box_(Object::Create("box")) {}

  Object& box() { return box_; }
  double X() const { return box_.transform().localPosition().x; }
  /// Moves the box along x from where it stands to `x`.
  TweenId MoveX(double x, double seconds, TweenSettings settings) {
    // The end has y and z at 0, so a box standing off the x axis would be drawn back to it.
    return MoveLocalTo(box_, {x, 0, 0}, seconds, std::move(settings));
  }
  /// x after each of `count` frames of `seconds`.
  std::vector<double> Trace(int count, double seconds) {
    std::vector<double> xs;
    for (int i = 0; i < count; ++i) {
      engine().Frame(seconds);
      xs.push_back(X());
    }
    return xs;
  }
  static long Count(const Calls& calls, const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
  }

 private:
  // No test destroys this object, so X() can be read until the test ends; tests about destruction
  // create targets of their own.
  Object& box_;
};

TEST_F(TweenerTest, StepsAfterTheRoutinesFromTheFrameAfterItStarted) {
  /// Starts a tween and a routine from its first Update; both log their steps.
  struct Starter : Probe {
    using Probe::Probe;
    bool started = false;
    void Update() override {
      Probe::Update();
      // Lets only the first Update start things; a tween and a routine from each frame would pile
      // up in the log.
      if (std::exchange(started, true)) return;
      StartRoutine(Waits());
      MoveLocalTo(object(), {1, 0, 0}, 1, Logged("tween"));
    }
    Routine Waits() {
      for (;;) {
        // Waits before it logs, so the first "routine" entry belongs to the frame after the start,
        // as the first tween step does.
        co_await engine::NextFrame{};
        CallLog::Add("routine");
      }
    }
  };
  box().AddComponent<Starter>("box");
  Frames(1);
  EXPECT_THAT(CallLog::Take(), ElementsAre("box.Awake", "box.OnEnable", "box.Start", "box.Update", "box.LateUpdate"));
  Frames(1);
  // Neither step showed in the first frame's log. In the second, routines come after Update,
  // tweens after the routines, and LateUpdate sees the moved object.
  EXPECT_THAT(CallLog::Take(), ElementsAre("box.Update", "routine", "tween update", "box.LateUpdate"));
}

TEST_F(TweenerTest, LoopsRestartFromTheStartTheGivenNumberOfTimes) {
  box().transform().SetLocalPosition({2, 0, 0});
  MoveX(4, 1, Logged("t", {.ease = Ease::kLinear, .loops = 3}));
  // Each loop runs from 2 to 4 again, and shows its end on its boundary.
  EXPECT_THAT(Trace(7, 0.5), ElementsAre(3, 4, 3, 4, 3, 4, 4));
  const Calls calls = CallLog::Take();
  // Three loops of 1 s take six frames of 0.5 s; the seventh frame finds the tween finished and
  // brings no update.
  EXPECT_EQ(Count(calls, "t update"), 6);
  EXPECT_THAT(Calls(calls.end() - 2, calls.end()), ElementsAre("t update", "t done"));
  EXPECT_EQ(engine().tweens().size(), 0u);

  // A frame that spans loops lands where engine time says, and one past the
  // last loop ends it.
  box().transform().SetLocalPosition({0, 0, 0});
  MoveX(1, 1, Logged("u", {.ease = Ease::kLinear, .loops = 2}));
  // The first frame lands 0.25 s into the second loop. The second frame reaches 2.5 s, past the 2
  // s in all, so it shows the end value instead of half a loop.
  EXPECT_THAT(Trace(2, 1.25), ElementsAre(0.25, 1));
  EXPECT_THAT(CallLog::Take(), ElementsAre("u update", "u update", "u done"));
}

TEST_F(TweenerTest, LoopsWithoutEndNeverComplete) {
  const TweenId id = MoveX(1, 1, Logged("t", {.ease = Ease::kLinear, .loops = kLoopForever}));
  const std::vector<double> xs = Trace(1000, 0.3);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double t = 0.3 * static_cast<double>(i + 1);
    // A multiple of 0.3 may come out just under a whole second, and the 1e-9 keeps floor from
    // giving the loop before. After ten frames t is 3 and this is about 0, where the tween shows
    // its end, so 1 is expected.
    const double into_loop = t - std::floor(t + 1e-9);
    EXPECT_NEAR(xs[i], into_loop < 1e-9 ? 1 : into_loop, 1e-9) << "at " << t << " s";
  }
  EXPECT_TRUE(engine().tweens().IsRunning(id));
  const Calls calls = CallLog::Take();
  EXPECT_EQ(Count(calls, "t update"), 1000);
  EXPECT_EQ(Count(calls, "t done"), 0);
}

TEST_F(TweenerTest, CallsBackAfterEveryStepAndCompletesOnce) {
  box().AddComponent<Probe>("box");
  Frames(1);
  // Drops the probe's entries from its first frame, so the list below starts with the tween's
  // first frame.
  CallLog::Take();
  MoveX(1, 1, Logged("t"));
  // Frames of uneven lengths, one of no time at all; the fourth lands on the
  // end and the fifth finds the tween gone.
  const double frames[] = {0.2, 0, 0.45, 0.35, 0.5};
  Calls calls;
  // The first four lengths add up to 1 s, the tween's duration. The frame of no time still brings
  // an update, so updates count frames and not progress.
  for (const double seconds : frames) {
    engine().Frame(seconds);
    for (auto& call : CallLog::Take()) calls.push_back(std::move(call));
  }
  EXPECT_THAT(calls, ElementsAre("box.Update", "t update", "box.LateUpdate",  //
                                 "box.Update", "t update", "box.LateUpdate",  //
                                 "box.Update", "t update", "box.LateUpdate",  //
                                 "box.Update", "t update", "t done", "box.LateUpdate",  //
                                 "box.Update", "box.LateUpdate"));
  EXPECT_EQ(X(), 1.0);
}

TEST_F(TweenerTest, AFailingCallbackIsLoggedAndTheTweenGoesOn) {
  MoveX(1, 1, {.ease = Ease::kLinear, .on_update = [] { throw std::runtime_error("the bar broke"); },
               .on_complete = [] { CallLog::Add("done"); }});
  Frames(2, 0.5);
  EXPECT_EQ(X(), 1.0);
  EXPECT_THAT(CallLog::Take(), ElementsAre("done"));
  const auto& lines = engine().console().lines();
  // One line for each of the two frames: the failure in the first neither removes the callback nor
  // keeps the last step from completing.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "error: a tween's update callback failed: the bar broke"), 2);
}

TEST_F(TweenerTest, NoDurationIsDoneInsideStart) {
  box().transform().SetLocalPosition({3, 0, 0});
  // Looping forever is asked for on purpose: with no duration it is ignored, and the tween
  // finishes at once.
  const TweenId id = MoveX(5, 0, Logged("t", {.loops = kLoopForever}));
  // Nothing is left running, so the id is empty and there is nothing to kill or ask about later.
  EXPECT_FALSE(id);
  EXPECT_EQ(X(), 5.0);
  EXPECT_THAT(CallLog::Take(), ElementsAre("t update", "t done"));
  Frames(2);
  EXPECT_THAT(CallLog::Take(), IsEmpty());

  // With a delay it is done at the first step past the delay.
  MoveX(7, 0, Logged("d", {.delay = 0.5}));
  Frames(1, 0.25);
  EXPECT_EQ(X(), 5.0);
  // This brings the wait to exactly 0.5 s; reaching the delay is enough.
  Frames(1, 0.25);
  EXPECT_EQ(X(), 7.0);
  EXPECT_THAT(CallLog::Take(), ElementsAre("d update", "d done"));
}

TEST_F(TweenerTest, ADelayedTweenReadsItsStartWhenTheDelayIsOver) {
  MoveX(1, 1, Logged("t", {.ease = Ease::kLinear, .delay = 0.5}));
  Frames(1, 0.25);
  EXPECT_THAT(CallLog::Take(), IsEmpty());  // no steps while it waits
  // Moved during the wait. A start read when the tween was created would make it begin from 0 and
  // jump back.
  box().transform().SetLocalPosition({0.5, 0, 0});
  // The first frame uses up the delay and steps with progress 0, giving 0.5. The remaining 0.5 is
  // then spread over 1 s, which is 0.125 for each quarter second.
  EXPECT_THAT(Trace(5, 0.25), ElementsAre(0.5, 0.625, 0.75, 0.875, 1));
  EXPECT_THAT(CallLog::Take(), ElementsAre("t update", "t update", "t update", "t update", "t update", "t done"));
}

TEST_F(TweenerTest, AKilledTweenStopsWhereItIsAndNeverCallsBack) {
  const TweenId id = MoveX(1, 1, Logged("t"));
  const TweenId other = MoveX(1, 1, {});
  Frames(1, 0.5);
  // Read and not computed: the second tween has the default ease and sets x last, so the value
  // depends on that curve.
  const double where = X();
  CallLog::Take();
  engine().tweens().Kill(id);
  engine().tweens().Kill(other);
  EXPECT_FALSE(engine().tweens().IsRunning(id));
  EXPECT_THAT(Trace(3, 0.5), ElementsAre(where, where, where));
  EXPECT_THAT(CallLog::Take(), IsEmpty());
  engine().tweens().Kill(id);  // again: nothing happens

  // Killed from its own update callback, mid-way or in its last step, it
  // does not complete.
  engine::Tweener& tweens = engine().tweens();
  // With frames of 1 s, a 2 s tween is killed halfway, and a 1 s tween in the step that would have
  // completed it.
  for (const double seconds : {2.0, 1.0}) {
    // Declared before the tween because the callback refers to it, and filled when MoveX returns.
    // That works because the first update comes in a later frame; a tween of no duration would
    // call back before the id is set.
    TweenId self;
    self = MoveX(2, seconds, {.on_update = [&] { tweens.Kill(self); CallLog::Add("update"); },
                              .on_complete = [] { CallLog::Add("done"); }});
    Frames(3, 1);
    EXPECT_THAT(CallLog::Take(), ElementsAre("update")) << seconds << " s";
  }
}

TEST_F(TweenerTest, KillingAllOfATargetSparesTheOthers) {
  Object& other = Object::Create("other");
  MoveX(1, 1, Logged("box move"));
  engine::ScaleLocalTo(box(), {2, 2, 2}, 1, Logged("box scale"));
  engine::MoveLocalTo(other, {1, 0, 0}, 1, Logged("other"));
  EXPECT_EQ(engine().tweens().CountOf(box()), 2u);
  engine::KillTweens(box());
  EXPECT_EQ(engine().tweens().CountOf(box()), 0u);
  Frames(1, 1);
  EXPECT_THAT(CallLog::Take(), ElementsAre("other update", "other done"));
  // Killed before its first step, the scale tween has written nothing.
  EXPECT_EQ(box().transform().localScale(), glm::dvec3(1));
}

TEST_F(TweenerTest, ATweenDiesWithItsTarget) {
  enum class How { kQueued, kAtOnceBetweenFrames, kInItsOwnUpdate, kInAnEarlierTweensUpdate, kItsCallbacksOwner };
  const struct {
    const char* what;
    How how;
    // An update in the frame of destruction may be logged, but "t done" appears in no row, since a
    // tween whose target or owner is gone does not complete.
    Calls calls;  // in the frame of the destruction
  } cases[] = {
      {"queued destruction", How::kQueued, {"t update"}},
      {"at once between frames", How::kAtOnceBetweenFrames, {}},
      {"at once in its own update callback", How::kInItsOwnUpdate, {"t update"}},
      {"at once in an earlier tween's callback", How::kInAnEarlierTweensUpdate, {"earlier update"}},
      {"the owner of its callbacks destroyed", How::kItsCallbacksOwner, {}},
  };
  for (const auto& c : cases) {
    Object& target = Object::Create("target");
    Object& owner = Object::Create("owner");
    const engine::Ref<Object> target_ref(target), owner_ref(owner);
    // Captured by reference, so setting it later switches on callbacks that were handed over
    // before the first frame.
    bool armed = false;  // callbacks destroy the target from the second frame on
    auto destroy = [&armed, target_ref](const char* call) {
      // The earlier tween runs on for 9 s after the target is gone, so the empty reference must
      // stop it from destroying the target again.
      if (!armed || !target_ref) return;
      CallLog::Add(call);
      engine::DestroyImmediate(*target_ref);
    };
    TweenSettings settings = Logged("t");
    if (c.how == How::kInItsOwnUpdate) settings.on_update = [destroy] { destroy("t update"); };
    // Started before the target's own tween, so it steps first and destroys the target while that
    // tween is still due in the same frame.
    if (c.how == How::kInAnEarlierTweensUpdate)
      MoveLocalTo(owner, {1, 0, 0}, 9, {.on_update = [destroy] { destroy("earlier update"); }});
    if (c.how == How::kItsCallbacksOwner) settings.bound_to = owner_ref;
    MoveLocalTo(target, {1, 0, 0}, 2, std::move(settings));
    Frames(1, 0.5);
    CallLog::Take();

    armed = true;
    // The target still exists during this frame's tween step, so this row expects one last update.
    if (c.how == How::kQueued) engine().Destroy(target);  // at step 7, after this frame's tween step
    if (c.how == How::kAtOnceBetweenFrames) engine().DestroyImmediate(target);
    if (c.how == How::kItsCallbacksOwner) engine().DestroyImmediate(owner);
    Frames(1, 0.5);
    EXPECT_THAT(CallLog::Take(), testing::ElementsAreArray(c.calls)) << c.what;
    // Past its end nothing calls back, and nothing reads the freed target.
    Frames(4, 0.5);
    EXPECT_THAT(CallLog::Take(), IsEmpty()) << c.what;
    // The earlier tween belongs to the owner, which is still alive, so it alone is left after 3 s
    // of its 9.
    EXPECT_EQ(engine().tweens().size(), c.how == How::kInAnEarlierTweensUpdate ? 1u : 0u) << c.what;
    // The references turn empty on destruction, so only what the case left alive is destroyed
    // here.
    if (target_ref) engine().DestroyImmediate(target);
    if (owner_ref) engine().DestroyImmediate(owner);
    Frames(1);
  }
}

TEST_F(TweenerTest, ItGoesOnWhileItsTargetIsInactive) {
  MoveX(1, 1, Logged("t"));
  box().SetActive(false);
  Frames(2, 0.5);
  EXPECT_EQ(X(), 1.0);
  EXPECT_THAT(CallLog::Take(), ElementsAre("t update", "t update", "t done"));
}

TEST_F(TweenerTest, TheLaterOfTwoTweensOfOnePropertyStandsAndOtherPropertiesCompose) {
  MoveX(10, 1, Logged("first"));
  engine::ScaleLocalTo(box(), {3, 3, 3}, 2, {.ease = Ease::kLinear});
  Frames(1, 0.5);
  // The second starts from where the first has it, 5, and wins while both run.
  MoveX(-10, 1, Logged("second"));
  // From 5 to -10 is -15 in a second, or -3.75 a quarter. The first tween still writes its own
  // value until it ends, 7.5 in the first of these frames, but the second steps after it and
  // overwrites it.
  EXPECT_THAT(Trace(4, 0.25), ElementsAre(1.25, -2.5, -6.25, -10));
  // From 1 to 3 over 2 s; 1.5 s have passed.
  EXPECT_EQ(box().transform().localScale(), glm::dvec3(2.5));
  EXPECT_THAT(CallLog::Take(), ElementsAre("first update",                                 // 0.5 s
                                           "first update", "second update",                 // 0.75 s
                                           "first update", "first done", "second update",   // 1 s
                                           "second update", "second update", "second done"));
}

TEST_F(TweenerTest, RefusesWhatCannotRun) {
  const double nan = std::nan("");
  EXPECT_THROW(MoveX(1, -1, {}), std::invalid_argument);
  EXPECT_THROW(MoveX(1, nan, {}), std::invalid_argument);
  EXPECT_THROW(MoveX(1, HUGE_VAL, {}), std::invalid_argument);
  EXPECT_THROW(MoveX(1, 1, {.delay = -0.5}), std::invalid_argument);
  EXPECT_THROW(MoveX(1, 1, {.delay = nan}), std::invalid_argument);
  EXPECT_THROW(MoveX(1, 1, {.loops = 0}), std::invalid_argument);
  EXPECT_THROW(MoveX(1, 1, {.loops = -2}), std::invalid_argument);
  EXPECT_THROW(engine().tweens().Start({}, {1, 0, 0, 0}, 1), engine::EmptyRefError);
  Object& gone = Object::Create("gone");
  engine::Ref<Object> gone_ref(gone);
  engine().DestroyImmediate(gone);
  // A reference to a destroyed object is refused, unlike settings that leave bound_to out, which
  // the other tests use freely.
  EXPECT_THROW(MoveX(1, 1, {.bound_to = gone_ref}), engine::EmptyRefError);

  // The arguments are valid, so the calling thread is the one thing left to refuse.
  std::thread other([&] { EXPECT_THROW(MoveX(1, 1, {}), std::logic_error); });
  other.join();
  // Each refusal must come before anything is registered, or a tween would be counted here.
  EXPECT_EQ(engine().tweens().size(), 0u);
}

}  // namespace
