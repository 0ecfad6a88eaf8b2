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
#include "engine/render/renderer_components.h"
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
  // Binds the event name to the method; the clip's events find their receiver by this text.
  static void Describe(engine::Describer<Stepper>& d) { d.Message("Step", &Stepper::Step); }
};

class GlbClips : public velnari_test::EngineTest {
 protected:
  // The engine must know the type before a test adds it to an object.
  GlbClips() { engine().registry().Register<Stepper>("Stepper"); }
};

TEST_F(GlbClips, AWrittenClipMovesItsNodesAndCallsItsEvents) {
  GlbBuilder b;
  const int root = b.AddNode("Dancer", -1);
  const int arm = b.AddNode("Arm", root);
  b.SetSceneExtras({{"texts", {{"Title", "Dance"}}}});  // a bundle made for the engine
  // Sine and cosine of half the angle: (0, s, 0, c), in x, y, z, w order, is a quarter turn about
  // y.
  const float s = std::sin(glm::radians(45.0f));
  const float c = std::cos(glm::radians(45.0f));
  // Values are flat, key after key: three floats for each translation key, four for each rotation
  // key.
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
  // The first frame only starts the clip and its 0.25 s does not count, so the second frame lands
  // on 0.5 s, halfway between the keys.
  Frames(1, 0.25);
  Frames(1, 0.5);
  // The modelling frame, turned half round: x and z change sign, a turn
  // about y stays one.
  const engine::Transform& t = dancer.Find("Arm")->transform();
  EXPECT_NEAR(glm::distance(t.localPosition(), glm::dvec3(-0.5, 1, -1.5)), 0, 1e-6);
  const glm::dquat half = glm::angleAxis(glm::radians(45.0), glm::dvec3(0, 1, 0));
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), half)), 1, 1e-6);
  Frames(2, 0.5);
  // The clip time passes 0.5, 1.0 and then 1.5 s, which the loop wraps to 0.5, so the "half" event
  // is heard a second time.
  EXPECT_THAT(CallLog::Take(), ElementsAre("half", "end", "half"));
}

// A clip rooted below its template's root plays on that node's own
// Animation, its paths starting there, and moves blend shapes by name.
TEST_F(GlbClips, ARootedClipPlaysOnItsNodesAnimationAndMovesShapes) {
  GlbBuilder b;
  const int root = b.AddNode("Figure", -1);
  const int face = b.AddNode("Face", root);
  const int lid = b.AddNode("Lid", face);
  MeshNode node;
  node.name = "Lid";
  node.skinned = false;
  TriMesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.indices = {0, 1, 2};
  // The order of the shapes matters: the weights channel below addresses them by position.
  for (const char* shape : {"Blink_L", "Blink_R"})
    mesh.morphs.push_back({shape, {glm::vec3(0, -0.1f, 0), glm::vec3(0), glm::vec3(0)}, {}});
  node.primitives.push_back({mesh, 0});
  Material material;
  material.name = "Lid";
  material.shader = "Velnari/Eye3D";
  Item item;
  item.materials = {material};
  b.SetMesh(lid, b.AddMesh(node, item.materials, b.AddMaterials(item), false), false);
  Clip blink;
  blink.name = "Blink";
  // Curve paths are taken from this node, so the lid's path is "Lid" and not "Face/Lid".
  blink.root = face;
  // Each key holds one weight per shape: both are 0 at the start, then Blink_L is 1 and Blink_R
  // 0.5 at one second.
  blink.channels = {{.node = lid, .path = "weights", .times = {0, 1}, .values = {0, 0, 1, 0.5f}}};
  b.AddAnimation(blink);
  // Puts the Animation on the face, the same node as the clip's root, and lets it start without a
  // call to play.
  b.SetExtras(face, {{"components", {{{"type", "Animation"}, {"clip", {{"clip", "Blink"}}}, {"playAutomatically", true}}}}});
  auto bundle = engine::OpenBundle(b.Finish("Figure"), "figure");
  auto clip = bundle->Load<engine::AnimationClip>("Blink");
  ASSERT_TRUE(clip);
  // The single weights channel opens as two curves, one for each blend shape.
  ASSERT_EQ(clip->curves.size(), 2u);
  EXPECT_EQ(clip->curves[0].path, "Lid");
  EXPECT_EQ(clip->curves[1].blendShape, "Blink_R");

  auto figure_template = bundle->Load<engine::Template>("Figure");
  EXPECT_FALSE(figure_template->root().GetComponent<engine::Animation>()) << "the clip belongs to the face";
  engine::Object& figure = engine::Instantiate(figure_template->root());
  Frames(1, 0.25);  // starts the clip
  Frames(1, 0.5);
  // Find starts below the figure, so its own name is not part of the path.
  const auto* lids = figure.Find("Face/Lid")->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(lids);
  // Weights are fractions in the file and percentages in the engine: halfway, 0.5 and 0.25 read as
  // 50 and 25.
  EXPECT_NEAR(lids->GetBlendShapeWeight(0), 50, 1e-3);
  EXPECT_NEAR(lids->GetBlendShapeWeight(1), 25, 1e-3);
}

}  // namespace
}  // namespace kit
