#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/bundle_builder.h"

namespace velnari_test {

/// What a test scenario lacks, to see each check of the capture road fail.
enum class Lack { kNothing, kScenario, kRecordCamera, kRecorder, kAvatarParent };

/// A capture scenario bundle with one template named `name`: a GifScenario
/// whose avatar stands on "Stand", a record camera with a CameraRecorder
/// under "Stand" (so it follows the avatar wherever the capture moves the
/// stand), `distance` in front of the avatar's face, and a body clip of
/// `seconds` on a rig node no avatar has, so only its length matters.
inline std::vector<std::uint8_t> ScenarioBundle(const std::string& name, double seconds, Lack lack = Lack::kNothing,
                                                double distance = 2.6) {
  BundleBuilder b;
  const int root = b.AddNode({{"name", name}});
  const int stand = b.AddNode({{"name", "Stand"}});
  const int camera = b.AddNode({{"name", "RecordCamera"}, {"translation", {0, 0.5, distance}}});
  b.AddRoot(root);
  b.AddChild(root, stand);
  b.AddChild(stand, camera);
  b.Add("cameras", {{"type", "perspective"},
                    {"perspective", {{"yfov", 0.55}, {"znear", 0.1}, {"zfar", 20}, {"aspectRatio", 1}}}});
  if (lack != Lack::kRecordCamera) b.json()["nodes"][camera]["camera"] = 0;
  if (lack != Lack::kRecorder) b.json()["nodes"][camera]["extras"] = {{"components", {{{"type", "CameraRecorder"}}}}};

  const int rig = b.AddNode({{"name", "rig"}, {"extras", {{"active", false}}}});
  const int marker = b.AddNode({{"name", "Marker"}});
  b.AddRoot(rig);
  b.AddChild(rig, marker);
  const int times = b.AddFloats({0.0f, static_cast<float>(seconds)}, 1);
  const int places = b.AddFloats({0, 0, 0, 0, 0, 0}, 3);
  b.Add("animations", {{"name", "body"},
                       {"samplers", {{{"input", times}, {"output", places}}}},
                       {"channels", {{{"sampler", 0}, {"target", {{"node", marker}, {"path", "translation"}}}}}}});

  Json entry = {{"bodyClip", {{"clip", "body"}}}, {"eyeAnimations", Json::array()}};
  if (lack != Lack::kAvatarParent) entry["parent"] = {{"node", stand}};
  Json scenario = {{"type", "GifScenario"}, {"animations", {entry}}};
  if (lack != Lack::kRecordCamera) scenario["recordCamera"] = {{"node", camera}};
  if (lack != Lack::kScenario) b.json()["nodes"][root]["extras"] = {{"components", {scenario}}};
  b.json()["scenes"][0]["extras"] = {{"kind", "scenario"}};
  return b.Build();
}

/// A two-avatar stage `name`: an AssembleDoubleCharacter whose places stand
/// `apart` units either side of its centre.
inline std::vector<std::uint8_t> StageBundle(const std::string& name, double apart) {
  BundleBuilder b;
  const int root = b.AddNode({{"name", name}});
  const int left = b.AddNode({{"name", "L"}, {"translation", {-apart, 0, 0}}});
  const int right = b.AddNode({{"name", "R"}, {"translation", {apart, 0, 0}}});
  b.AddRoot(root);
  b.AddChild(root, left);
  b.AddChild(root, right);
  b.json()["nodes"][root]["extras"] = {
      {"components", {{{"type", "AssembleDoubleCharacter"}, {"L_Character", {{"node", left}}}, {"R_Character", {{"node", right}}}}}}};
  return b.Build();
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace velnari_test
