#include "package/scenario_bundles.h"

#include <string>

#include <nlohmann/json.hpp>

#include "export/glb_writer.h"
#include "model/catalogue.h"
#include "model/eyes.h"
#include "model/face_shapes.h"
#include "package/motion_clips.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

// The record camera: a square picture of the whole avatar, which stands
// about 1 unit tall with its feet at the origin.
constexpr float kCameraFov = 30;
constexpr glm::vec3 kCameraAt{0, 0.5f, -2.3f};
constexpr float kCameraNear = 0.1f, kCameraFar = 20;

/// Stand-ins for the eye model's "Eye" and "Eyelash": one triangle each,
/// with the lids' blend shapes by name, for the eye clips to target.
Item EyeRig() {
  Item rig;
  rig.name = "eye_rig";
  rig.kind = "eyeshape";
  Material material;
  material.name = "eye_rig";
  material.shader = "Velnari/Eye3D";
  rig.materials.push_back(material);
  for (const char* name : {"Eye", "Eyelash"}) {
    TriMesh mesh;
    mesh.positions = {{0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}};
    mesh.normals.assign(3, {0, 0, -1});
    mesh.indices = {0, 1, 2};
    for (int unit : kEyeUnits)
      mesh.morphs.push_back({kFaceShapes[static_cast<std::size_t>(unit - 1)].name, std::vector<glm::vec3>(3, glm::vec3(0)),
                             std::vector<glm::vec3>(3, glm::vec3(0))});
    MeshNode node;
    node.name = name;
    node.primitives.push_back({mesh, 0});
    node.skinned = false;
    rig.nodes.push_back(std::move(node));
  }
  return rig;
}

}  // namespace

std::vector<std::uint8_t> WaveScenarioBundle() {
  GlbBuilder b;
  const Motion wave = WaveMotion();

  // The rig the clips are written against.
  const int rig = b.AddNode("wave_rig", -1);
  b.AddSkeleton(SkeletonOf(Sex::kFemale), rig);
  const Item eyeRig = EyeRig();
  const int firstMaterial = b.AddMaterials(eyeRig);
  const int eyeModel = b.AddNode("EyeModel", rig);
  for (const MeshNode& node : eyeRig.nodes)
    b.SetMesh(b.AddNode(node.name, eyeModel), b.AddMesh(node, eyeRig.materials, firstMaterial, false), false);
  b.SetExtras(rig, {{"active", false}});

  b.AddAnimation(BodyClip(wave, "wave_body", rig, [&b](const std::string& bone) { return b.BoneNode(bone); }));
  Json eyes = Json::array();
  for (int index = 0; index < kEyeShapeIndexCount; ++index) {
    const std::string name = "wave_eyes_" + std::to_string(index);
    b.AddAnimation(EyeClip(wave, name, index, eyeModel, EyeMeshes(eyeRig, eyeModel + 1)));
    eyes.push_back({{"clip", name}});
  }

  // The scenario: where the avatar stands, its clips and the camera.
  const int root = b.AddNode("wave", -1);
  const int stand = b.AddNode("Character_L", root);
  const int camera = b.AddNode("RecordCamera", root, kCameraAt);
  b.SetCamera(camera, kCameraFov, 1.0f, kCameraNear, kCameraFar);
  b.SetExtras(root, {{"components", Json::array({{{"type", "GifScenario"},
                                                   {"animations", Json::array({{{"parent", {{"node", stand}}},
                                                                                {"bodyClip", {{"clip", "wave_body"}}},
                                                                                {"eyeAnimations", eyes}}})},
                                                   {"recordCamera", {{"node", camera}}},
                                                   {"charaterType", 0}}})}});
  b.SetSceneExtras({{"kit", {{"kind", "scenario"}}}});
  return b.Finish("wave");
}

}  // namespace kit
