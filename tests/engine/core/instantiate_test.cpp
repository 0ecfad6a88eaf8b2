/*
 * Checks that one Describe list drives both the reading of a component from a scene file and its
 * copying by Instantiate. The tests compare plain values as one text and references by address,
 * because a reference into the copied tree has to move to the copy while one to the outside stays
 * as it was. Waking writes to the shared CallLog, so the log shows which components woke, in what
 * order and with what field values. Each Take empties that log, so what came before does not count
 * in the next check.
 */
#include "engine/core/instantiate.h"

#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/scene_file.h"
#include "support/call_log.h"
#include "support/engine_fixture.h"

namespace {

using engine::Object;
using engine::Ref;
using testing::ElementsAre;
using testing::IsEmpty;
using velnari_test::CallLog;
using velnari_test::Probe;

// The scene text below gives the size as 2, which is kLarge's value and not its position in the
// list.
enum class Size { kSmall = 0, kLarge = 2 };

/// One authored field of every kind.
class Outfit : public engine::Component {
 public:
  int count = 0;
  float weight = 0;
  bool shiny = false;
  std::string colour;
  glm::vec3 tint{0};
  Size size = Size::kSmall;
  std::vector<int> layers;
  Ref<Object> anchor;
  Ref<Probe> probe;
  std::vector<Ref<Object>> parts;

  static void Describe(engine::Describer<Outfit>& d) {
    d.Field("count", &Outfit::count)
        .Field("weight", &Outfit::weight)
        .Field("shiny", &Outfit::shiny)
        .Field("colour", &Outfit::colour)
        .Field("tint", &Outfit::tint)
        .Field("size", &Outfit::size)
        .Field("layers", &Outfit::layers)
        .Field("anchor", &Outfit::anchor)
        .Field("probe", &Outfit::probe)
        .Field("parts", &Outfit::parts);
  }

  /// Every plain field, as one text.
  std::string Plain() const {
    // References are left out, since they rightly differ between a source and its copy. A scoped
    // enum does not convert by itself, hence the cast, and the vector prints through fmt/ranges.h.
    return fmt::format("{} {} {} {} [{} {} {}] {} {}", count, weight, shiny, colour, tint.x, tint.y, tint.z,
                       int(size), layers);
  }
  // Logging the colour shows the order: a copy that woke before its fields were set would log no
  // "teal".
  void Awake() override { CallLog::Add(object().name() + " wakes " + colour); }
};

class InstantiateTest : public velnari_test::EngineTest {
 protected:
  // Registration has to come before any scene is loaded or object copied, as both look the
  // component types up in the registry.
  InstantiateTest() {
    engine().registry().Register<Probe>("Probe");
    engine().registry().Register<Outfit>("Outfit");
  }
};

TEST_F(InstantiateTest, OneFieldListServesLoadingAndCopying) {
  // A reference names an object by its id, even one defined further down, such as "button". The id
  // "coat" points back to the owner of the list, and null gives an empty entry.
  WriteScene("Wardrobe", R"({"objects": [
      {"name": "Coat", "id": "coat", "components": [{"type": "Outfit",
          "count": 3, "weight": 1.5, "shiny": true, "colour": "teal", "tint": [0.25, 0.5, 1],
          "size": 2, "layers": [4, 5, 6],
          "anchor": {"ref": "button"}, "probe": {"ref": "button"}, "parts": [{"ref": "coat"}, null]}],
       "children": [{"name": "Button", "id": "button", "components": [{"type": "Probe", "label": "button"}]}]}
  ]})");
  engine().scenes().LoadScene("Wardrobe");
  Frames(1);
  Object& coat = *engine().FindObject("Coat");
  const Outfit& loaded = *coat.GetComponent<Outfit>();
  const Object& button = *coat.FindChild("Button");
  EXPECT_EQ(loaded.Plain(), "3 1.5 true teal [0.25 0.5 1] 2 [4, 5, 6]");
  EXPECT_EQ(loaded.anchor.get(), &button);
  // The same id gave the object for anchor and that object's Probe here: the field's type decides
  // what the reference holds.
  EXPECT_EQ(loaded.probe.get(), button.GetComponent<Probe>());
  EXPECT_THAT(loaded.parts, ElementsAre(Ref<Object>(coat), Ref<Object>()));
  CallLog::Take();

  Object& copy = engine::Instantiate(coat);
  const Outfit& copied = *copy.GetComponent<Outfit>();
  EXPECT_EQ(copied.Plain(), loaded.Plain());
  EXPECT_EQ(copied.anchor.get(), copy.FindChild("Button"));
  EXPECT_EQ(copied.probe.get(), copy.FindChild("Button")->GetComponent<Probe>());
  EXPECT_THAT(copied.parts, ElementsAre(Ref<Object>(copy), Ref<Object>()));
  // No frame runs between the copying and this line, so the copy woke inside Instantiate, the
  // parent before its child. Start is absent for the same reason.
  EXPECT_THAT(CallLog::Take(), ElementsAre("Coat (copy) wakes teal", "button.Awake", "button.OnEnable"))
      << "the copy wakes with its fields already set";
}

TEST_F(InstantiateTest, TheCopyPointsIntoItselfAndOutsideAsBefore) {
  auto& outside = Object::Create("Outside");
  Probe& outside_probe = outside.AddComponent<Probe>("outside");

  // A dormant template: Hat > Brim (inactive) with a disabled probe.
  auto hat = Object::CreateDetached("Hat");
  hat->transform().SetLocalPosition({0, 1.8, 0});
  Outfit& hat_outfit = hat->AddComponent<Outfit>();
  auto& brim = hat->AddChild(Object::CreateDetached("Brim"));
  brim.SetActive(false);
  Probe& brim_probe = brim.AddComponent<Probe>("brim");
  brim_probe.SetEnabled(false);
  Outfit& brim_outfit = brim.AddComponent<Outfit>();
  hat_outfit.anchor = brim;
  hat_outfit.probe = brim_probe;
  // One entry for each case: the copied root itself, an object outside the tree, and nothing. In a
  // copy the first becomes that copy, the second still points to outside, and the third stays
  // empty.
  hat_outfit.parts = {*hat, outside, nullptr};
  brim_outfit.anchor = outside;
  brim_outfit.probe = outside_probe;
  CallLog::Take();

  auto& parent = Object::Create("Parent");
  Object& first = engine::Instantiate(*hat, &parent);
  Object& second = engine::Instantiate(*hat);
  // Brim is inactive in the copies too, so neither its Probe nor its Outfit logs a call.
  EXPECT_THAT(CallLog::Take(), ElementsAre("Hat (copy) wakes ", "Hat (copy) wakes ")) << "the template stays dormant";

  // Checking both copies shows that the first one did not turn the template's references towards
  // itself.
  for (Object* copy : {&first, &second}) {
    EXPECT_EQ(copy->name(), "Hat (copy)");
    ASSERT_EQ(copy->childCount(), 1u);
    Object& copied_brim = copy->child(0);
    EXPECT_EQ(copied_brim.name(), "Brim") << "only the root is renamed";
    EXPECT_FALSE(copied_brim.activeSelf());
    EXPECT_FALSE(copied_brim.GetComponent<Probe>()->enabled());
    EXPECT_EQ(copy->transform().localPosition(), glm::dvec3(0, 1.8, 0));

    const Outfit& outfit = *copy->GetComponent<Outfit>();
    EXPECT_EQ(outfit.anchor.get(), &copied_brim);
    EXPECT_EQ(outfit.probe.get(), copied_brim.GetComponent<Probe>());
    EXPECT_THAT(outfit.parts, ElementsAre(Ref<Object>(copy), Ref<Object>(outside), Ref<Object>()));
    const Outfit& inner = *copied_brim.GetComponent<Outfit>();
    EXPECT_EQ(inner.anchor.get(), &outside);
    EXPECT_EQ(inner.probe.get(), &outside_probe);
  }
  EXPECT_EQ(first.parent(), &parent);
  EXPECT_EQ(second.parent(), nullptr);
  EXPECT_EQ(hat_outfit.anchor.get(), &brim) << "the template is untouched";
}

TEST_F(InstantiateTest, AnUnregisteredComponentCannotBeCopied) {
  class Unlisted : public engine::Component {};
  auto hat = Object::CreateDetached("Hat");
  hat->AddComponent<Probe>("hat");
  // The unlisted component sits on the child while the root's Probe is registered, so the failure
  // must also undo or forestall the copy of a root that is fine by itself.
  hat->AddChild(Object::CreateDetached("Feather")).AddComponent<Unlisted>();

  EXPECT_THROW(engine::Instantiate(*hat), std::logic_error);
  EXPECT_EQ(engine().FindObject("Hat (copy)"), nullptr) << "no part of the copy is placed";
  EXPECT_THAT(CallLog::Take(), IsEmpty());
}

}  // namespace
