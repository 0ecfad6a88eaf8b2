/*
 * Pins down when the engine calls a component's callbacks, and in which order, as objects are
 * created, switched, moved and destroyed. Probes write "<name>.<callback>" to the shared CallLog;
 * a test acts, then takes the log and compares it with the exact list expected. Taking also
 * empties the log, so a test discards its set-up calls that way before the step it measures. The
 * helper components disturb the sequence from inside a callback: one adds objects, one throws, one
 * removes itself or its object.
 */
#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/core/object.h"
#include "engine/core/field_traits.h"
#include "support/call_log.h"
#include "support/engine_fixture.h"

namespace {

using engine::Object;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using velnari_test::CallLog;
using velnari_test::Probe;

// Gives the tests a view of one frame reduced to its Update and LateUpdate calls.
class ActivationTest : public velnari_test::EngineTest {
 protected:
  /// The calls of the next frame that are per-frame callbacks.
  std::vector<std::string> UpdatesOfOneFrame() {
    Frames(1);
    std::vector<std::string> updates;
    // "LateUpdate" ends with "Update" too, so one test keeps both kinds and drops "a.Start" or
    // "a.OnEnable". The whole log is taken, so entries from before the frame must be cleared
    // first.
    for (auto& call : CallLog::Take())
      if (call.ends_with("Update")) updates.push_back(call);
    return updates;
  }
};

TEST_F(ActivationTest, AwakeRunsInsideTheCallThatCreatesOrFirstActivates) {
  auto& active = Object::Create("active");
  active.AddComponent<Probe>("added");
  // No frame has run yet: both calls were made inside AddComponent.
  EXPECT_THAT(CallLog::Take(), ElementsAre("added.Awake", "added.OnEnable"));

  auto& parent = Object::Create("parent");
  // Switched off before the child and its probe arrive, so the probe is added below an inactive
  // object and its Awake is held back.
  parent.SetActive(false);
  auto& child = Object::Create("child");
  child.SetParent(&parent);
  child.AddComponent<Probe>("dormant");
  auto template_root = Object::CreateDetached("template");
  template_root->AddComponent<Probe>("template");
  // Two frames, to show that Start comes in the first and does not repeat in the second.
  Frames(2);
  EXPECT_THAT(CallLog::Take(), ElementsAre("added.Start", "added.Update", "added.LateUpdate", "added.Update",
                                           "added.LateUpdate"))
      << "nothing below an inactive object or in a template is called";

  parent.SetActive(true);
  EXPECT_THAT(CallLog::Take(), ElementsAre("dormant.Awake", "dormant.OnEnable"));
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_THAT(CallLog::Take(), ElementsAre("dormant.OnDisable", "dormant.OnEnable")) << "Awake comes once";

  engine().DestroyImmediate(*template_root);
  EXPECT_THAT(CallLog::Take(), IsEmpty()) << "a component never awoken gets no OnDestroy";
}

TEST_F(ActivationTest, EnableCallbacksFollowTheHierarchy) {
  auto& parent = Object::Create("parent");
  parent.AddComponent<Probe>("parent");
  auto& child = Object::Create("child");
  child.SetParent(&parent);
  Probe& child_probe = child.AddComponent<Probe>("child");
  auto& elsewhere = Object::Create("elsewhere");
  elsewhere.SetActive(false);
  // Drops the Awake and OnEnable calls of the set-up.
  CallLog::Take();

  // The steps build on one another, so their order matters. A component counts as enabled when its
  // own switch, its object's and those of all objects above are on; a callback comes when that
  // result changes, not when a single switch does. Hence the empty lists: below an inactive parent
  // a switch is remembered and shows its effect when the parent comes back. At the last step the
  // child has moved to the root, so destroying the parent does not touch it.
  const struct {
    const char* what;
    std::function<void()> step;
    std::vector<std::string> expected;
  } steps[] = {
      {"parent off", [&] { parent.SetActive(false); }, {"parent.OnDisable", "child.OnDisable"}},
      {"child off below an inactive parent", [&] { child.SetActive(false); }, {}},
      {"parent on, child still off", [&] { parent.SetActive(true); }, {"parent.OnEnable"}},
      {"child on", [&] { child.SetActive(true); }, {"child.OnEnable"}},
      {"component off", [&] { child_probe.SetEnabled(false); }, {"child.OnDisable"}},
      {"parent off, child's component already off", [&] { parent.SetActive(false); }, {"parent.OnDisable"}},
      {"component on below an inactive parent", [&] { child_probe.SetEnabled(true); }, {}},
      {"parent on", [&] { parent.SetActive(true); }, {"parent.OnEnable", "child.OnEnable"}},
      {"moved below an inactive object", [&] { child.SetParent(&elsewhere); }, {"child.OnDisable"}},
      {"moved to the root", [&] { child.SetParent(nullptr); }, {"child.OnEnable"}},
      {"destroyed", [&] { engine().DestroyImmediate(parent); }, {"parent.OnDisable", "parent.OnDestroy"}},
  };
  for (const auto& s : steps) {
    s.step();
    EXPECT_EQ(CallLog::Take(), s.expected) << s.what;
  }
}

/// Adds a new object with a probe from its Start, or from its first Update.
class Spawner : public engine::Component {
 public:
  explicit Spawner(bool in_update) : in_update(in_update) {}
  bool in_update;
  // Keeps Update from spawning again in every later frame; Start needs no such guard, as it runs
  // once.
  bool spawned = false;
  void Start() override {
    if (!in_update) Spawn();
  }
  void Update() override {
    if (in_update && !spawned) Spawn();
  }

 private:
  void Spawn() {
    spawned = true;
    Object::Create("spawned").AddComponent<Probe>("late");
  }
};

// The new object is awake and enabled at once, but its Start waits for the next frame, and it gets
// no Update before that. This holds whether it was added during the starts or during the updates.
// The Spawner logs nothing itself, so "early" marks where the frame stands.
TEST_F(ActivationTest, StartRunsOnceForComponentsThatExistedWhenStartsBegan) {
  const struct {
    bool in_update;
    // Added in Start, "late" wakes before early.Update; added in Update, after it. Neither list
    // has late.Start, late.Update or late.LateUpdate.
    std::vector<std::string> first_frame;
  } cases[] = {
      {false, {"early.Start", "late.Awake", "late.OnEnable", "early.Update", "early.LateUpdate"}},
      {true, {"early.Start", "early.Update", "late.Awake", "late.OnEnable", "early.LateUpdate"}},
  };
  for (const auto& c : cases) {
    auto& spawner = Object::Create("spawner");
    spawner.AddComponent<Probe>("early");
    spawner.AddComponent<Spawner>(c.in_update);
    CallLog::Take();

    Frames(1);
    EXPECT_EQ(CallLog::Take(), c.first_frame) << (c.in_update ? "added in Update" : "added in Start");
    // The second frame runs late.Start ahead of all updates, early.Update included.
    Frames(1);
    EXPECT_THAT(CallLog::Take(),
                ElementsAre("late.Start", "early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate"));
    Frames(1);
    EXPECT_THAT(CallLog::Take(), ElementsAre("early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate"));

    engine().DestroyImmediate(spawner);
    // The spawned object stands at the root, not below the spawner, so it must be removed by name.
    // Left alive, its probe would add its calls to the next case.
    engine().DestroyImmediate(*engine().FindObject("spawned"));
    CallLog::Take();
  }
}

TEST_F(ActivationTest, StartWaitsForTheComponentToBeEnabled) {
  auto& object = Object::Create("object");
  Probe& probe = object.AddComponent<Probe>("probe");
  // Awake and OnEnable have already run inside AddComponent; Start has not, as no frame has
  // passed.
  probe.SetEnabled(false);
  Frames(2);
  // What the two frames logged is not compared, but a Start spent in them would be missing from
  // the list below.
  CallLog::Take();
  probe.SetEnabled(true);
  Frames(1);
  EXPECT_THAT(CallLog::Take(), ElementsAre("probe.OnEnable", "probe.Start", "probe.Update", "probe.LateUpdate"));
}

TEST_F(ActivationTest, PerFrameCallbacksRunInEnableOrderUpdatesFirst) {
  auto& object = Object::Create("object");
  object.AddComponent<Probe>("a");
  Probe& b = object.AddComponent<Probe>("b");
  object.AddComponent<Probe>("c");
  Frames(1);
  CallLog::Take();
  EXPECT_THAT(UpdatesOfOneFrame(), ElementsAre("a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                               "c.LateUpdate"));
  // Switching off and on puts b at the end of the order: a, b, c becomes a, c, b, for Update and
  // LateUpdate alike. The order of the components on the object does not change that.
  b.SetEnabled(false);
  b.SetEnabled(true);
  EXPECT_THAT(UpdatesOfOneFrame(), ElementsAre("a.Update", "c.Update", "b.Update", "a.LateUpdate", "c.LateUpdate",
                                               "b.LateUpdate"));
}

/// Throws from the one callback named by `in`.
class Thrower : public engine::Component {
 public:
  explicit Thrower(std::string in, bool standard = true) : in(std::move(in)), standard(standard) {}
  std::string in;
  bool standard;

  void Awake() override { MaybeThrow("Awake"); }
  void OnEnable() override { MaybeThrow("OnEnable"); }
  void Start() override { MaybeThrow("Start"); }
  void Update() override { MaybeThrow("Update"); }
  void LateUpdate() override { MaybeThrow("LateUpdate"); }
  void OnDisable() override { MaybeThrow("OnDisable"); }
  void OnDestroy() override { MaybeThrow("OnDestroy"); }

 private:
  // Logs before it throws, so the call shows in the log even when it fails.
  void MaybeThrow(const char* callback) {
    CallLog::Add(std::string("thrower.") + callback);
    if (in != callback) return;
    if (standard) throw std::runtime_error("boom in " + in);
    // Not a std::exception, so there is no text to quote: the console line for this case ends
    // after "failed".
    throw 42;
  }
};

TEST_F(ActivationTest, AnExceptionEndsOnlyItsCallbackAndIsLogged) {
  engine().registry().Register<Thrower>("Thrower");
  const struct {
    const char* in;
    bool standard;
    const char* logged;
  } cases[] = {
      {"Awake", true, "error: Thrower.Awake failed: boom in Awake"},
      {"OnEnable", true, "error: Thrower.OnEnable failed: boom in OnEnable"},
      {"Start", true, "error: Thrower.Start failed: boom in Start"},
      {"Update", true, "error: Thrower.Update failed: boom in Update"},
      {"Update", false, "error: Thrower.Update failed"},
      {"LateUpdate", true, "error: Thrower.LateUpdate failed: boom in LateUpdate"},
      {"OnDisable", true, "error: Thrower.OnDisable failed: boom in OnDisable"},
      {"OnDestroy", true, "error: Thrower.OnDestroy failed: boom in OnDestroy"},
  };
  // The expected list is the same for every row. A component whose Awake threw still gets
  // OnEnable, Start and its updates, and one that threw in Update is called again in the next
  // frame. The neighbour comes after the thrower in each pair, where a throw that escaped would
  // cut it off.
  for (const auto& c : cases) {
    auto& object = Object::Create("object");
    object.AddComponent<Thrower>(c.in, c.standard);
    object.AddComponent<Probe>("neighbour");
    EXPECT_NO_THROW(Frames(2)) << c.in;
    // Outside the frames, so that OnDisable and OnDestroy fall in one call: both components are
    // disabled before either is destroyed.
    engine().DestroyImmediate(object);
    EXPECT_THAT(CallLog::Take(),
                ElementsAre("thrower.Awake", "thrower.OnEnable", "neighbour.Awake", "neighbour.OnEnable",
                            "thrower.Start", "neighbour.Start", "thrower.Update", "neighbour.Update",
                            "thrower.LateUpdate", "neighbour.LateUpdate", "thrower.Update", "neighbour.Update",
                            "thrower.LateUpdate", "neighbour.LateUpdate", "thrower.OnDisable", "neighbour.OnDisable",
                            "thrower.OnDestroy", "neighbour.OnDestroy"))
        << "a throw in " << c.in << " stops no other call";
    // Compares whole lines, so the row without a message is not satisfied by the longer line of
    // the Update row before it.
    EXPECT_THAT(engine().console().lines(), Contains(c.logged)) << c.in;
  }
}

/// Destroys itself, or its whole object, from one of its callbacks.
class Remover : public engine::Component {
 public:
  Remover(std::string in, bool whole_object) : in(std::move(in)), whole_object(whole_object) {}
  std::string in;
  bool whole_object;
  void Awake() override { MaybeRemove("Awake"); }
  void OnEnable() override { MaybeRemove("OnEnable"); }
  void OnDisable() override { MaybeRemove("OnDisable"); }
  void OnDestroy() override {
    // Logged before the removal, so a second OnDestroy would show as a second entry. The other
    // callbacks are not logged.
    CallLog::Add("remover.OnDestroy");
    MaybeRemove("OnDestroy");
  }

 private:
  // Removes either this one component, leaving its object alive, or the object with everything on
  // it.
  void MaybeRemove(const char* callback) {
    if (in != callback) return;
    if (whole_object)
      engine::DestroyImmediate(object());
    else
      engine::Engine::Current().DestroyImmediate(*this);
  }
};

TEST_F(ActivationTest, EveryNeighbourIsCalledWhenOneRemovesItself) {
  // One tree: first component and first child remove themselves as the
  // root's activity changes; their later siblings must still be called.
  const struct {
    // The callback in which both removers act. The first remover.OnDestroy in each list is the
    // component on the root, the second the child object that destroys itself.
    const char* in;
    bool root_becomes_active;
    std::vector<std::string> expected;
  } cases[] = {
      {"Awake",
       true,
       {"remover.OnDestroy", "after.Awake", "after.OnEnable", "remover.OnDestroy", "child after.Awake",
        "child after.OnEnable"}},
      {"OnEnable",
       true,
       {"remover.OnDestroy", "after.Awake", "after.OnEnable", "remover.OnDestroy", "child after.Awake",
        "child after.OnEnable"}},
      {"OnDisable", false, {"remover.OnDestroy", "after.OnDisable", "remover.OnDestroy", "child after.OnDisable"}},
  };
  for (const auto& c : cases) {
    auto& root = Object::Create("root");
    // Inactive while the tree is built, so no remover wakes, and so none acts, before the step
    // under test.
    root.SetActive(false);
    // The first pass puts a remover on the root itself, the second on a child object of its own.
    // Both come before the probes below, as a removal can make a walk skip only what follows it.
    for (bool whole_object : {false, true}) {
      auto& holder = whole_object ? Object::Create("remover") : root;
      if (whole_object) holder.SetParent(&root);
      holder.AddComponent<Remover>(c.in, whole_object);
    }
    root.AddComponent<Probe>("after");
    Object::Create("child after").SetParent(&root);
    // Added after the object has been placed under the inactive root; added sooner, it would wake
    // at once.
    root.FindChild("child after")->AddComponent<Probe>("child after");
    // OnDisable needs a tree that is already active. Activating it removes nothing here, as the
    // removers act in OnDisable alone.
    if (!c.root_becomes_active) {
      root.SetActive(true);
      CallLog::Take();
    }

    root.SetActive(c.root_becomes_active);
    EXPECT_EQ(CallLog::Take(), c.expected) << "removed in " << c.in;
    engine().DestroyImmediate(root);
    CallLog::Take();
  }
}

TEST_F(ActivationTest, OnDestroyComesOnceWhateverItDestroys) {
  const struct {
    const char* what;
    bool remove_object_first;  // otherwise the component is removed first
    bool removes_whole_object;
  } cases[] = {
      {"component removed, it removes itself again", false, false},
      {"component removed, it removes its object", false, true},
      {"object removed, the component removes itself", true, false},
      {"object removed, the component removes the object again", true, true},
  };
  for (const auto& c : cases) {
    auto& object = Object::Create("object");
    auto& remover = object.AddComponent<Remover>("OnDestroy", c.removes_whole_object);
    // Turns false once the object is destroyed, so it can be asked afterwards where a plain
    // reference could not.
    const engine::Ref<Object> object_ref = object;
    if (c.remove_object_first)
      engine().DestroyImmediate(object);
    else
      engine().DestroyImmediate(remover);
    // A frame on top, so that a second OnDestroy put off until then would be caught as well.
    Frames(1);
    EXPECT_THAT(CallLog::Take(), ElementsAre("remover.OnDestroy")) << c.what;
    // The object survives in the first row alone, where the component is removed and then removes
    // just itself; in the others the object goes too.
    EXPECT_EQ(bool(object_ref), !c.remove_object_first && !c.removes_whole_object) << c.what;
    if (object_ref) engine().DestroyImmediate(*object_ref);
  }
}

}  // namespace
