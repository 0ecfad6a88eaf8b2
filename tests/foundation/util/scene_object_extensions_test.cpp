// Finding and adding components on scene objects, and the activity notices.

#include "foundation/util/scene_object_extensions.h"

#include <gmock/gmock.h>

#include "engine/core/field_traits.h"
#include "foundation/util/activity_event_notifier.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
using Velnari::FindComponent;
using Velnari::GetOrAddComponent;
using Velnari::Utils::AcitivityEventNotifier;

// Holds nothing, so the tests tell one Label from another by address alone.
class Label : public engine::Component {};

class SceneObjectTest : public EngineTest {
 protected:
  // Registering under a name is what lets a test fetch the type with Find("Label") and add it
  // without the template argument.
  SceneObjectTest() { engine().registry().Register<Label>("Label"); }
};

TEST_F(SceneObjectTest, FindComponentFollowsTheChildPath) {
  // Builds Panel > Top > Title. Panel and Title get a Label and Top gets none, so a search that
  // strayed to a parent or child would show.
  engine::Object& root = engine::Object::Create("Panel");
  engine::Object& title = root.AddChild(engine::Object::CreateDetached("Top"))
                              .AddChild(engine::Object::CreateDetached("Title"));
  Label& own = root.AddComponent<Label>();
  Label& deep = title.AddComponent<Label>();

  EXPECT_EQ(FindComponent<Label>(root, ""), &own);
  EXPECT_EQ(FindComponent<Label>(root, "Top/Title"), &deep);
  EXPECT_EQ(FindComponent<Label>(root, "Top"), nullptr) << "the child has none";
  // Has to stand before the broken path below: a child that exists without the component gives
  // null in silence, and only a path that leads nowhere writes an error.
  EXPECT_TRUE(engine().console().lines().empty());
  EXPECT_EQ(FindComponent<Label>(root, "Top/Missing"), nullptr);
  EXPECT_THAT(engine().console().lines(), ElementsAre("error: find child transform path is error => Top/Missing"));
}

TEST_F(SceneObjectTest, GetOrAddComponentAddsOnlyWhenMissing) {
  engine::Object& object = engine::Object::Create("Cell");
  Label& added = GetOrAddComponent<Label>(object);
  EXPECT_EQ(&GetOrAddComponent<Label>(object), &added);
  // The overload that takes a registered type finds the same component as the template one.
  EXPECT_EQ(&GetOrAddComponent(object, *engine().registry().Find("Label")), &added);
  EXPECT_EQ(object.GetComponents<Label>().size(), 1u);

  Label& named = GetOrAddComponent<Label>(object, "Badge");
  EXPECT_NE(&named, &added);
  EXPECT_EQ(named.object().name(), "Badge");
  EXPECT_EQ(named.object().parent(), &object);
  EXPECT_NE(&GetOrAddComponent<Label>(object, "Badge"), &named) << "each call makes a new child";
  // Both are named "Badge": the call with a name does not look for an existing child, and the
  // calls without one added no child.
  EXPECT_EQ(object.childCount(), 2u);
}

TEST_F(SceneObjectTest, ActivityNoticesFollowEnableAndDisable) {
  engine::Object& listener = engine::Object::Create("Listener");
  // The owner of the subscriptions sits on another object, which stays active while the watched
  // one is switched off and on.
  Label& owner = listener.AddComponent<Label>();
  engine::Object& watched = engine::Object::Create("Watched");
  auto& notifier = watched.AddComponent<AcitivityEventNotifier>();
  std::vector<std::string> heard;
  notifier.onEnable.Subscribe(owner, [&] { heard.push_back("enable"); });
  notifier.onDisable.Subscribe(owner, [&] { heard.push_back("disable"); });
  notifier.onActivityUpdate.Subscribe(owner, [&](bool on) { heard.push_back(on ? "on" : "off"); });

  watched.SetActive(false);
  watched.SetActive(true);
  // Each switch gives its own notice first and the general one with the new state after it.
  EXPECT_THAT(heard, ElementsAre("disable", "off", "enable", "on"));
  engine::DestroyImmediate(watched);  // its last notices still find `heard`
}

}  // namespace
}  // namespace velnari_test
