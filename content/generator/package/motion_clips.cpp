/*
 * Samples a motion at fixed key times and lays the results out as clip channels. Within a clip
 * every channel shares one list of times, and its values follow in step: four per time for a turn,
 * three for a position, one per shape for weights. EyeClip needs the list from EyeMeshes, which
 * tells it the node to drive and the order of its weights.
 */
#include "package/motion_clips.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "model/face_shapes.h"

namespace kit {
namespace {

constexpr float kBodyKeysPerSecond = 30;  // smooth at the wave's quickest turn
constexpr float kEyeKeysPerSecond = 60;   // a blink closes in 70 ms

Clip Rooted(const Motion& motion, const std::string& name, int root) {
  Clip clip;
  clip.name = name;
  clip.root = root;
  clip.wrapMode = motion.wrapMode;
  return clip;
}

ClipChannel Channel(int node, const char* path, const std::vector<float>& times) {
  ClipChannel channel;
  channel.node = node;
  channel.path = path;
  channel.times = times;
  return channel;
}

}  // namespace

Clip BodyClip(const Motion& motion, const std::string& name, int root,
              const std::function<int(const std::string&)>& boneNode) {
  Clip clip = Rooted(motion, name, root);
  const std::vector<float> times = KeyTimes(motion, kBodyKeysPerSecond);
  std::map<std::string, ClipChannel> channels;
  for (const std::string& bone : motion.bones) channels[bone] = Channel(boneNode(bone), "rotation", times);
  for (float t : times) {
    const auto pose = motion.pose(t);
    for (const std::string& bone : motion.bones) {
      const auto found = pose.find(bone);
      // A bone missing from one pose would leave its channel with fewer values than times, so the
      // clip is refused.
      if (found == pose.end()) throw std::logic_error(motion.name + ": no turn of " + bone);
      const glm::quat q = glm::normalize(found->second);
      channels[bone].values.insert(channels[bone].values.end(), {q.x, q.y, q.z, q.w});
    }
  }
  // Keeps the motion's bone order, not the map's sorted one; a bone may be listed only once, as
  // its channel is moved out.
  for (const std::string& bone : motion.bones) clip.channels.push_back(std::move(channels[bone]));
  if (motion.drop) {
    ClipChannel root = Channel(boneNode("Root"), "translation", times);
    for (float t : times) root.values.insert(root.values.end(), {0.0f, -motion.drop(t), 0.0f});
    clip.channels.push_back(std::move(root));
  }
  return clip;
}

// Counts a node id for every node, even one it leaves out: from firstNode 7, three nodes whose
// middle one has no shapes give 7 and 9. The nodes must therefore have been added consecutively,
// in the item's order.
std::vector<EyeMesh> EyeMeshes(const Item& eyeModel, int firstNode) {
  std::vector<EyeMesh> meshes;
  int node = firstNode;
  for (const MeshNode& n : eyeModel.nodes) {
    EyeMesh mesh;
    mesh.node = node++;
    if (!n.primitives.empty())
      for (const MorphTarget& m : n.primitives[0].mesh.morphs) mesh.shapes.push_back(m.name);
    if (!mesh.shapes.empty()) meshes.push_back(std::move(mesh));
  }
  return meshes;
}

Clip EyeClip(const Motion& motion, const std::string& name, int eyeShapeIndex, int root,
             const std::vector<EyeMesh>& meshes) {
  Clip clip = Rooted(motion, name, root);
  const std::vector<float> times = KeyTimes(motion, kEyeKeysPerSecond);
  for (const EyeMesh& mesh : meshes) {
    // Where each of the motion's lid weights goes among this mesh's shapes.
    std::vector<int> lid(mesh.shapes.size(), -1);
    // The units count from 1 and the shape table from 0; a shape matching no unit keeps -1.
    for (std::size_t s = 0; s < mesh.shapes.size(); ++s)
      for (std::size_t k = 0; k < kEyeUnits.size(); ++k)
        if (mesh.shapes[s] == kFaceShapes[static_cast<std::size_t>(kEyeUnits[k] - 1)].name) lid[s] = static_cast<int>(k);
    ClipChannel channel = Channel(mesh.node, "weights", times);
    for (float t : times) {
      const EyeWeights w = motion.lids(t, eyeShapeIndex);
      // Weights lie time by time in shape order: lid {-1, 0, 1} appends 0, w[0], w[1] at each
      // time.
      for (int k : lid) channel.values.push_back(k < 0 ? 0.0f : w[static_cast<std::size_t>(k)]);
    }
    clip.channels.push_back(std::move(channel));
  }
  return clip;
}

}  // namespace kit
