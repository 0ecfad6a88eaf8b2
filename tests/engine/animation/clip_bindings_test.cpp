/*
 * Samples a clip by hand and checks that each curve lands on the transform or blend shape it
 * names. The path picks an object from the animation's root, the property picks what to write
 * there, and BindCurve does this lookup for a single curve. The last test looks up the table of
 * properties both ways.
 */
#include <memory>

#include <gmock/gmock.h>

#include "engine/animation/animation.h"
#include "engine/animation/clip_bindings.h"
#include "engine/assets/mesh.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer_components.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using engine::AnimationCurve;
using engine::CurveProperty;
using engine::Object;

// A single key at time 0 gives the same value at any time, so no playing is needed.
AnimationCurve Curve(const char* path, CurveProperty property, int components, std::vector<float> values,
                     const char* shape = "") {
  AnimationCurve c;
  c.path = path;
  c.property = property;
  c.blendShape = shape;
  c.components = components;
  c.times = {0};
  c.values = std::move(values);
  return c;
}

using ClipBindings = EngineTest;

TEST_F(ClipBindings, EachPropertyDrivesItsTargetAndAMissingOneIsSkipped) {
  Object& root = Object::Create("Face");
  Object& jaw = Object::Create("Jaw");
  jaw.SetParent(&root);
  auto mesh = std::make_shared<engine::Mesh>("Face");
  // The order fixes the indices used below: blink is 0 and smile is 1.
  mesh->blendShapes = {{"blink", {}, {}}, {"smile", {}, {}}};
  auto& renderer = jaw.AddComponent<engine::SkinnedMeshRenderer>();
  renderer.mesh = mesh;

  auto clip = std::make_shared<engine::AnimationClip>("Grin");
  // An empty path means the root itself. Rotations are stored as x, y, z, w, so {0, 1, 0, 0} is a
  // half turn round y. Keep the order, as the last two curves are checked by index.
  clip->curves = {
      Curve("Jaw", CurveProperty::kPosition, 3, {1, 2, 3}),
      Curve("", CurveProperty::kScale, 3, {2, 2, 2}),
      Curve("Jaw", CurveProperty::kRotation, 4, {0, 1, 0, 0}),
      Curve("Jaw", CurveProperty::kBlendShape, 1, {70}, "smile"),
      Curve("Jaw", CurveProperty::kBlendShape, 1, {50}, "frown"),  // no such shape
      Curve("Nose", CurveProperty::kPosition, 3, {9, 9, 9}),       // no such object
  };
  auto& animation = root.AddComponent<engine::Animation>();
  animation.playAutomatically = false;
  animation.SetCurrentClip(clip);
  animation.Sample();

  EXPECT_EQ(jaw.transform().localPosition(), glm::dvec3(1, 2, 3));
  EXPECT_EQ(root.transform().localScale(), glm::dvec3(2, 2, 2));
  EXPECT_NEAR(std::abs(jaw.transform().localRotation().y), 1, 1e-9);
  EXPECT_EQ(renderer.GetBlendShapeWeight(1), 70);
  EXPECT_EQ(renderer.GetBlendShapeWeight(0), 0);
  // A missing shape and a missing object both give a binding without an object, and Sample passed
  // over them above.
  EXPECT_FALSE(engine::BindCurve(root, clip->curves[4]).object);
  EXPECT_FALSE(engine::BindCurve(root, clip->curves[5]).object);
}

TEST(ClipProperties, EveryRowIsFoundByItsPropertyAndItsChannel) {
  for (CurveProperty p : {CurveProperty::kPosition, CurveProperty::kRotation, CurveProperty::kScale, CurveProperty::kBlendShape}) {
    const engine::ClipProperty* row = engine::FindClipProperty(p);
    ASSERT_TRUE(row);
    // Comparing pointers shows that both lookups end at the very same row.
    EXPECT_EQ(engine::FindClipChannel(row->channel), row);
  }
  EXPECT_FALSE(engine::FindClipChannel("pointer"));
}

}  // namespace
}  // namespace velnari_test
