#include "package/scenario_bundles.h"

#include <string>

#include <nlohmann/json.hpp>

#include "export/glb_writer.h"
#include "model/catalogue.h"
#include "model/eyes.h"
#include "model/face_shapes.h"
#include "package/motion_clips.h"
#include "rig/skeleton.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

// The record cameras: a square picture of the whole avatar, which stands
// about 1 unit tall with its feet at its slot's parent, or of the two-avatar
// stage there, kStageHalfApart either side of it.
struct Framing {
  glm::vec3 at;
  float fov;
};
constexpr Framing kOneAvatar{{0, 0.5f, -2.3f}, 30};
constexpr Framing kTwoAvatars{{0, 0.55f, -2.9f}, 30};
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


/// What makes one scenario file.
struct ScenarioSpec {
  std::string name;  // the template's and the file's
  Motion motion;
  std::string stand = "Character_L";
  const Framing* camera = &kOneAvatar;  // none: no record camera
  int charaterType = 0;                 // Lfemale, Lmale, Rfemale, Rmale
};

std::vector<std::uint8_t> ScenarioBundle(const ScenarioSpec& spec) {
  GlbBuilder b;
  const std::string& name = spec.name;

  // The rig the clips are written against.
  const int rig = b.AddNode(name + "_rig", -1);
  b.AddSkeleton(SkeletonOf(Sex::kFemale), rig);
  const Item eyeRig = EyeRig();
  const int firstMaterial = b.AddMaterials(eyeRig);
  const int eyeModel = b.AddNode("EyeModel", rig);
  for (const MeshNode& node : eyeRig.nodes)
    b.SetMesh(b.AddNode(node.name, eyeModel), b.AddMesh(node, eyeRig.materials, firstMaterial, false), false);
  b.SetExtras(rig, {{"active", false}});

  b.AddAnimation(BodyClip(spec.motion, name + "_body", rig, [&b](const std::string& bone) { return b.BoneNode(bone); }));
  Json eyes = Json::array();
  for (int index = 0; index < kEyeShapeIndexCount; ++index) {
    const std::string clip = name + "_eyes_" + std::to_string(index);
    b.AddAnimation(EyeClip(spec.motion, clip, index, eyeModel, EyeMeshes(eyeRig, eyeModel + 1)));
    eyes.push_back({{"clip", clip}});
  }

  // The scenario: where the avatar stands, its clips and the camera, which
  // moves with the stand.
  const int root = b.AddNode(name, -1);
  const int stand = b.AddNode(spec.stand, root);
  Json scenario = {{"type", "GifScenario"},
                   {"animations", Json::array({{{"parent", {{"node", stand}}},
                                                {"bodyClip", {{"clip", name + "_body"}}},
                                                {"eyeAnimations", eyes}}})}};
  if (spec.camera) {
    const int camera = b.AddNode("RecordCamera", stand, spec.camera->at);
    b.SetCamera(camera, spec.camera->fov, 1.0f, kCameraNear, kCameraFar);
    b.SetExtras(camera, {{"components", Json::array({{{"type", "CameraRecorder"}}})}});
    scenario["recordCamera"] = {{"node", camera}};
  }
  scenario["charaterType"] = spec.charaterType;
  b.SetExtras(root, {{"components", Json::array({scenario})}});
  b.SetSceneExtras({{"kit", {{"kind", "scenario"}}}});
  return b.Finish(name);
}

/// Hip joint to ankle, the mean of both sexes: the dance bends the knees of
/// either by the same angles.
float LegLength() {
  float sum = 0;
  for (Sex sex : {Sex::kFemale, Sex::kMale}) {
    const Skeleton& s = SkeletonOf(sex);
    const auto at = [&s](const char* bone) { return s.bones[static_cast<std::size_t>(s.Find(bone))].head; };
    sum += glm::distance(at("LeftUpperLeg"), at("LeftFoot"));
  }
  return sum / 2;
}

}  // namespace

std::vector<std::uint8_t> WaveScenarioBundle() { return ScenarioBundle({.name = "wave", .motion = WaveMotion()}); }

std::vector<std::uint8_t> DanceScenarioBundle() {
  return ScenarioBundle({.name = "dance", .motion = DanceMotion(LegLength())});
}

std::string HighFiveName(bool left, Sex sex) { return std::string(left ? "l_" : "r_") + SexName(sex) + "_highfive"; }

std::vector<std::uint8_t> HighFiveScenarioBundle(bool left, Sex sex) {
  return ScenarioBundle({.name = HighFiveName(left, sex),
                         .motion = HighFiveMotion(left ? HighFiveSide::kLeft : HighFiveSide::kRight),
                         .stand = left ? "Character_L" : "Character_R",
                         .camera = left ? &kTwoAvatars : nullptr,
                         .charaterType = (left ? 0 : 2) + static_cast<int>(sex)});
}

}  // namespace kit
