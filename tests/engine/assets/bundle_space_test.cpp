// glTF is right-handed and the engine left-handed: these show that what a
// file describes looks the same after loading.

#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/bundle.h"
#include "engine/assets/mesh.h"
#include "engine/core/object.h"
#include "support/engine_fixture.h"
#include "support/sample_bundle.h"

namespace velnari_test {
namespace {

constexpr double kNear = 1e-5;
constexpr float kHalf = 0.70710678f;

void ExpectNear(const glm::dvec3& actual, const glm::dvec3& expected, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], kNear) << what << " component " << i;
}

class BundleSpace : public EngineTest {
 protected:
  BundleSpace() { RegisterSampleTypes(engine().registry()); }
  std::shared_ptr<engine::Bundle> Open(const BundleBuilder& b) { return engine::OpenBundle(b.Build(), "space"); }
};

TEST_F(BundleSpace, NodePosesAreMirroredInZ) {
  const struct {
    const char* name;
    Json node;
    glm::dvec3 position;
    glm::dvec3 forward;  // where the node's local +z of glTF now points, in engine space
    glm::dvec3 scale;
  } cases[] = {
      {"translation", {{"translation", {1, 2, 3}}}, {1, 2, -3}, {0, 0, -1}, {1, 1, 1}},
      // Turning +z towards +x about y stays that turn: glTF's +z is the engine's -z.
      {"rotation", {{"rotation", {0, kHalf, 0, kHalf}}}, {0, 0, 0}, {1, 0, 0}, {1, 1, 1}},
      {"rotation about x", {{"rotation", {kHalf, 0, 0, kHalf}}}, {0, 0, 0}, {0, -1, 0}, {1, 1, 1}},
      {"scale", {{"scale", {2, 3, 4}}}, {0, 0, 0}, {0, 0, -1}, {2, 3, 4}},
      {"matrix", {{"matrix", {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 1, 2, 3, 1}}}, {1, 2, -3}, {1, 0, 0}, {2, 2, 2}},
  };
  BundleBuilder b;
  for (const auto& c : cases) {
    Json node = c.node;
    node["name"] = c.name;
    b.AddRoot(b.AddNode(node));
  }
  auto bundle = Open(b);
  auto all = bundle->Load<engine::Template>("space");
  ASSERT_TRUE(all);
  for (const auto& c : cases) {
    engine::Object* object = all->root().FindChild(c.name);
    ASSERT_TRUE(object) << c.name;
    const engine::Transform& t = object->transform();
    ExpectNear(t.localPosition(), c.position, std::string(c.name) + " position");
    ExpectNear(t.localRotation() * glm::dvec3(0, 0, -1), c.forward, std::string(c.name) + " direction");
    ExpectNear(t.localScale(), c.scale, std::string(c.name) + " scale");
  }
}

TEST_F(BundleSpace, CamerasKeepTheirViewDirection) {
  const struct {
    const char* name;
    Json rotation;
    glm::dvec3 view;  // glTF's view (local -z) mirrored into engine space
  } cases[] = {
      {"unturned", {0, 0, 0, 1}, {0, 0, 1}},
      {"turned left", {0, kHalf, 0, kHalf}, {-1, 0, 0}},
      {"looking down", {-kHalf, 0, 0, kHalf}, {0, -1, 0}},
  };
  BundleBuilder b;
  b.Add("cameras", {{"type", "orthographic"}, {"orthographic", {{"xmag", 2}, {"ymag", 1.5}, {"znear", 0.5}, {"zfar", 20}}}});
  for (const auto& c : cases) b.AddRoot(b.AddNode({{"name", c.name}, {"camera", 0}, {"rotation", c.rotation}}));
  auto all = Open(b)->Load<engine::Template>("space");
  for (const auto& c : cases) {
    engine::Object* object = all->root().FindChild(c.name);
    ASSERT_TRUE(object && object->GetComponent<engine::Camera>()) << c.name;
    ExpectNear(object->transform().localRotation() * glm::dvec3(0, 0, 1), c.view, c.name);  // a camera looks along +z
    ExpectNear(object->transform().localRotation() * glm::dvec3(0, 1, 0),
               c.view.y != 0 ? glm::dvec3(0, 0, 1) : glm::dvec3(0, 1, 0), std::string(c.name) + " up");
    const engine::Camera& camera = *object->GetComponent<engine::Camera>();
    EXPECT_TRUE(camera.orthographic);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 1.5f);
    EXPECT_FLOAT_EQ(camera.farClipPlane, 20);
  }
}

TEST_F(BundleSpace, VerticesSkinAndShapesAreMirroredAndFrontFacesStayFront) {
  BundleBuilder b;
  // One triangle, counter-clockwise seen from +z: its front faces +z.
  const int position = b.AddFloats({0, 0, 1, 1, 0, 1, 0, 1, 1}, 3);
  const int normal = b.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1}, 3);
  const int tangent = b.AddFloats({1, 0, 1, -1, 1, 0, 1, -1, 1, 0, 1, -1}, 4);
  const int uv = b.AddFloats({0.25f, 0.75f, 1, 1, 0, 0}, 2);
  const int joints = b.AddUints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, 5121);
  const int weights = b.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 4);
  const int delta = b.AddFloats({0, 0, 1, 0, 0, 0, 0, 0, 0}, 3);
  const int delta_normal = b.AddFloats({0, 1, 1, 0, 0, 0, 0, 0, 0}, 3);
  const int indices = b.AddUints({0, 1, 2}, 1);
  b.Add("meshes", {{"primitives", Json::array({Json{{"attributes", {{"POSITION", position}, {"NORMAL", normal}, {"TANGENT", tangent},
                                                                    {"TEXCOORD_0", uv}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                                                    {"indices", indices},
                                                    {"targets", Json::array({Json{{"POSITION", delta}, {"NORMAL", delta_normal}}})}}})}});
  const int bind = b.AddMatrices({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, -2, 1});  // translates by (0, -1, -2)
  b.Add("skins", {{"joints", {1}}, {"inverseBindMatrices", bind}});
  b.AddNode({{"name", "Skin"}, {"mesh", 0}, {"skin", 0}});
  b.AddNode({{"name", "Joint"}});
  b.AddRoot(0);
  b.AddRoot(1);
  auto mesh = Open(b)->Load<engine::Mesh>("mesh0");
  ASSERT_TRUE(mesh);

  EXPECT_EQ(mesh->positions[1], glm::vec3(1, 0, -1));
  EXPECT_EQ(mesh->normals[0], glm::vec3(0, 0, -1));
  EXPECT_EQ(mesh->tangents[0], glm::vec4(1, 0, -1, -1));
  EXPECT_EQ(mesh->uv0[0], glm::vec2(0.25f, 0.25f));  // texture rows run bottom first
  EXPECT_EQ(mesh->blendShapes[0].deltaPositions[0], glm::vec3(0, 0, -1));
  EXPECT_EQ(mesh->blendShapes[0].deltaNormals[0], glm::vec3(0, 1, -1));
  EXPECT_EQ(glm::vec3(mesh->bindPoses[0][3]), glm::vec3(0, -1, 2));
  EXPECT_EQ(mesh->boneNames, std::vector<std::string>{"Joint"});
  EXPECT_EQ(mesh->bounds.min, glm::vec3(0, 0, -1));

  // The engine's front faces are clockwise seen from the front: with its
  // corners in order, (b - a) x (c - a) points out of the front, where the
  // normals point.
  const auto& tri = mesh->subMeshes.at(0).indices;
  ASSERT_EQ(tri.size(), 3u);
  const glm::vec3 a = mesh->positions[tri[0]], bb = mesh->positions[tri[1]], c = mesh->positions[tri[2]];
  const glm::vec3 front = glm::cross(bb - a, c - a);
  EXPECT_GT(glm::dot(front, mesh->normals[tri[0]]), 0) << "the triangle turned its back";
}

TEST_F(BundleSpace, ClipKeysAreMirrored) {
  const struct {
    const char* path;
    const char* interpolation;
    std::vector<float> output;
    int components;
    std::vector<float> expected;
  } cases[] = {
      {"translation", "LINEAR", {1, 2, 3, 4, 5, 6}, 3, {1, 2, -3, 4, 5, -6}},
      {"rotation", "STEP", {0.1f, 0.2f, 0.3f, 0.9f, 0, 0, 0, 1}, 4, {-0.1f, -0.2f, 0.3f, 0.9f, 0, 0, 0, 1}},
      {"scale", "LINEAR", {1, 2, 3, 1, 2, 3}, 3, {1, 2, 3, 1, 2, 3}},
      // Cubic keys: in-tangent, value, out-tangent; tangents turn like values.
      {"translation", "CUBICSPLINE", {0, 0, 1, 1, 1, 1, 0, 0, 2, 0, 0, 3, 2, 2, 2, 0, 0, 4}, 3,
       {0, 0, -1, 1, 1, -1, 0, 0, -2, 0, 0, -3, 2, 2, -2, 0, 0, -4}},
      {"weights", "LINEAR", {0.25f, 1}, 1, {25, 100}},  // weights run 0-100
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.interpolation);
    BundleBuilder b;
    b.AddTriangleMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
    b.json()["meshes"][0]["primitives"][0]["targets"] = Json::array({Json{{"POSITION", b.AddFloats({0, 0, 1, 0, 0, 0, 0, 0, 0}, 3)}}});
    b.json()["meshes"][0]["extras"] = {{"targetNames", {"Blink"}}};
    b.json()["scenes"][0]["extras"] = Json::object();  // made for the engine: roots are templates
    const int root = b.AddNode({{"name", "Root"}});
    const int leaf = b.AddNode({{"name", "Leaf"}, {"mesh", 0}});
    b.AddChild(root, leaf);
    b.AddRoot(root);
    const int times = b.AddFloats({0, 2}, 1);
    const int output = b.AddFloats(c.output, c.components);
    b.Add("animations", {{"name", "Clip"},
                         {"samplers", Json::array({Json{{"input", times}, {"output", output}, {"interpolation", c.interpolation}}})},
                         {"channels", Json::array({Json{{"sampler", 0}, {"target", {{"node", leaf}, {"path", c.path}}}}})}});
    auto bundle = Open(b);
    auto clip = bundle->Load<engine::AnimationClip>("Clip");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->curves.size(), 1u);
    const engine::AnimationCurve& curve = clip->curves[0];
    EXPECT_EQ(curve.path, "Leaf");
    EXPECT_EQ(curve.times, (std::vector<float>{0, 2}));
    ASSERT_EQ(curve.values.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(curve.values[i], c.expected[i], 1e-6) << "value " << i;
    if (std::string(c.path) == "weights") {
      EXPECT_EQ(curve.blendShape, "Blink");
    }
    EXPECT_FLOAT_EQ(clip->length, 2);
    EXPECT_TRUE(bundle->Load<engine::Template>("Root")->root().GetComponent<engine::Animation>());
  }
}

}  // namespace
}  // namespace velnari_test
