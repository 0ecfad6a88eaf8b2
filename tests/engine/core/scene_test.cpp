/*
 * Exercises scene loading by writing JSON scene files, requesting loads and stepping frames, then
 * checking the active scene, the callback log, the console and the two load signals. A request for
 * a known scene only queues work, so a test has to call Frames() before it looks for the result.
 * The fixture registers the component types that scene files name and turns each load signal into
 * an entry in a vector, so order and count can both be checked. CallLog is shared by the probes,
 * and Take() empties it, which lets a test drop the callbacks of its setup before the part it
 * measures.
 */
#include "engine/core/scene_manager.h"

#include <stdexcept>
#include <utility>

#include <gmock/gmock.h>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/scene_file.h"
#include "support/call_log.h"
#include "support/engine_fixture.h"

namespace {

using engine::Object;
using engine::Ref;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using velnari_test::CallLog;
using velnari_test::Probe;

/// Points at other objects of its scene.
class Pointer : public engine::Component {
 public:
  Ref<Object> target;
  Ref<Probe> probe;
  // The quoted names are the keys a scene file uses and the names that load errors report. In the
  // file a reference is written as {"ref": id} and resolved to an object, or to that object's
  // Probe.
  static void Describe(engine::Describer<Pointer>& d) { d.Field("target", &Pointer::target).Field("probe", &Pointer::probe); }
};

/// A scene of one root object with a probe labelled like the scene.
std::string OneProbe(const std::string& label) {
  // The label is pasted in unescaped, so it must not contain a quote or a backslash.
  // OneProbe("home") gives {"objects": [{"name": "home", "components": [{"type": "Probe", "label":
  // "home"}]}]}.
  return R"({"objects": [{"name": ")" + label + R"(", "components": [{"type": "Probe", "label": ")" + label +
         R"("}]}]})";
}

class SceneTest : public velnari_test::EngineTest {
 protected:
  SceneTest() {
    // The registered text must equal the "type" value in the scene files; a type that is not
    // registered makes the load fail as an unknown component.
    engine().registry().Register<Probe>("Probe");
    engine().registry().Register<Pointer>("Pointer");
    engine().scenes().sceneLoaded.Subscribe(listener_, [this](engine::Scene& s) { landed_.push_back(s.name()); });
    engine().scenes().sceneLoadFailed.Subscribe(
        listener_,
        [this](const std::string& scene, const std::string& why) { failed_.push_back(scene + " | " + why); });
  }
  std::string active() { return engine().scenes().activeScene()->name(); }

  engine::Tracked listener_;
  std::vector<std::string> landed_;
  std::vector<std::string> failed_;  // "scene | why", once per failed load
};

TEST_F(SceneTest, KnowsTheSceneFilesOfItsFolder) {
  WriteScene("Home", OneProbe("home"));
  WriteScene("Film", OneProbe("film"));
  // Two decoys: a file with another extension, and a folder whose own name ends in .json. Neither
  // may be listed, nor may the scene file inside the folder.
  dir().Write("packaged/scenes/notes.txt", "not a scene");
  dir().Write("packaged/scenes/folder.json/inside.json", OneProbe("inside"));
  engine().scenes().SetSceneFolder(dir() / "packaged/scenes");

  // Home was written first, so this order shows that names are sorted and not listed as created.
  EXPECT_THAT(engine().scenes().names(), ElementsAre("Film", "Home"));
  EXPECT_FALSE(engine().scenes().Has("notes"));
  // An unknown scene is refused at the request itself: the synchronous call throws, the
  // asynchronous one returns null and logs. The exact match on the console shows that the throwing
  // call adds no line of its own.
  EXPECT_THROW(engine().scenes().LoadScene("Greeting"), engine::SceneError);
  EXPECT_EQ(engine().scenes().LoadSceneAsync("folder"), nullptr);
  EXPECT_THAT(engine().console().lines(), ElementsAre("error: scene \"folder\" cannot be loaded: it is not known"));
  Frames(1);
  EXPECT_EQ(active(), "") << "nothing was loaded";
}

TEST_F(SceneTest, ALoadLandsAtStepOneOfTheNextFrame) {
  WriteScene("Old", OneProbe("old"));
  WriteScene("New", R"({"objects": [
      {"name": "New", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Probe", "label": "new"}, {"type": "Probe", "label": "off", "enabled": false}],
       "children": [{"name": "hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]}]}
  ]})");
  auto& kept = Object::Create("kept");
  kept.AddComponent<Probe>("kept");
  kept.DontDestroyOnLoad();
  engine().scenes().LoadScene("Old");
  Frames(1);
  // Drops the callbacks of the first load and of the kept probe, including its Start, so the list
  // below holds one frame only.
  CallLog::Take();

  engine().scenes().LoadScene("New");
  EXPECT_EQ(active(), "Old");
  EXPECT_TRUE(engine().scenes().IsLoading("New"));
  EXPECT_THAT(CallLog::Take(), IsEmpty());

  Frames(1);
  // The old scene is torn down before the new one wakes. The disabled "off" gets Awake but no
  // OnEnable, Start or Update, and "hidden" gets nothing because its object is inactive. Start
  // precedes the first Update, and the kept scene updates before the loaded one.
  EXPECT_THAT(CallLog::Take(),
              ElementsAre("old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable", "off.Awake", "new.Start",
                          "kept.Update", "new.Update", "kept.LateUpdate", "new.LateUpdate"));
  EXPECT_EQ(active(), "New");
  EXPECT_THAT(landed_, ElementsAre("Old", "New"));

  Object* loaded = engine().FindObject("New");
  ASSERT_NE(loaded, nullptr);
  EXPECT_NEAR(glm::distance(loaded->transform().position(), glm::dvec3(1, 2, 3)), 0, 1e-12);
  // File rotations are in degrees: 90 about y turns forward from (0, 0, 1) to (1, 0, 0).
  EXPECT_NEAR(glm::distance(loaded->transform().forward(), glm::dvec3(1, 0, 0)), 0, 1e-12);
  EXPECT_EQ(loaded->transform().localScale(), glm::dvec3(2));
  EXPECT_FALSE(loaded->child(0).activeSelf());
}

TEST_F(SceneTest, AsynchronousLoadsLandInRequestOrderOnePerFrame) {
  for (const char* name : {"A", "B", "C", "Now"}) WriteScene(name, OneProbe(name));
  auto& scenes = engine().scenes();
  const auto a = scenes.LoadSceneAsync("A");
  const auto b = scenes.LoadSceneAsync("B");
  scenes.LoadScene("Now");  // a synchronous load goes first
  const auto c = scenes.LoadSceneAsync("C");

  // One row per frame. The requests came as A, B, Now, C, but Now overtakes the waiting A and B,
  // which gives Now, A, B, C. The fifth row repeats the fourth to show that an empty queue leaves
  // C in place and the operations done.
  const struct {
    const char* active;
    bool a_done, b_done, c_done;
  } frames[] = {{"Now", false, false, false}, {"A", true, false, false}, {"B", true, true, false},
                {"C", true, true, true},      {"C", true, true, true}};
  for (const auto& f : frames) {
    Frames(1);
    EXPECT_EQ(active(), f.active);
    EXPECT_EQ(a->isDone(), f.a_done) << f.active;
    EXPECT_EQ(b->isDone(), f.b_done) << f.active;
    EXPECT_EQ(c->isDone(), f.c_done) << f.active;
    EXPECT_FLOAT_EQ(c->progress(), f.c_done ? 1.f : 0.f) << f.active;
    EXPECT_THAT(engine().console().lines(), IsEmpty());
  }
  EXPECT_THAT(landed_, ElementsAre("Now", "A", "B", "C")) << "each load raises sceneLoaded once";
  EXPECT_EQ(scenes.loadedScenes().size(), 2u) << "the kept scene and the last one";
}

TEST_F(SceneTest, AHeldLoadWaitsAtNinetyPercent) {
  WriteScene("Held", OneProbe("held"));
  WriteScene("Next", OneProbe("next"));
  const auto held = engine().scenes().LoadSceneAsync("Held");
  // Has to be cleared before the next frame, since that frame would otherwise land the load.
  held->allowSceneActivation = false;
  const auto next = engine().scenes().LoadSceneAsync("Next");

  // One frame is enough for a load that is not held, so five show that the hold does not run out.
  Frames(5);
  EXPECT_FLOAT_EQ(held->progress(), engine::SceneManager::kActivationHold);
  EXPECT_FALSE(held->isDone());
  EXPECT_FALSE(next->isDone()) << "later loads wait behind a held one";
  EXPECT_EQ(active(), "");
  EXPECT_THAT(CallLog::Take(), IsEmpty()) << "a held scene's objects do not wake";

  held->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(held->isDone());
  EXPECT_FLOAT_EQ(held->progress(), 1.f);
  EXPECT_EQ(active(), "Held");
  // Next needs a frame of its own, because one load lands per frame even when the queue has just
  // been released.
  Frames(1);
  EXPECT_EQ(active(), "Next");
}

TEST_F(SceneTest, AnErrorInAFileNamesTheFileAndTheObject) {
  const struct {
    const char* what;
    const char* object;
    // Matched as a part of the whole text, so the "label" case can stop after the field name and
    // leave the rest of the wording open. A fault in a child names the child: "Hand", not
    // "Avatar".
    const char* message;
  } cases[] = {
      {"unknown component", R"({"name": "Avatar", "components": [{"type": "Hat"}]})",
       R"(scene file Broken.json, object "Avatar": unknown component "Hat")"},
      {"unknown field", R"({"name": "Avatar", "components": [{"type": "Probe", "colour": 3}]})",
       R"(scene file Broken.json, object "Avatar": component "Probe" has no field "colour")"},
      {"dangling reference", R"({"name": "Avatar", "components": [{"type": "Pointer", "target": {"ref": "ghost"}}]})",
       R"(scene file Broken.json, object "Avatar": field "target": dangling reference to "ghost")"},
      {"reference to an object without the component",
       R"({"name": "Avatar", "id": "me", "components": [{"type": "Pointer", "probe": {"ref": "me"}}]})",
       R"(scene file Broken.json, object "Avatar": field "probe": reference to "Avatar", which has no such component)"},
      {"unknown key", R"({"name": "Avatar", "colour": "red"})",
       R"(scene file Broken.json, object "Avatar": unknown key "colour")"},
      {"short vector", R"({"name": "Avatar", "position": [1, 2]})",
       R"(scene file Broken.json, object "Avatar": expected 3 numbers)"},
      {"field of the wrong type", R"({"name": "Avatar", "components": [{"type": "Probe", "label": 5}]})",
       R"(scene file Broken.json, object "Avatar": field "label": )"},
      {"enabled not true or false", R"({"name": "Avatar", "components": [{"type": "Probe", "enabled": "yes"}]})",
       R"(scene file Broken.json, object "Avatar": component "Probe": "enabled" must be true or false)"},
      {"name not a text", R"({"name": 5})", R"(scene file Broken.json: an object's name must be a text)"},
      {"deep in the tree", R"({"name": "Avatar", "children": [{"name": "Hand", "components": [{"type": "Glove"}]}]})",
       R"(scene file Broken.json, object "Hand": unknown component "Glove")"},
  };
  WriteScene("Good", OneProbe("good"));
  engine().scenes().LoadScene("Good");
  Frames(1);
  for (const auto& c : cases) {
    // A sound object comes first, so the message has to pick out the faulty one and not simply the
    // first in the file.
    WriteScene("Broken", std::string(R"({"objects": [{"name": "Other"}, )") + c.object + "]}");
    try {
      engine::ReadSceneFile(dir() / "packaged/scenes/Broken.json", engine().registry());
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": read without error";
    } catch (const engine::SceneError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.what << ": not a SceneError: " << e.what();
    }

    // The same file now goes through the manager. The request is accepted because the scene is
    // known; its content fails during the frame, where the error must become a failed operation
    // and must not escape.
    const auto op = engine().scenes().LoadSceneAsync("Broken");
    EXPECT_NO_THROW(Frames(1)) << c.what;
    EXPECT_TRUE(op->failed()) << c.what;
    EXPECT_THAT(engine().console().lines(), Contains(HasSubstr(c.message))) << c.what;
    // The exchange empties failed_ for the next case. Without it the second case would find two
    // entries, and ElementsAre accepts exactly one.
    EXPECT_THAT(std::exchange(failed_, {}), ElementsAre(AllOf(StartsWith("Broken | "), HasSubstr(c.message))))
        << c.what;
    EXPECT_EQ(active(), "Good") << c.what << ": a failed load leaves the scene as it was";
  }
  EXPECT_THAT(CallLog::Take(), Not(Contains("good.OnDestroy")));
  EXPECT_THAT(landed_, ElementsAre("Good"));
}

/// Cannot be made.
class Fragile : public engine::Component {
 public:
  // Throws something other than a SceneError, so the load must also cope with exceptions that
  // component code raises.
  Fragile() { throw std::runtime_error("out of glue"); }
};

TEST_F(SceneTest, AComponentThatCannotBeMadeFailsTheWholeLoad) {
  engine().registry().Register<Fragile>("Fragile");
  WriteScene("Good", OneProbe("good"));
  WriteScene("Fragile", R"({"objects": [{"name": "Vase", "components": [{"type": "Fragile"}]}]})");
  engine().scenes().LoadScene("Good");
  Frames(1);

  engine().scenes().LoadScene("Fragile");
  // Three frames, so that a failed load left in the queue would be tried again and log a second
  // line.
  EXPECT_NO_THROW(Frames(3));
  EXPECT_THAT(engine().console().lines(), ElementsAre("error: scene \"Fragile\" cannot be loaded: out of glue"));
  EXPECT_THAT(failed_, ElementsAre("Fragile | scene \"Fragile\" cannot be loaded: out of glue"));
  EXPECT_EQ(active(), "Good");
  EXPECT_FALSE(engine().scenes().IsLoading("Fragile"));
}

TEST_F(SceneTest, KeptObjectsSurviveLoads) {
  WriteScene("First", R"({"objects": [
      {"name": "Keeper", "components": [{"type": "Probe", "label": "keeper"}],
       "children": [{"name": "Kept child"}]},
      {"name": "Parent", "children": [{"name": "Not a root"}]}
  ]})");
  WriteScene("Second", OneProbe("second"));
  engine().scenes().LoadScene("First");
  Frames(1);
  // Held as Ref because the test asks later whether the objects still exist: a Ref turns false
  // once its object is destroyed, where a raw pointer would dangle.
  const Ref<Object> keeper = engine().FindObject("Keeper");
  const Ref<Object> not_root = engine().FindObject("Not a root");
  keeper->DontDestroyOnLoad();
  // Refused with a warning, so this object stays in First and is destroyed with it.
  not_root->DontDestroyOnLoad();
  EXPECT_THAT(engine().console().lines(), ElementsAre("warning: DontDestroyOnLoad only works on root objects: Not a root"));
  CallLog::Take();

  // Loading Second unloads First; loading First again then makes another Keeper beside the kept
  // one, which the final lookup has to tell apart.
  for (const char* scene : {"Second", "First"}) {
    engine().scenes().LoadScene(scene);
    Frames(1);
    ASSERT_TRUE(keeper) << scene;
    EXPECT_EQ(keeper->scene(), &engine().scenes().keptScene());
    EXPECT_EQ(keeper->childCount(), 1u);
    EXPECT_THAT(CallLog::Take(), Contains("keeper.Update"));
  }
  EXPECT_FALSE(not_root);
  EXPECT_EQ(engine().FindObject("Keeper"), keeper.get()) << "the kept one is found first";
}

TEST_F(SceneTest, FindsActiveObjectsByNameAndComponentsByType) {
  WriteScene("Shop", R"({"objects": [
      {"name": "Shelf", "children": [
          {"name": "Box", "active": false, "components": [{"type": "Probe", "label": "hidden box"}]}]},
      {"name": "Closed", "active": false, "children": [{"name": "Inside"}]},
      {"name": "Box", "components": [{"type": "Probe", "label": "box"}]}
  ]})");
  engine().scenes().LoadScene("Shop");
  Frames(1);

  Object* box = engine().FindObject("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parent(), nullptr) << "the inactive box is skipped";
  EXPECT_EQ(engine().FindObject("Inside"), nullptr) << "below an inactive object";
  EXPECT_EQ(engine().FindObject("Nowhere"), nullptr);
  // Find on an object does return an inactive child, unlike the engine-wide search above.
  EXPECT_EQ(engine().FindObject("Shelf")->Find("Box")->name(), "Box");

  ASSERT_NE(engine().FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(engine().FindObjectOfType<Probe>()->label, "box");
  // With true, inactive objects count as well, and the box under Shelf comes before the root Box
  // in the file.
  EXPECT_EQ(engine().FindObjectOfType<Probe>(true)->label, "hidden box");
  EXPECT_EQ(engine().FindObjectOfType<Pointer>(true), nullptr);
}

}  // namespace

namespace {

std::vector<std::string> ChildNames(const Object& parent) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < parent.childCount(); ++i) names.push_back(parent.child(i).name());
  return names;
}

TEST_F(SceneTest, ASiblingIndexMovesAnObjectAmongItsSiblings) {
  WriteScene("Rows", R"({"objects": [{"name": "List", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})");
  engine().scenes().LoadScene("Rows");
  Frames(1);
  Object& list = *engine().FindObject("List");
  // The index is the place after the move: taking A out of A, B, C leaves B, C, and putting it in
  // at 2 gives B, C, A.
  const struct {
    const char* name;
    std::size_t index;
    std::vector<std::string> expected;
  } cases[] = {
      {"C", 0, {"C", "A", "B"}},
      {"C", 1, {"A", "C", "B"}},
      {"A", 2, {"B", "C", "A"}},
      {"A", 99, {"B", "C", "A"}},  // past the end: last
  };
  for (const auto& c : cases) {
    // The lookup can come before the reset, since reordering moves the same objects. From C, A, B
    // the reset passes through C, B, A and C, A, B to A, B, C.
    Object* o = list.FindChild(c.name);
    // From the order A, B, C each time.
    for (const char* n : {"A", "B", "C"}) list.FindChild(n)->SetAsLastSibling();
    o->SetSiblingIndex(c.index);
    EXPECT_EQ(ChildNames(list), c.expected) << c.name << " to " << c.index;
    // Three children make 2 the highest index, so a request for 99 reads back as 2.
    EXPECT_EQ(o->siblingIndex(), std::min<std::size_t>(c.index, 2));
  }
}

}  // namespace
