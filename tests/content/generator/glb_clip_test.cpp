// The generator's clips open in the engine and play there as modelled.

#include <gmock/gmock.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animation.h"
#include "engine/assets/bundle.h"
#include "engine/assets/template.h"
#include "engine/core/field_traits.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "export/glb_writer.h"
#include "support/call_log.h"
#include "support/engine_fixture.h"

namespace kit {
namespace {

using testing::ElementsAre;
using velnari_test::CallLog;

/// Hears the clip's "Step" events.
class Stepper : public engine::Component {
 public:
  void Step(const std::string& text) { CallLog::Add(text); }
  static void Describe(engine::Describer<Stepper>& d) { d.Message("Step", &Stepper::Step); }
};

class GlbClips : public velnari_test::EngineTest {
 protected:
  GlbClips() { engine().registry().Register<Stepper>("Stepper"); }
};

TEST_F(GlbClips, AWrittenClipMovesItsNodesAndCallsItsEvents) {
  GlbBuilder b;
  const int root = b.AddNode("Dancer", -1);
  const int arm = b.AddNode("Arm", root);
  b.SetSceneExtras({{"texts", {{"Title", "Dance"}}}});  // a bundle made for the engine
  const float s = std::sin(glm::radians(45.0f));
  const float c = std::cos(glm::radians(45.0f));
  b.AddAnimation({.name = "Reach",
                  .channels = {{.node = arm, .path = "translation", .times = {0, 1}, .values = {0, 0, 0, 1, 2, 3}},
                               {.node = arm, .path = "rotation", .times = {0, 1}, .values = {0, 0, 0, 1, 0, s, 0, c}}},
                  .wrapMode = "loop",
                  .events = {{0.5f, "Step", "half"}, {1, "Step", "end"}}});
  auto bundle = engine::OpenBundle(b.Finish("Dancer"), "dancer");
  auto clip = bundle->Load<engine::AnimationClip>("Reach");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->wrapMode, engine::ClipWrap::kLoop);
  EXPECT_FLOAT_EQ(clip->length, 1);

  auto dancer_template = bundle->Load<engine::Template>("Dancer");
  ASSERT_TRUE(dancer_template);
  engine::Object& dancer = engine::Instantiate(dancer_template->root());
  dancer.AddComponent<Stepper>();
  Frames(1, 0.25);
  Frames(1, 0.5);
  // The modelling frame, turned half round: x and z change sign, a turn
  // about y stays one.
  const engine::Transform& t = dancer.Find("Arm")->transform();
  EXPECT_NEAR(glm::distance(t.localPosition(), glm::dvec3(-0.5, 1, -1.5)), 0, 1e-6);
  const glm::dquat half = glm::angleAxis(glm::radians(45.0), glm::dvec3(0, 1, 0));
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), half)), 1, 1e-6);
  Frames(2, 0.5);
  EXPECT_THAT(CallLog::Take(), ElementsAre("half", "end", "half"));
}

}  // namespace
}  // namespace kit
