/*
 * Checks when coroutines run and how they end: a routine belongs to a component, runs at once up
 * to its first wait, and then resumes at step 5 of a frame, or at step 9 after EndOfFrame. The
 * test coroutines write to CallLog as they go, and the clock's Update and LateUpdate calls around
 * step 5 place each entry within the frame. A FreedMarker held in a coroutine shows when its frame
 * is released, which matters wherever a routine is stopped, fails or loses its owner.
 */
#include "engine/core/routine.h"

#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/core/object.h"
#include "support/call_log.h"
#include "support/engine_fixture.h"

namespace {

using engine::EndOfFrame;
using engine::NextFrame;
using engine::Object;
using engine::Ref;
using engine::Routine;
using engine::RoutineId;
using engine::Seconds;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using velnari_test::CallLog;
using velnari_test::Probe;

using Calls = std::vector<std::string>;

/// Reports "name begin", then "name 1" ... "name count", one after each wait.
template <class Wait>
Routine Ticks(std::string name, Wait wait, int count) {
  // Logged before the first wait, so this line shows when the body starts. With a count of 0 the
  // routine never waits at all.
  CallLog::Add(name + " begin");
  for (int i = 1; i <= count; ++i) {
    co_await wait;
    CallLog::Add(name + " " + std::to_string(i));
  }
}

/// Logs when the coroutine frame that holds it is freed.
struct FreedMarker {
  std::string name;
  ~FreedMarker() { CallLog::Add(name + " freed"); }
};

class RoutineTest : public velnari_test::EngineTest {
 protected:
  RoutineTest() {
    // Brackets step 5 of each frame between "clock.Update" and "clock.LateUpdate".
    clock_ = &Object::Create("clock").AddComponent<Probe>("clock");
    // Uses up the clock's Start, so each later frame shows just its Update and LateUpdate.
    Frames(1);
    CallLog::Take();
  }
  engine::Component& owner() { return *clock_; }
  // Returns what was logged since the last Take, which includes calls from before the frame; tests
  // that care empty the log first.
  Calls Frame() {
    Frames(1);
    return CallLog::Take();
  }

 private:
  Probe* clock_;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  // A count of 1 means one wait: the routine is running until the next step 5 and over right after
  // it.
  const RoutineId id = owner().StartRoutine(Ticks("r", NextFrame{}, 1));
  EXPECT_THAT(CallLog::Take(), ElementsAre("r begin"));
  EXPECT_TRUE(engine().routines().IsRunning(id));
  EXPECT_THAT(Frame(), ElementsAre("clock.Update", "r 1", "clock.LateUpdate"));
  EXPECT_FALSE(engine().routines().IsRunning(id));

  // One with no wait is over before StartRoutine returns.
  owner().StartRoutine(Ticks("quick", NextFrame{}, 0));
  EXPECT_THAT(CallLog::Take(), ElementsAre("quick begin"));
  EXPECT_EQ(engine().routines().size(), 0u);
}

/// Starts a routine from its first Update.
class StartsInUpdate : public engine::Component {
 public:
  explicit StartsInUpdate(std::function<Routine()> make) : make(std::move(make)) {}
  std::function<Routine()> make;
  void Update() override {
    // The exchange empties make before the call, so later Updates start nothing. Built with
    // nullptr, the component is just an owner for routines started from outside.
    if (make) StartRoutine(std::exchange(make, nullptr)());
  }
};

/// Starts a routine from inside another, at step 5 or at step 9.
template <class Wait>
Routine StartLater(Ref<engine::Component> owner, Wait wait, std::function<Routine()> make) {
  co_await wait;
  owner->StartRoutine(make());
}

TEST_F(RoutineTest, ResumesAtItsStepAndNeverInTheFrameItBeganToWait) {
  enum class From { kBetweenFrames, kUpdate, kRoutine, kEndOfFrame };
  // first and second are the logs of two frames in a row. NextFrame or Seconds begun in Update, or
  // at step 5 itself, passes over step 5 of that frame, and Seconds{0} gains nothing over
  // NextFrame. EndOfFrame begun in Update ends at step 9 of the same frame, since that step is
  // still ahead; begun at step 9, it waits for the next one.
  const struct {
    const char* what;
    From from;
    std::function<Routine()> make;
    Calls first, second;
  } cases[] = {
      {"next frame, started between frames", From::kBetweenFrames, [] { return Ticks("r", NextFrame{}, 2); },
       {"clock.Update", "r 1", "clock.LateUpdate"},
       {"clock.Update", "r 2", "clock.LateUpdate"}},
      {"next frame, started in Update", From::kUpdate, [] { return Ticks("r", NextFrame{}, 2); },
       {"clock.Update", "r begin", "clock.LateUpdate"},
       {"clock.Update", "r 1", "clock.LateUpdate"}},
      {"no seconds, started in Update", From::kUpdate, [] { return Ticks("r", Seconds{0}, 2); },
       {"clock.Update", "r begin", "clock.LateUpdate"},
       {"clock.Update", "r 1", "clock.LateUpdate"}},
      {"next frame, started by a routine", From::kRoutine, [] { return Ticks("r", NextFrame{}, 2); },
       {"clock.Update", "r begin", "clock.LateUpdate"},
       {"clock.Update", "r 1", "clock.LateUpdate"}},
      {"end of frame, started between frames", From::kBetweenFrames, [] { return Ticks("r", EndOfFrame{}, 2); },
       {"clock.Update", "clock.LateUpdate", "r 1"},
       {"clock.Update", "clock.LateUpdate", "r 2"}},
      {"end of frame, started in Update", From::kUpdate, [] { return Ticks("r", EndOfFrame{}, 2); },
       {"clock.Update", "r begin", "clock.LateUpdate", "r 1"},
       {"clock.Update", "clock.LateUpdate", "r 2"}},
      {"end of frame, started at the end of a frame", From::kEndOfFrame, [] { return Ticks("r", EndOfFrame{}, 2); },
       {"clock.Update", "clock.LateUpdate", "r begin"},
       {"clock.Update", "clock.LateUpdate", "r 1"}},
  };
  for (const auto& c : cases) {
    auto& starter = Object::Create("starter");
    switch (c.from) {
      // The body begins right here, so its "r begin" is dropped by the Take below and does not
      // appear in the expected frames.
      case From::kBetweenFrames: starter.AddComponent<StartsInUpdate>(nullptr).StartRoutine(c.make()); break;
      case From::kUpdate: starter.AddComponent<StartsInUpdate>(c.make); break;
      case From::kRoutine: {
        auto& s = starter.AddComponent<StartsInUpdate>(nullptr);
        s.StartRoutine(StartLater(s, NextFrame{}, c.make));
        break;
      }
      case From::kEndOfFrame: {
        auto& s = starter.AddComponent<StartsInUpdate>(nullptr);
        s.StartRoutine(StartLater(s, EndOfFrame{}, c.make));
        break;
      }
    }
    CallLog::Take();
    EXPECT_EQ(Frame(), c.first) << c.what;
    EXPECT_EQ(Frame(), c.second) << c.what;
    // Some routines still wait for their second tick after two frames. Destroying the owner ends
    // them before they can log into the next case.
    engine().DestroyImmediate(starter);
  }
}

TEST_F(RoutineTest, SecondsFollowEngineTime) {
  // A small shortfall from rounding must count as done, but a missing frame must not: 11 frames of
  // 1/60 s make about 0.183 s and leave the 0.2 s wait open. One long frame of 0.5 s may overshoot
  // it.
  const struct {
    int frames;
    double frame_seconds, wait;
    bool done;
  } cases[] = {
      {12, 1.0 / 60, 0.2, true},  // the sum falls a hair short of 0.2
      {11, 1.0 / 60, 0.2, false},
      {1, 0.5, 0.2, true},
      {3, 0.1, 0.3, true},
      {2, 0.1, 0.3, false},
      {100, 0, 0.001, false},  // paused: no time passes
  };
  for (const auto& c : cases) {
    owner().StartRoutine(Ticks("wait", Seconds{c.wait}, 1));
    Frames(c.frames, c.frame_seconds);
    const Calls calls = CallLog::Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "wait 1"), c.done ? 1 : 0)
        << c.frames << " frames of " << c.frame_seconds << " s, waiting " << c.wait << " s";
    // Ends a wait that is not done, which would otherwise finish during a later case and be
    // counted there.
    owner().StopAllRoutines();
  }
}

Routine Child(bool fails) {
  // Declared first and so destroyed last: "child end" comes before "child freed". When the child
  // throws, unwinding frees the marker before the parent's handler logs.
  FreedMarker marker{"child"};
  CallLog::Add("child begin");
  co_await NextFrame{};
  if (fails) throw std::runtime_error("the child broke");
  CallLog::Add("child end");
}

Routine Instant() {
  CallLog::Add("instant");
  // Makes the function a coroutine although it has no wait.
  co_return;
}

// Awaits first a child that ends without waiting and then one that takes a frame. The parent goes
// on in the same step in which its child ends, so "parent resumed" falls into the frame of "child
// end".
Routine Parent(bool child_fails, bool catches) {
  CallLog::Add("parent begin");
  co_await Instant();
  CallLog::Add("after instant");
  if (catches) {
    try {
      co_await Child(child_fails);
    } catch (const std::exception& e) {
      CallLog::Add(std::string("caught: ") + e.what());
    }
  } else {
    co_await Child(child_fails);
  }
  CallLog::Add("parent resumed");
  co_await NextFrame{};
  CallLog::Add("parent end");
}

TEST_F(RoutineTest, AwaitsAChildAndCatchesWhatItThrows) {
  // In the last case nothing catches the exception, so it ends the parent too: neither "parent
  // resumed" nor "parent end" is logged, and the frame still goes on to LateUpdate.
  const struct {
    const char* what;
    bool child_fails, catches;
    Calls first, second;
  } cases[] = {
      {"child finishes", false, false,
       {"clock.Update", "child end", "child freed", "parent resumed", "clock.LateUpdate"},
       {"clock.Update", "parent end", "clock.LateUpdate"}},
      {"child throws, parent catches", true, true,
       {"clock.Update", "child freed", "caught: the child broke", "parent resumed", "clock.LateUpdate"},
       {"clock.Update", "parent end", "clock.LateUpdate"}},
      {"child throws through the parent", true, false,
       {"clock.Update", "child freed", "clock.LateUpdate"},
       {"clock.Update", "clock.LateUpdate"}},
  };
  for (const auto& c : cases) {
    owner().StartRoutine(Parent(c.child_fails, c.catches));
    // All four entries come from StartRoutine itself, since the first real wait of the chain lies
    // inside Child.
    EXPECT_THAT(CallLog::Take(), ElementsAre("parent begin", "instant", "after instant", "child begin")) << c.what;
    EXPECT_EQ(Frame(), c.first) << c.what;
    EXPECT_EQ(Frame(), c.second) << c.what;
    EXPECT_EQ(engine().routines().size(), 0u) << c.what;
  }
  // Three cases ran but one error is logged: the exception the parent caught does not count as a
  // failure of the routine.
  EXPECT_THAT(engine().console().lines(),
              ElementsAre("error: routine of Probe on \"clock\" failed: the child broke"));
}

// Has no end of its own, so "freed" can appear only when something else ends it.
Routine Forever(std::string name) {
  FreedMarker marker{name};
  for (;;) {
    co_await NextFrame{};
    CallLog::Add(name);
  }
}

Routine WaitsOnAChild() {
  FreedMarker marker{"parent"};
  co_await Forever("child");
}

TEST_F(RoutineTest, StoppingEndsOneOrAllAndFreesTheirFrames) {
  const RoutineId a = owner().StartRoutine(Forever("a"));
  const RoutineId b = owner().StartRoutine(WaitsOnAChild());
  const RoutineId c = owner().StartRoutine(Forever("c"));
  // Routines resume in the order they were started; the child takes the place of the parent
  // waiting on it.
  EXPECT_THAT(Frame(), ElementsAre("clock.Update", "a", "child", "c", "clock.LateUpdate"));

  owner().StopRoutine(b);
  // The inner frame goes first, then the one that was waiting on it. No frame runs in between, so
  // the stop frees both at once.
  EXPECT_THAT(CallLog::Take(), ElementsAre("child freed", "parent freed")) << "a waiting child goes with it";
  EXPECT_FALSE(engine().routines().IsRunning(b));
  EXPECT_THAT(Frame(), ElementsAre("clock.Update", "a", "c", "clock.LateUpdate"));

  owner().StopRoutine(RoutineId{});  // none: no effect
  owner().StopAllRoutines();
  EXPECT_THAT(CallLog::Take(), ElementsAre("a freed", "c freed"));
  EXPECT_FALSE(engine().routines().IsRunning(a) || engine().routines().IsRunning(c));
  EXPECT_THAT(Frame(), ElementsAre("clock.Update", "clock.LateUpdate"));
}

/// Its routine stops itself, or destroys its object, part way through.
class SelfEnding : public engine::Component {
 public:
  enum class How { kStop, kDestroyObject, kQueueDestroyObject };
  explicit SelfEnding(How how) : how(how) {}
  How how;
  RoutineId id;
  int steps_after_end = 0;

  // Run has to wait before it uses id. The assignment happens after StartRoutine returns at that
  // first wait; before it, id would still name no routine.
  void Start() override { id = StartRoutine(Run()); }

 private:
  Routine Run() {
    FreedMarker marker{"routine"};
    co_await NextFrame{};
    switch (how) {
      // A running coroutine's frame cannot be released under it, so the stop takes effect at the
      // next wait. That is why "ended itself" still comes before "routine freed".
      case How::kStop: StopRoutine(id); break;
      case How::kDestroyObject: engine::DestroyImmediate(object()); break;
      case How::kQueueDestroyObject: engine::Destroy(object()); break;
    }
    ++steps_after_end;  // the rest of this step still runs
    CallLog::Add("ended itself");
    co_await NextFrame{};
    CallLog::Add("resumed after its end");
  }
};

TEST_F(RoutineTest, MayStopItselfOrDestroyItsOwner) {
  using How = SelfEnding::How;
  // A stop or an immediate destruction frees the routine within step 5, before LateUpdate. A
  // queued one leaves it waiting until step 7, so it is freed after LateUpdate.
  const struct {
    How how;
    Calls frame;
  } cases[] = {
      {How::kStop, {"clock.Update", "ended itself", "routine freed", "clock.LateUpdate"}},
      {How::kDestroyObject, {"clock.Update", "ended itself", "routine freed", "clock.LateUpdate"}},
      {How::kQueueDestroyObject, {"clock.Update", "ended itself", "clock.LateUpdate", "routine freed"}},
  };
  for (const auto& c : cases) {
    auto& object = Object::Create("self ending");
    const Ref<SelfEnding> ending = object.AddComponent<SelfEnding>(c.how);
    Frames(1);  // Start, which starts the routine
    CallLog::Take();
    EXPECT_EQ(Frame(), c.frame) << int(c.how);
    // Holds for kStop alone: in the other two cases the component was destroyed by the end of the
    // frame, and the reference is empty.
    if (ending) {
      EXPECT_EQ(ending->steps_after_end, 1);
      EXPECT_FALSE(engine().routines().IsRunning(ending->id));
    }
    Frames(2);
    EXPECT_THAT(CallLog::Take(), Not(Contains("resumed after its end"))) << int(c.how);
    EXPECT_EQ(engine().routines().size(), 0u);
    // Only the stopped routine leaves its object behind; it is removed so that the next case
    // starts with none.
    if (Object* left = engine().FindObject("self ending")) engine().DestroyImmediate(*left);
  }
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDisabledOrDestroyed) {
  struct Tree {
    Object& parent;
    Object& object;
    Object& off;  // an inactive object elsewhere
    engine::Component& owner;
  };
  // A routine depends on its object being active, not on its component being enabled. The case
  // that disables both shows that the object's going inactive must end the routine even when the
  // component was already disabled.
  const struct {
    const char* what;
    std::function<void(Tree&)> act;
    bool keeps_running;
  } cases[] = {
      {"object inactive", [](Tree& t) { t.object.SetActive(false); }, false},
      {"parent inactive", [](Tree& t) { t.parent.SetActive(false); }, false},
      {"moved below an inactive object", [](Tree& t) { t.object.SetParent(&t.off); }, false},
      {"object destroyed at step 7", [](Tree& t) { engine::Destroy(t.object); }, false},
      {"component destroyed at once", [](Tree& t) { engine::Engine::Current().DestroyImmediate(t.owner); }, false},
      {"component disabled, then its object",
       [](Tree& t) {
         t.owner.SetEnabled(false);
         t.object.SetActive(false);
       },
       false},
      {"component disabled only", [](Tree& t) { t.owner.SetEnabled(false); }, true},
  };
  for (const auto& c : cases) {
    auto& parent = Object::Create("parent");
    auto& object = Object::Create("object");
    object.SetParent(&parent);
    auto& off = Object::Create("off");
    off.SetActive(false);
    auto& owner = object.AddComponent<StartsInUpdate>(nullptr);
    owner.StartRoutine(Forever("tick"));
    EXPECT_THAT(Frame(), Contains("tick")) << c.what;

    Tree tree{parent, object, off, owner};
    // An act may destroy the object, after which the plain reference in the tree must not be used;
    // this one reads empty instead.
    const Ref<Object> object_ref = object;
    c.act(tree);
    Frames(1);  // a queued destruction lands
    CallLog::Take();
    // Coming back to life does not revive an ended routine.
    for (Object* o : {&parent, &off, object_ref.get()})
      if (o) o->SetActive(true);
    Frames(2);
    const Calls calls = CallLog::Take();
    // Two frames give two ticks if the routine is still running. None may appear otherwise,
    // although the objects are active again.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "tick"), c.keeps_running ? 2 : 0) << c.what;
    EXPECT_EQ(engine().routines().size(), c.keeps_running ? 1u : 0u) << c.what;
    // Destroying parent takes object with it, except in the case that moved object below off,
    // which the next line covers.
    engine().DestroyImmediate(parent);
    engine().DestroyImmediate(off);
    // Drops the "tick freed" of the routine that was still running, so it does not leak into the
    // next case.
    CallLog::Take();
  }
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  auto& object = Object::Create("sleeping");
  auto& owner = object.AddComponent<StartsInUpdate>(nullptr);
  object.SetActive(false);
  CallLog::Take();

  // The returned id tests false, so a caller can tell that nothing was started. Calling Ticks only
  // creates the coroutine; its body would begin in StartRoutine.
  EXPECT_FALSE(owner.StartRoutine(Ticks("r", NextFrame{}, 1)));
  EXPECT_THAT(CallLog::Take(), IsEmpty()) << "its body never ran";
  EXPECT_THAT(engine().console().lines(),
              ElementsAre("error: StartsInUpdate: a routine cannot start while \"sleeping\" is inactive"));
  // The refused routine is not kept for later: with the object active again, two frames pass and
  // none is there.
  object.SetActive(true);
  Frames(2);
  EXPECT_EQ(engine().routines().size(), 0u);
}

}  // namespace
