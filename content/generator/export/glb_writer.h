#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/item.h"
#include "rig/skeleton.h"

namespace kit {

/// Keyframes of one property of one node, in the modelling frame: `path` is
/// "translation", "rotation", "scale" or "weights", and each key holds 3
/// numbers (4 for a rotation, as x, y, z, w; for weights one from 0 to 1 per
/// morph target of the node's mesh, in their order). Linear between keys.
struct ClipChannel {
  int node = -1;
  std::string path;
  std::vector<float> times;
  std::vector<float> values;
};

/// A call made when playback passes `time` seconds into the clip: the
/// method `function` of the animated object's components, given `text`.
struct ClipEvent {
  float time = 0;
  std::string function;
  std::string text;
};

/// A named animation; `wrapMode` "once", "loop", "pingPong",
/// "clampForever" or "" for the player's choice. `root`, when not -1, is the
/// node its paths start from (at or above every node it animates), whose
/// own Animation plays it; otherwise its template's root.
struct Clip {
  std::string name;
  int root = -1;
  std::vector<ClipChannel> channels;
  std::string wrapMode;
  std::vector<ClipEvent> events;
};

/// Builds one glTF binary node by node. The kit models in a frame of its
/// own: left-handed, y up, the avatar facing -z with its own left at +x, as
/// a camera looking along +z sees it. glTF's assets face +z with their left
/// at +x, so this is the one place that converts: z is mirrored in every
/// position, normal, blend-shape offset, bone and bind matrix, two indices
/// of every triangle swap (clockwise front faces become glTF's
/// counter-clockwise ones), and v becomes 1 - v (glTF's images start at the
/// top). The engine's loader mirrors x, so there the avatar faces +z with
/// its left at -x: the modelling frame turned half round, its sides kept.
/// Nodes are numbered in the order they are added, so components can refer
/// to them before the file is written.
class GlbBuilder {
 public:
  GlbBuilder();
  ~GlbBuilder();
  GlbBuilder(const GlbBuilder&) = delete;
  GlbBuilder& operator=(const GlbBuilder&) = delete;

  /// Adds the image once per name and returns its texture index; a second
  /// image of a name already added must have the same pixels.
  int AddImage(const Image& image);
  /// Adds the image as an interface sprite of the whole picture, with
  /// `border` (left, bottom, right, top, in pixels) kept at its size when
  /// sliced; drawn without mip levels, as interface pictures show near
  /// their own size.
  int AddSprite(const Image& image, glm::ivec4 border);
  /// Adds the item's images and materials; returns the index of its first
  /// material, which `AddMesh` offsets the item's material numbers by.
  int AddMaterials(const Item& item);
  /// Adds the renderer's mesh, its primitives drawn with the materials
  /// `firstMaterial + primitive.material`; `skinned` writes joints and weights.
  int AddMesh(const MeshNode& node, const std::vector<Material>& materials, int firstMaterial, bool skinned);

  /// A node; `parent` -1 makes it a root of the scene. `local` is its
  /// position relative to its parent, in the modelling frame.
  int AddNode(const std::string& name, int parent, glm::vec3 local = glm::vec3(0));
  /// A perspective camera at `node`. glTF cameras look along their node's
  /// -z, which in the modelling frame is +z: from in front of the avatar,
  /// at its face.
  void SetCamera(int node, float yfovDegrees, float aspectRatio, float znear, float zfar);
  /// The bones of `skeleton` below `parent` (their parents first), and the
  /// file's one skin over them; returns the node of the first bone.
  int AddSkeleton(const Skeleton& skeleton, int parent);
  /// Draws `mesh` at `node`, bound to the skin when `skinned`.
  void SetMesh(int node, int mesh, bool skinned);
  /// The node's extras: components, "active" and whatever else it carries.
  void SetExtras(int node, const nlohmann::ordered_json& extras);
  void SetSceneExtras(const nlohmann::ordered_json& extras);
  /// An animation of nodes already added; its wrap and events go in its
  /// extras. Returns its index.
  int AddAnimation(const Clip& clip);
  int nodeCount() const;
  /// The node of a bone added by AddSkeleton, by name.
  int BoneNode(const std::string& name) const;

  /// The file, with one scene named `sceneName` over the root nodes.
  std::vector<std::uint8_t> Finish(const std::string& sceneName);

 private:
  friend std::vector<std::uint8_t> WriteGlb(const Item& item, const Skeleton& skeleton);
  struct State;
  std::unique_ptr<State> s_;
};

/// The glTF binary of one item as a plain file: its scene roots (the
/// skeleton and one node per renderer) open as one template named like the
/// file. Skinned nodes bind to every bone of `skeleton` in its order. Used
/// by the preview and the tests; the store holds engine bundles
/// (store/item_bundles.h).
std::vector<std::uint8_t> WriteGlb(const Item& item, const Skeleton& skeleton);

}  // namespace kit
