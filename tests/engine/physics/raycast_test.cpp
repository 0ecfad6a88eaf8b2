// Physics rays from the main camera against box and mesh colliders of a
// scene file, as touch handling casts them.

#include "engine/physics/physics.h"

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/renderer_components.h"
#include "support/engine_fixture.h"
#include "support/meshes.h"

namespace velnari_test {
namespace {

using engine::BoxCollider;
using engine::Camera;
using engine::MeshCollider;
using engine::Object;
using engine::Ray;
namespace Physics = engine::Physics;

constexpr int kMarkedLayer = 8;

/// A main camera at z = -10 looking along +z, a side camera that is not
/// main, a unit box at (1, 0.5, 0) and a quad of side 2 at (-2, 0, 5) with a
/// mesh collider over the quad's mesh.
constexpr const char* kScene = R"({"objects": [
  {"name": "Side", "position": [0, 0, -20], "components": [{"type": "Camera"}]},
  {"name": "Main", "position": [0, 0, -10], "components": [{"type": "Camera", "main": true}]},
  {"name": "Box", "position": [1, 0.5, 0],
   "components": [{"type": "BoxCollider", "center": [0, 0, 0], "size": [1, 1, 1]}]},
  {"name": "Wall", "position": [-2, 0, 5], "components": [{"type": "MeshCollider"}]}
]})";

class Raycast : public EngineTest {
 protected:
  Raycast() {
    WriteScene("Rays", kScene);
    engine().scenes().LoadScene("Rays");
    Frames(1);
    engine().FindObject("Wall")->GetComponent<MeshCollider>()->mesh = Quad(2);
  }
  Object& Named(const char* name) { return *engine().FindObject(name); }
  /// The main camera's ray through the screen point of `world`.
  Ray Through(const glm::dvec3& world) {
    Camera* camera = engine::MainCamera();
    return camera->ScreenPointToRay(glm::dvec2(camera->WorldToScreenPoint(world)));
  }
  /// The name of what the main camera's ray through `world` meets, or "".
  std::string Hit(const glm::dvec3& world, double length = Physics::kUnlimited, int mask = Physics::kAllLayers) {
    auto hit = Physics::Raycast(Through(world), length, mask);
    return hit ? hit->object->name() : "";
  }
};

TEST_F(Raycast, MainCameraIsTheFirstEnabledOneMarkedMain) {
  ASSERT_NE(engine::MainCamera(), nullptr);
  EXPECT_EQ(engine::MainCamera()->object().name(), "Main");
  Object& other = Object::Create("Other");
  other.AddComponent<Camera>().main = true;
  EXPECT_EQ(engine::MainCamera()->object().name(), "Main") << "enabled later";
  Named("Main").SetActive(false);
  EXPECT_EQ(engine::MainCamera()->object().name(), "Other");
  other.GetComponent<Camera>()->SetEnabled(false);
  EXPECT_EQ(engine::MainCamera(), nullptr) << "the side camera is not marked";
}

TEST_F(Raycast, RayThroughABoxsScreenPointHitsItsNearFace) {
  const Ray ray = Through({1, 0.5, 0});
  auto hit = Physics::Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Box");
  EXPECT_EQ(hit->collider.get(), Named("Box").GetComponent<BoxCollider>());
  EXPECT_NEAR(hit->point.z, -0.5, 1e-9) << "the face towards the camera";
  EXPECT_NEAR(hit->distance, glm::distance(hit->point, ray.origin), 1e-9);
  EXPECT_EQ(Hit({1.6, 0.5, 0}), "") << "beside it";
  EXPECT_EQ(Hit({1.45, 0.95, 0}), "Box") << "inside its corner";
}

TEST_F(Raycast, MissesOnceTheBoxIsDestroyedOrItsLayerMaskedOut) {
  Object& box = Named("Box");
  box.SetLayer(kMarkedLayer);
  EXPECT_EQ(Hit({1, 0.5, 0}, Physics::kUnlimited, 1 << kMarkedLayer), "Box");
  EXPECT_EQ(Hit({1, 0.5, 0}, Physics::kUnlimited, ~(1 << kMarkedLayer)), "");
  // The ray starts on the near plane; the box's face is 9.26 further.
  EXPECT_EQ(Hit({1, 0.5, 0}, 9.2), "");
  EXPECT_EQ(Hit({1, 0.5, 0}, 9.3), "Box");

  engine::Destroy(*box.GetComponent<BoxCollider>());
  EXPECT_EQ(Hit({1, 0.5, 0}), "Box") << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(Hit({1, 0.5, 0}), "");

  auto& added = box.AddComponent<BoxCollider>();  // at run time, and larger
  added.size = {3, 3, 3};
  EXPECT_EQ(Hit({2.4, 0.5, 0}), "Box");
  engine::DestroyImmediate(box);
  EXPECT_EQ(Hit({1, 0.5, 0}), "");
}

TEST_F(Raycast, MeshColliderHitsWhileSwitchedOnFromEitherSide) {
  auto& collider = *Named("Wall").GetComponent<MeshCollider>();
  auto hit = Physics::Raycast(Through({-2.5, 0.5, 5}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Wall");
  EXPECT_NEAR(hit->point.z, 5, 1e-9);
  EXPECT_EQ(Hit({-3.1, 0, 5}), "") << "past the quad's edge";

  collider.SetEnabled(false);
  EXPECT_EQ(Hit({-2.5, 0.5, 5}), "");
  collider.SetEnabled(true);
  EXPECT_EQ(Hit({-2.5, 0.5, 5}), "Wall");

  const Ray back{{-2, 0, 9}, {0, 0, -1}};  // from behind the quad
  auto behind = Physics::Raycast(back);
  ASSERT_TRUE(behind);
  EXPECT_NEAR(behind->distance, 4, 1e-9);

  // Without a mesh of its own it takes its renderer's.
  collider.mesh = nullptr;
  EXPECT_EQ(Hit({-2.5, 0.5, 5}), "");
  Named("Wall").AddComponent<engine::MeshRenderer>().mesh = Quad(2);
  EXPECT_EQ(Hit({-2.5, 0.5, 5}), "Wall");
}

TEST_F(Raycast, NearestOfSeveralWinsWhateverTheirOrder) {
  // A box behind the unit box, enabled after it, and one in front, enabled last.
  Object& behind = Object::Create("Behind");
  behind.transform().SetPosition({1, 0.5, 3});
  behind.AddComponent<BoxCollider>();
  EXPECT_EQ(Hit({1, 0.5, 0}), "Box");
  Object& front = Object::Create("Front");
  front.transform().SetPosition({0.7, 0.35, -3});  // on the ray from the camera
  front.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
  EXPECT_EQ(Hit({1, 0.5, 0}), "Front");
  front.SetActive(false);
  EXPECT_EQ(Hit({1, 0.5, 0}), "Box");
}

TEST_F(Raycast, BoxFollowsItsObjectsPoseAndCentre) {
  Object& box = Named("Box");
  auto& collider = *box.GetComponent<BoxCollider>();
  collider.center = {0, 2, 0};
  collider.size = {1, 1, -1};  // a negative size counts as positive
  box.transform().SetLocalScale({2, 2, 2});
  box.transform().SetLocalEulerAngles({0, 45, 0});
  EXPECT_EQ(Hit({1, 0.5, 0}), "") << "the box stands 4 units higher now";
  // Its centre at (1, 4.5, 0); a 2-unit cube turned 45 degrees about y
  // shows its edge to a ray along z, sqrt(2) units in front of the centre.
  EXPECT_EQ(Hit({1, 4.5, 0}), "Box");
  auto hit = Physics::Raycast(Ray{{1, 4.5, -10}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, -std::sqrt(2.0), 1e-6);

  box.transform().SetLocalScale({0, 1, 1});
  EXPECT_EQ(Hit({1, 4.5, 0}), "") << "scaled flat";
}

TEST_F(Raycast, RayFromInsideOrWithoutDirectionMeetsNothingThere) {
  EXPECT_FALSE(Physics::Raycast(Ray{{1, 0.5, 0}, {0, 0, 1}})) << "starts inside the box";
  EXPECT_FALSE(Physics::Raycast(Ray{{1, 0.5, -5}, {0, 0, 0}}));
  EXPECT_FALSE(Physics::Raycast(Ray{{1, 0.5, -5}, {0, 0, 1}}, -1));
  auto unnormalised = Physics::Raycast(Ray{{1, 0.5, -5}, {0, 0, 7}});
  ASSERT_TRUE(unnormalised);
  EXPECT_NEAR(unnormalised->distance, 4.5, 1e-9);
}

}  // namespace
}  // namespace velnari_test
