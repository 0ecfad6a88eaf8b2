// glTF is right-handed and the engine left-handed: these show that what a
// file describes looks the same after loading, mirrored in x, so that an
// asset still faces +z.

#include <gmock/gmock.h>

#include <tuple>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/bundle.h"
#include "engine/assets/mesh.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "support/engine_fixture.h"
#include "support/golden.h"
#include "support/render_fixture.h"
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

TEST_F(BundleSpace, NodePosesAreMirroredInX) {
  const struct {
    const char* name;
    Json node;
    glm::dvec3 position;
    glm::dvec3 forward;  // where the node's local +z of glTF now points, in engine space
    glm::dvec3 scale;
  } cases[] = {
      {"translation", {{"translation", {1, 2, 3}}}, {-1, 2, 3}, {0, 0, 1}, {1, 1, 1}},
      // Turning +z towards +x about y: glTF's +x is the engine's -x.
      {"rotation", {{"rotation", {0, kHalf, 0, kHalf}}}, {0, 0, 0}, {-1, 0, 0}, {1, 1, 1}},
      {"rotation about x", {{"rotation", {kHalf, 0, 0, kHalf}}}, {0, 0, 0}, {0, -1, 0}, {1, 1, 1}},
      {"scale", {{"scale", {2, 3, 4}}}, {0, 0, 0}, {0, 0, 1}, {2, 3, 4}},
      {"matrix", {{"matrix", {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 1, 2, 3, 1}}}, {-1, 2, 3}, {-1, 0, 0}, {2, 2, 2}},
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
    ExpectNear(t.localRotation() * glm::dvec3(0, 0, 1), c.forward, std::string(c.name) + " direction");
    ExpectNear(t.localScale(), c.scale, std::string(c.name) + " scale");
  }
}

// A glTF camera looks along its node's -z, an engine camera along +z: the
// camera's node turns half round, and what hangs below it (children, their
// keys, skin bind poses) stays where the file puts it.
TEST_F(BundleSpace, CamerasKeepTheirViewAndWhatHangsBelowThemStays) {
  const struct {
    const char* name;
    std::vector<float> rotation;
    glm::dvec3 view, up, right;  // glTF's -z, +y and +x mirrored into engine space
  } cases[] = {
      {"unturned", {0, 0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
      {"turned left", {0, kHalf, 0, kHalf}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {"looking down", {-kHalf, 0, 0, kHalf}, {0, -1, 0}, {0, 0, -1}, {-1, 0, 0}},
  };
  BundleBuilder b;
  b.json()["scenes"][0]["extras"] = Json::object();  // made for the engine: roots are templates
  b.Add("cameras", {{"type", "orthographic"}, {"orthographic", {{"xmag", 2}, {"ymag", 1.5}, {"znear", 0.5}, {"zfar", 20}}}});
  const int times = b.AddFloats({0}, 1);
  std::vector<int> nodes;
  for (const auto& c : cases) {
    Json samplers = Json::array(), channels = Json::array();
    const int camera = b.AddNode({{"name", c.name}, {"camera", 0}, {"rotation", c.rotation}});
    const int lamp = b.AddNode({{"name", "Lamp"}, {"translation", {1, 2, 3}}, {"rotation", {0, kHalf, 0, kHalf}}});
    b.AddChild(camera, lamp);
    b.AddRoot(camera);
    // Keys that repeat the nodes' own poses must play them back unchanged.
    for (const auto& [node, path, key] : {std::tuple{camera, "rotation", c.rotation},
                                          std::tuple{lamp, "rotation", std::vector<float>{0, kHalf, 0, kHalf}},
                                          std::tuple{lamp, "translation", std::vector<float>{1, 2, 3}}}) {
      channels.push_back({{"sampler", samplers.size()}, {"target", {{"node", node}, {"path", path}}}});
      samplers.push_back({{"input", times}, {"output", b.AddFloats(key, int(key.size()))}});
    }
    b.Add("animations", {{"name", std::string(c.name) + " held"}, {"samplers", samplers}, {"channels", channels}});
    nodes.push_back(camera);
  }
  // A skin whose joint is the first camera: its bind pose turns back with it.
  b.AddTriangleMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
  b.json()["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = b.AddUints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, 5121);
  b.json()["meshes"][0]["primitives"][0]["attributes"]["WEIGHTS_0"] = b.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 4);
  b.Add("skins", {{"joints", {nodes[0]}}});
  b.AddChild(nodes[0], b.AddNode({{"name", "Skinned"}, {"mesh", 0}, {"skin", 0}}));

  auto bundle = Open(b);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto made = bundle->Load<engine::Template>(c.name);
    ASSERT_TRUE(made);
    engine::Object& object = made->root();
    ASSERT_TRUE(object.GetComponent<engine::Camera>());
    const glm::dquat turn = object.transform().localRotation();
    ExpectNear(turn * glm::dvec3(0, 0, 1), c.view, "view");  // an engine camera looks along +z
    ExpectNear(turn * glm::dvec3(0, 1, 0), c.up, "up");
    ExpectNear(turn * glm::dvec3(1, 0, 0), c.right, "right");
    const engine::Camera& camera = *object.GetComponent<engine::Camera>();
    EXPECT_TRUE(camera.orthographic);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 1.5f);
    EXPECT_FLOAT_EQ(camera.farClipPlane, 20);

    // The lamp stands and points where the file puts it: glTF's (1, 2, 3)
    // from the camera, along the camera's +x, all mirrored in x.
    const engine::Transform& lamp = object.FindChild("Lamp")->transform();
    const glm::dquat gltf_turn = glm::dquat(c.rotation[3], c.rotation[0], c.rotation[1], c.rotation[2]);
    const glm::dvec3 lamp_at = gltf_turn * glm::dvec3(1, 2, 3), lamp_view = gltf_turn * glm::dvec3(1, 0, 0);
    ExpectNear(turn * lamp.localPosition(), {-lamp_at.x, lamp_at.y, lamp_at.z}, "lamp position");
    ExpectNear(turn * lamp.localRotation() * glm::dvec3(0, 0, 1), {-lamp_view.x, lamp_view.y, lamp_view.z}, "lamp direction");

    // The clip's keys, in the order added, are the same poses.
    auto clip = bundle->Load<engine::AnimationClip>(std::string(c.name) + " held");
    ASSERT_TRUE(clip && clip->curves.size() == 3u);
    const engine::Transform* posed[] = {&object.transform(), &lamp, &lamp};
    for (std::size_t k = 0; k < 3; ++k) {
      const engine::AnimationCurve& curve = clip->curves[k];
      if (curve.property == engine::CurveProperty::kPosition) {
        ExpectNear({curve.values[0], curve.values[1], curve.values[2]}, posed[k]->localPosition(), "position key");
      } else {
        const glm::dquat key(curve.values[3], curve.values[0], curve.values[1], curve.values[2]);
        EXPECT_NEAR(std::abs(glm::dot(key, posed[k]->localRotation())), 1, kNear) << "rotation key " << k;
      }
    }
  }
  // At rest the skin's joint times its bind pose leaves the mesh where it is.
  engine::Object& first = bundle->Load<engine::Template>(cases[0].name)->root();
  auto* skinned = first.FindChild("Skinned")->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(skinned && skinned->mesh);
  const glm::dmat4 rest = glm::mat4_cast(first.transform().localRotation()) * glm::dmat4(skinned->mesh->bindPoses.at(0));
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(rest[col][row], col == row ? 1 : 0, kNear) << col << "," << row;
}

TEST_F(BundleSpace, ACameraAndAMeshOnOneNodeAreRefused) {
  BundleBuilder b;
  b.AddTriangleMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
  b.Add("cameras", {{"type", "perspective"}, {"perspective", {{"yfov", 0.8}, {"znear", 0.1}}}});
  b.AddRoot(b.AddNode({{"name", "Both"}, {"mesh", 0}, {"camera", 0}}));
  try {
    Open(b)->Load<engine::Template>("space");
    ADD_FAILURE() << "loaded";
  } catch (const engine::BundleError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("node 0 holds both a camera and a mesh"));
  }
}

TEST_F(BundleSpace, VerticesSkinAndShapesAreMirroredAndFrontFacesStayFront) {
  BundleBuilder b;
  // One triangle, counter-clockwise seen from +z: its front faces +z.
  const int position = b.AddFloats({0, 0, 1, 1, 0, 1, 0, 1, 1}, 3);
  const int normal = b.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1}, 3);
  const int tangent = b.AddFloats({0.6f, 0, 0.8f, -1, 0.6f, 0, 0.8f, -1, 0.6f, 0, 0.8f, -1}, 4);
  const int uv = b.AddFloats({0.25f, 0.75f, 1, 1, 0, 0}, 2);
  const int joints = b.AddUints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, 5121);
  const int weights = b.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 4);
  const int delta = b.AddFloats({1, 0, 1, 0, 0, 0, 0, 0, 0}, 3);
  const int delta_normal = b.AddFloats({1, 1, 0, 0, 0, 0, 0, 0, 0}, 3);
  const int indices = b.AddUints({0, 1, 2}, 1);
  b.Add("meshes", {{"primitives", Json::array({Json{{"attributes", {{"POSITION", position}, {"NORMAL", normal}, {"TANGENT", tangent},
                                                                    {"TEXCOORD_0", uv}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                                                    {"indices", indices},
                                                    {"targets", Json::array({Json{{"POSITION", delta}, {"NORMAL", delta_normal}}})}}})}});
  const int bind = b.AddMatrices({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, -1, -2, 1});  // translates by (1, -1, -2)
  b.Add("skins", {{"joints", {1}}, {"inverseBindMatrices", bind}});
  b.AddNode({{"name", "Skin"}, {"mesh", 0}, {"skin", 0}});
  b.AddNode({{"name", "Joint"}});
  b.AddRoot(0);
  b.AddRoot(1);
  auto mesh = Open(b)->Load<engine::Mesh>("mesh0");
  ASSERT_TRUE(mesh);

  EXPECT_EQ(mesh->positions[1], glm::vec3(-1, 0, 1));
  EXPECT_EQ(mesh->normals[0], glm::vec3(0, 0, 1));  // the front still faces +z
  EXPECT_EQ(mesh->tangents[0], glm::vec4(-0.6f, 0, 0.8f, -1));
  EXPECT_EQ(mesh->uv0[0], glm::vec2(0.25f, 0.25f));  // texture rows run bottom first
  EXPECT_EQ(mesh->blendShapes[0].deltaPositions[0], glm::vec3(-1, 0, 1));
  EXPECT_EQ(mesh->blendShapes[0].deltaNormals[0], glm::vec3(-1, 1, 0));
  EXPECT_EQ(glm::vec3(mesh->bindPoses[0][3]), glm::vec3(-1, -1, -2));
  EXPECT_EQ(mesh->boneNames, std::vector<std::string>{"Joint"});
  EXPECT_EQ(mesh->bounds.min, glm::vec3(-1, 0, 1));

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
      {"translation", "LINEAR", {1, 2, 3, 4, 5, 6}, 3, {-1, 2, 3, -4, 5, 6}},
      {"rotation", "STEP", {0.1f, 0.3f, 0.5f, 0.8f, 0, 0, 0, 1}, 4, {0.1f, -0.3f, -0.5f, 0.8f, 0, 0, 0, 1}},
      {"scale", "LINEAR", {1, 2, 3, 1, 2, 3}, 3, {1, 2, 3, 1, 2, 3}},
      // Cubic keys: in-tangent, value, out-tangent; tangents turn like values.
      {"translation", "CUBICSPLINE", {1, 0, 1, 1, 1, 1, 0, 0, 2, 3, 0, 3, 2, 2, 2, 0, 0, 4}, 3,
       {-1, 0, 1, -1, 1, 1, 0, 0, 2, -3, 0, 3, -2, 2, 2, 0, 0, 4}},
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


// What a user sees: an asset from any exporter faces +z in the engine, as
// every template does, so scene code turns it by (0, 180, 0) to face a
// camera on -z, and sees its own left on the screen's right.
class BundleFacing : public RenderTest {
 protected:
  enum Colour { kNone, kFront, kFrontLeft, kBack, kBackLeft };

  /// A board 1 m wide standing 0.5 to 1.5 m up, as glTF sees it: its front
  /// faces +z, red with a green patch on its own left (+x); its back is
  /// blue with a yellow patch on the left. `camera` adds a glTF camera 5 m
  /// in front of it, looking at its front.
  static BundleBuilder Board(bool camera) {
    BundleBuilder b;
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (const glm::vec4& c : colours)
      b.Add("materials", {{"pbrMetallicRoughness", {{"baseColorFactor", {c.r, c.g, c.b, c.a}}}}});
    const int root = b.AddNode({{"name", "Board"}});
    b.AddRoot(root);
    // Corners, the side it faces (+1 front, -1 back) and its material.
    const struct { float x0, x1, y0, y1, z, side; int material; } patches[] = {
        {-0.5f, 0.5f, 0.5f, 1.5f, 0.1f, 1, 0},   {0.1f, 0.45f, 0.7f, 1.3f, 0.15f, 1, 1},
        {-0.5f, 0.5f, 0.5f, 1.5f, -0.1f, -1, 2}, {0.1f, 0.45f, 0.7f, 1.3f, -0.15f, -1, 3},
    };
    for (const auto& p : patches) {
      const int mesh = b.AddTriangleMesh({p.x0, p.y0, p.z, p.x1, p.y0, p.z, p.x1, p.y1, p.z, p.x0, p.y1, p.z},
                                         p.side > 0 ? std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}  // counter-clockwise from +z
                                                    : std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
      Json& primitive = b.json()["meshes"][static_cast<std::size_t>(mesh)]["primitives"][0];
      primitive["attributes"]["NORMAL"] = b.AddFloats({0, 0, p.side, 0, 0, p.side, 0, 0, p.side, 0, 0, p.side}, 3);
      primitive["material"] = p.material;
      b.AddChild(root, b.AddNode({{"mesh", mesh}}));
    }
    if (camera) {
      b.Add("cameras", {{"type", "perspective"}, {"perspective", {{"yfov", glm::radians(kFieldOfView)}, {"znear", 0.1}, {"zfar", 20}}}});
      b.AddChild(root, b.AddNode({{"name", "Front Camera"}, {"camera", 0}, {"translation", {0, 1, 5}}}));
    }
    return b;
  }

  /// The colour a pixel shows, by its strongest channels.
  static Colour Classify(const std::uint8_t* p) {
    constexpr int kStrong = 60;  // lit in two tones, the darker still above this
    const int r = p[0], g = p[1], bl = p[2];
    if (r > kStrong && g > kStrong && bl < std::min(r, g) / 2) return kBackLeft;
    if (r > kStrong && g < r / 2 && bl < r / 2) return kFront;
    if (g > kStrong && r < g / 2 && bl < g / 2) return kFrontLeft;
    if (bl > kStrong && r < bl / 2 && g < bl / 2) return kBack;
    return kNone;
  }

  struct Seen {
    int count[5] = {};
    double x[5] = {};  // mean column of each colour
  };
  static Seen Look(const Image& image) {
    Seen seen;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const Colour c = Classify(image.at(x, y));
        ++seen.count[c];
        seen.x[c] += x;
      }
    for (int c = 0; c < 5; ++c)
      if (seen.count[c]) seen.x[c] /= seen.count[c];
    return seen;
  }

  static constexpr float kFieldOfView = 30;
  /// Pixels of the 64 x 64 screen that must show a side and its patch
  /// (about 530 and 112 are drawn), and how far apart in columns their
  /// middles must be (about 9).
  static constexpr int kSidePixels = 400, kPatchPixels = 80;
  static constexpr double kApart = 5;
};

TEST_F(BundleFacing, TurnedHalfRoundAnAssetFacesACameraOnMinusZWithItsLeftOnTheScreensRight) {
  const struct {
    const char* name;
    glm::dvec3 turn;
    bool bundle_camera;  // the file's own camera instead of one at (0, 1, -5) looking along +z
    Colour body, patch;
    bool patch_on_right;
  } cases[] = {
      {"turned (0, 180, 0)", {0, 180, 0}, false, kFront, kFrontLeft, true},
      {"unturned, from behind", {0, 0, 0}, false, kBack, kBackLeft, false},
      {"through the file's own camera", {0, 0, 0}, true, kFront, kFrontLeft, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bundle = engine::OpenBundle(Board(c.bundle_camera).Build(), "board.glb");
    auto board = bundle->Load<engine::Template>("board");
    ASSERT_TRUE(board);
    engine::Object& made = engine::Instantiate(board->root());
    made.transform().SetLocalEulerAngles(c.turn);
    engine::Object* ours = nullptr;
    if (!c.bundle_camera) {
      engine::Camera& camera = AddCamera("Camera", {0, 1, -5});
      camera.fieldOfView = kFieldOfView;
      camera.backgroundColor = {0, 0, 0, 1};
      ours = &camera.object();
    } else {
      made.FindInSubtree("Front Camera")->GetComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};
    }
    Frames(1);
    const Image image = Screen();
    const Seen seen = Look(image);
    EXPECT_GT(seen.count[c.body], kSidePixels) << "the board's " << (c.body == kFront ? "front" : "back");
    EXPECT_GT(seen.count[c.patch], kPatchPixels) << "its left patch";
    const Colour other = c.body == kFront ? kBack : kFront;
    EXPECT_EQ(seen.count[other], 0) << "the other side shows";
    if (c.patch_on_right)
      EXPECT_GT(seen.x[c.patch], seen.x[c.body] + kApart) << "its left is on the screen's right";
    else
      EXPECT_LT(seen.x[c.patch], seen.x[c.body] - kApart) << "its left is on the screen's left";
    if (HasFailure()) WriteForReview(std::string("facing ") + c.name, image);
    engine::Destroy(made);
    if (ours) engine::Destroy(*ours);
    Frames(1);
  }
}

}  // namespace
}  // namespace velnari_test
