/*
 * Builds the engine bundle of one store item per call: nodes, meshes, materials or images go into
 * a GlbBuilder, the scene's extras say what the item is, and Finish yields the bytes. Mesh items
 * and garments share one single-renderer layout, while eye shapes go through AddEyeModel, which
 * can also hang the model under a node of a larger file. Records refer to their template or
 * textures by name, so the names given to nodes and images must match those written in the record.
 */
#include "package/item_bundles.h"

#include <stdexcept>

#include "export/glb_writer.h"
#include "package/motion_clips.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

// Merges `more` beside "kit" at the top level, so {"data": [...]} gives {"kit": {...}, "data":
// [...]}; a "kit" key in `more` would replace the one built here.
Json KitExtras(Sex sex, const std::string& kind, Json more = Json::object()) {
  Json kit = {{"kind", kind}, {"sex", SexName(sex)}};
  Json extras = {{"kit", kit}};
  for (auto& [k, v] : more.items()) extras[k] = v;
  return extras;
}

/// One renderer of the item as the root of a template, the skeleton below it.
void AddRendererTemplate(GlbBuilder& b, const Item& item, const Skeleton& skeleton, const std::string& rootName) {
  if (item.nodes.size() != 1) throw std::logic_error(item.name + ": a mesh item has one renderer");
  // Materials go in first, because the mesh finds its own by counting from this index.
  const int firstMaterial = b.AddMaterials(item);
  const int root = b.AddNode(rootName, -1);
  b.AddSkeleton(skeleton, root);
  b.SetMesh(root, b.AddMesh(item.nodes[0], item.materials, firstMaterial, true), true);
}

}  // namespace

std::vector<std::uint8_t> MeshItemBundle(const Item& item, const Skeleton& skeleton, const std::string& name) {
  GlbBuilder b;
  AddRendererTemplate(b, item, skeleton, name);
  b.SetSceneExtras(KitExtras(item.sex, item.kind));
  return b.Finish(name);
}

std::vector<std::uint8_t> GarmentBundle(const Item& garment, const Skeleton& skeleton, const std::string& name) {
  GlbBuilder b;
  AddRendererTemplate(b, garment, skeleton, name + "_model");
  Json fields = {{"suitAsset", {{"template", name + "_model"}}}};
  // A weight the garment lacks is written as 0, and the cast cuts fractions off: 62.5 becomes 62.
  for (const char* key : {"bsValue1", "bsValue2", "bsValue3"})
    fields[key] = static_cast<int>(garment.values.count(key) ? garment.values.at(key) : 0.0f);
  Json record = {{"name", name}, {"type", "ClothesAsset"}, {"fields", fields}};
  b.SetSceneExtras(KitExtras(garment.sex, garment.kind, {{"data", Json::array({record})}}));
  return b.Finish(name);
}

int AddEyeModel(GlbBuilder& b, const Item& shape, const Skeleton& skeleton, const std::string& rootName, int parent) {
  const int firstMaterial = b.AddMaterials(shape);
  const int root = b.AddNode(rootName, parent);
  const glm::vec3 head = skeleton.bones[static_cast<std::size_t>(skeleton.Find("Head"))].head;
  for (const MeshNode& node : shape.nodes) {
    // The shift is made on a copy, so the caller's shape stays in avatar space: with the head bone
    // at y 1.5, a vertex at y 1.6 is written at 0.1.
    MeshNode local = node;
    for (Primitive& p : local.primitives)
      for (glm::vec3& v : p.mesh.positions) v -= head;
    const int n = b.AddNode(node.name, root);
    b.SetMesh(n, b.AddMesh(local, shape.materials, firstMaterial, false), false);
  }
  // The model blinks by itself, unless a tracked face moves its lids.
  const int index = static_cast<int>(shape.values.at("index"));
  // root + 1 stands for the first eye mesh, so no other node may be added between the root and the
  // loop above.
  b.AddAnimation(EyeClip(BlinkMotion(), kBlinkClip, index, root, EyeMeshes(shape, root + 1)));
  const bool faceTracked = shape.name.rfind("bs_", 0) == 0;
  b.SetExtras(root, {{"components", Json::array({{{"type", "Animation"},
                                                   {"clip", {{"clip", kBlinkClip}}},
                                                   {"clips", Json::array({{{"clip", kBlinkClip}}})},
                                                   {"playAutomatically", !faceTracked}}})}});
  return root;
}

std::vector<std::uint8_t> EyeShapeBundle(const Item& shape, const Skeleton& skeleton, const std::string& name) {
  GlbBuilder b;
  AddEyeModel(b, shape, skeleton, name + "_model", -1);
  Json fields = {{"index", static_cast<int>(shape.values.at("index"))}, {"model", {{"template", name + "_model"}}}};
  Json record = {{"name", name}, {"type", "EyeShapeAsset"}, {"fields", fields}};
  b.SetSceneExtras(KitExtras(shape.sex, shape.kind, {{"data", Json::array({record})}}));
  return b.Finish(name);
}

std::vector<std::uint8_t> TextureBundle(const Image& image, Sex sex, const std::string& kind, const std::string& name) {
  GlbBuilder b;
  // Renaming a copy lets one picture be filed under several names, as the body's is for each suit.
  Image named = image;
  named.name = name;
  b.AddImage(named);
  b.SetSceneExtras(KitExtras(sex, kind));
  return b.Finish(name);
}

std::vector<std::uint8_t> EyeTexturesBundle(const std::vector<Image>& perEyeShape, Sex sex, const std::string& kind,
                                            const std::string& recordType, const std::string& name) {
  GlbBuilder b;
  Json textures = Json::array();
  // An image's place in `textures` is its eye-shape index, so the images must come in index order.
  for (const Image& image : perEyeShape) {
    b.AddImage(image);
    textures.push_back({{"texture", image.name}});
  }
  Json record = {{"name", name}, {"type", recordType}, {"fields", {{"textures", textures}}}};
  b.SetSceneExtras(KitExtras(sex, kind, {{"data", Json::array({record})}}));
  return b.Finish(name);
}

}  // namespace kit
