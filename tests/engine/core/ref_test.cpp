/*
 * Checks what a Ref reads once its target is destroyed, and when that target's memory is really
 * freed. DestroyImmediate empties references at once, while Destroy queues the work for step seven
 * of the frame, between LateUpdate and the end-of-frame routines. Helper components destroy
 * something during a frame or watch it go, and write to CallLog, whose order the tests compare.
 * Destruction and freeing are separate: a component may still use its members until the call that
 * destroyed it returns.
 */
#include "engine/core/ref.h"

#include <numeric>

#include <gmock/gmock.h>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "support/call_log.h"
#include "support/engine_fixture.h"

namespace {

using engine::Object;
using engine::Ref;
using testing::ElementsAre;
using velnari_test::CallLog;
using velnari_test::Probe;

class RefTest : public velnari_test::EngineTest {};

TEST_F(RefTest, ReadsEmptyOnceDestroyedAtOnce) {
  auto& avatar = Object::Create("avatar");
  Probe& body = avatar.AddComponent<Probe>("body");
  auto& hat = Object::Create("hat");
  hat.SetParent(&avatar);
  Probe& brim = hat.AddComponent<Probe>("brim");
  auto& other = Object::Create("other");
  Probe& kept = other.AddComponent<Probe>("kept");
  CallLog::Take();

  // The references are taken while their targets live, so they can only read empty later by
  // noticing the destruction.
  const Ref<Object> avatar_ref = avatar, hat_ref = hat;
  const Ref<Probe> body_ref = body, brim_ref = brim, kept_ref = kept;
  const Ref<engine::Component> as_base = brim_ref;

  engine().DestroyImmediate(kept);
  EXPECT_FALSE(kept_ref);
  EXPECT_TRUE(Ref<Object>(other)) << "destroying a component leaves its object";
  EXPECT_EQ(other.GetComponent<Probe>(), nullptr);

  engine().DestroyImmediate(avatar);
  for (bool still : {bool(avatar_ref), bool(hat_ref), bool(body_ref), bool(brim_ref), bool(as_base)})
    EXPECT_FALSE(still);
  EXPECT_EQ(engine().FindObject("hat"), nullptr);
  // Destroying avatar takes the hat below it along. Within one tree, all OnDisable calls come
  // before the first OnDestroy, parent before child.
  EXPECT_THAT(CallLog::Take(), ElementsAre("kept.OnDisable", "kept.OnDestroy", "body.OnDisable", "brim.OnDisable",
                                           "body.OnDestroy", "brim.OnDestroy"));
}

/// Queues the destruction of `target` in its first Update.
class Destroyer : public engine::Component {
 public:
  explicit Destroyer(Ref<Object> target) : target(target) {}
  Ref<Object> target;
  void Update() override {
    // From the second frame on the target is gone and the reference empty; using it without this
    // test would throw EmptyRefError.
    if (target) engine::Destroy(*target);
  }
};

/// Reports whether `target` is still there at each later step of the frame.
class Watcher : public engine::Component {
 public:
  explicit Watcher(Ref<Object> target) : target(target) {}
  Ref<Object> target;

  void OnEnable() override {
    // Each routine runs up to its first wait right here and logs nothing, because Each waits
    // before it reports.
    StartRoutine(Each(engine::NextFrame{}, "routine"));
    StartRoutine(Each(engine::EndOfFrame{}, "end of frame"));
  }
  void Update() override { Report("update"); }
  void LateUpdate() override { Report("late update"); }

 private:
  void Report(const std::string& step) { CallLog::Add(step + (target ? ": there" : ": gone")); }
  // Both parameters are taken by value, so the coroutine keeps its own copies. A reference to the
  // text would dangle after the first wait, when the caller's temporary is gone. The loop has no
  // end of its own.
  template <class Wait>
  engine::Routine Each(Wait wait, std::string step) {
    for (;;) {
      co_await wait;
      Report(step);
    }
  }
};

TEST_F(RefTest, QueuedDestructionLandsAtStepSeven) {
  auto& target = Object::Create("target");
  target.AddComponent<Probe>("target");
  auto& scene_object = Object::Create("watchers");
  // The Destroyer is added before the Watcher, so the destruction is already queued when the
  // Watcher's Update still finds the target there.
  scene_object.AddComponent<Destroyer>(target);
  scene_object.AddComponent<Watcher>(target);
  CallLog::Take();

  Frames(1);
  EXPECT_THAT(CallLog::Take(),
              ElementsAre("target.Start", "target.Update", "update: there", "routine: there", "target.LateUpdate",
                          "late update: there", "target.OnDisable", "target.OnDestroy", "end of frame: gone"));
  Frames(1);
  EXPECT_THAT(CallLog::Take(), ElementsAre("update: gone", "routine: gone", "late update: gone", "end of frame: gone"));
}

TEST_F(RefTest, QueuedTwiceOrThenAtOnceDestroysOnce) {
  auto& target = Object::Create("target");
  Probe& probe = target.AddComponent<Probe>("target");
  // The target is queued twice and its component once, then all of it is destroyed at once. The
  // frame meets queue entries whose targets are gone and must pass over them.
  engine().Destroy(target);
  engine().Destroy(probe);
  engine().Destroy(target);
  engine().DestroyImmediate(target);
  Frames(1);
  // The log was not emptied after the creation, hence Awake and OnEnable; each closing call
  // appears once.
  EXPECT_THAT(CallLog::Take(), ElementsAre("target.Awake", "target.OnEnable", "target.OnDisable", "target.OnDestroy"));
}

TEST_F(RefTest, UsingAnEmptyRefThrows) {
  auto& gone = Object::Create("gone");
  Probe& gone_probe = gone.AddComponent<Probe>();
  const Ref<Object> destroyed_object = gone;
  const Ref<Probe> destroyed_probe = gone_probe;
  engine().DestroyImmediate(gone);

  // All three kinds of empty have to behave alike: get and empty may be asked freely, while -> and
  // * throw.
  const struct {
    const char* what;
    Ref<Object> object;
    Ref<Probe> probe;
  } cases[] = {
      {"never set", {}, {}},
      {"set to null", nullptr, nullptr},
      {"destroyed", destroyed_object, destroyed_probe},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.object.get(), nullptr) << c.what;
    EXPECT_TRUE(c.probe.empty()) << c.what;
    EXPECT_THROW(c.object->name(), engine::EmptyRefError) << c.what;
    EXPECT_THROW((void)*c.object, engine::EmptyRefError) << c.what;
    EXPECT_THROW(c.probe->label.size(), engine::EmptyRefError) << c.what;
    EXPECT_THROW(Ref<engine::Component>(c.probe)->object(), engine::EmptyRefError) << c.what;
  }
}

// Counts destructor runs, which is how the test tells freed memory from a component that is merely
// destroyed.
int g_freed = 0;

/// Destroys itself (or its object) from inside one of its own calls, then
/// goes on using its members, as the design allows.
class SelfDestroyer : public engine::Component {
 public:
  // No override below tests for kMessage, so such a component does nothing until the host sends
  // "Vanish".
  enum class From { kAwake, kUpdate, kRoutine, kMessage };
  SelfDestroyer() = default;
  SelfDestroyer(From from, bool whole_object) : from(from), whole_object(whole_object) {}
  ~SelfDestroyer() override { ++g_freed; }

  From from = From::kUpdate;
  bool whole_object = true;
  // Lives on the heap, so Vanish really touches storage that the destructor would have released.
  std::vector<int> payload = std::vector<int>(1000, 1);

  static void Describe(engine::Describer<SelfDestroyer>& d) { d.Message("Vanish", &SelfDestroyer::Vanish); }

  void Awake() override {
    if (from == From::kAwake) Vanish();
  }
  void Start() override {
    if (from == From::kRoutine) StartRoutine(VanishLater());
  }
  void Update() override {
    if (from == From::kUpdate) Vanish();
  }
  // The sum of the 1000 ones is appended and logged, giving "doomed 1000 gone". A second run would
  // add up to 2000, so the number also shows that Vanish ran once.
  void Vanish() {
    if (whole_object)
      engine::DestroyImmediate(object());
    else
      engine::Engine::Current().DestroyImmediate(*this);
    // Still ours until this call returns.
    payload.push_back(std::accumulate(payload.begin(), payload.end(), 0));
    CallLog::Add(object().name() + " " + std::to_string(payload.back()) + (alive() ? " alive" : " gone"));
  }

 private:
  // After Vanish the rest of the step still runs and writes to payload. The second wait is where
  // the routine ends, so its last line must not appear in the log.
  engine::Routine VanishLater() {
    co_await engine::NextFrame{};
    Vanish();
    payload.push_back(2);
    co_await engine::NextFrame{};
    CallLog::Add("resumed after destruction");
  }
};

TEST_F(RefTest, MemoryIsFreedOnlyAfterTheRunningCallReturns) {
  engine().registry().Register<SelfDestroyer>("SelfDestroyer");
  using From = SelfDestroyer::From;
  const struct {
    const char* what;
    From from;
    bool whole_object;
  } cases[] = {
      {"object, from Awake between frames", From::kAwake, true},
      {"object, from Update", From::kUpdate, true},
      {"component, from Update", From::kUpdate, false},
      {"object, from a routine", From::kRoutine, true},
      {"object, from a host message", From::kMessage, true},
      {"component, from a host message", From::kMessage, false},
  };
  for (const auto& c : cases) {
    g_freed = 0;
    auto& object = Object::Create("doomed");
    // With kAwake the object is destroyed inside AddComponent, so the reference is made from a
    // component already gone and has to be empty from the start.
    const Ref<SelfDestroyer> ref = object.AddComponent<SelfDestroyer>(c.from, c.whole_object);
    if (c.from == From::kMessage) engine().SendMessage("doomed", "Vanish", std::nullopt);
    // The routine case needs the first frame for Start and the second for the destruction; the
    // third would expose a routine that wrongly resumed.
    Frames(3);

    EXPECT_THAT(CallLog::Take(), ElementsAre("doomed 1000 gone")) << c.what;
    EXPECT_FALSE(ref) << c.what;
    EXPECT_EQ(g_freed, 1) << c.what << ": memory must be freed once the call has returned";
    if (c.whole_object) {
      EXPECT_EQ(engine().FindObject("doomed"), nullptr) << c.what;
    } else {
      // Here the object outlived its component. Left in place, it would be a second "doomed" for
      // the next case to find.
      engine().DestroyImmediate(object);
    }
  }
}

}  // namespace
