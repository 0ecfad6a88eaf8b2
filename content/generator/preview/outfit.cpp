/*
 * Turns an outfit's item names into meshes ready to draw. Dress looks each name up in the item
 * map, copies the geometry and material of its primitives, applies blend shapes and the outfit's
 * colours and pictures, then bends the result with the matrices from SkinMatrices. A name missing
 * from the map throws. Textures are pointers into the items' own images, so the items must outlive
 * the returned meshes.
 */
#include "preview/outfit.h"

#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "model/body.h"

namespace kit {
namespace {

const Item& Find(const std::map<std::string, const Item*>& items, const std::string& name) {
  auto it = items.find(name);
  if (it == items.end()) throw std::runtime_error("outfit: no item " + name);
  return *it->second;
}

// Gives null when the item holds no image of that name; otherwise the pointer stays valid only
// while the item's image list is unchanged.
const Image* ImageOf(const Item& item, const std::string& name) {
  for (const Image& i : item.images)
    if (i.name == name) return &i;
  return nullptr;
}

// Skinning matrices of every bone for a pose: world pose times inverse bind.
std::vector<glm::mat4> SkinMatrices(const Skeleton& s, const Pose& pose) {
  std::vector<glm::mat4> world(s.bones.size());
  for (std::size_t i = 0; i < s.bones.size(); ++i) {
    glm::mat4 local = glm::translate(glm::mat4(1), s.LocalPosition(static_cast<int>(i)));
    auto it = pose.find(s.bones[i].name);
    if (it != pose.end()) {
      const glm::vec3 r = glm::radians(it->second);
      // The rightmost factor acts first, so a vertex turns about z, then x, then y, and the bone's
      // offset from its parent is added last.
      local = local * glm::rotate(glm::mat4(1), r.y, {0, 1, 0}) * glm::rotate(glm::mat4(1), r.x, {1, 0, 0}) *
              glm::rotate(glm::mat4(1), r.z, {0, 0, 1});
    }
    const int parent = s.bones[i].parent;
    // Reads the parent's finished matrix, so a parent must come before its children in the bone
    // list.
    world[i] = parent < 0 ? local : world[parent] * local;
  }
  // Needs its own loop: the children above build on the parent's plain world matrix, before the
  // inverse bind is multiplied in.
  for (std::size_t i = 0; i < s.bones.size(); ++i) world[i] = world[i] * s.InverseBind(static_cast<int>(i));
  return world;
}

}  // namespace

Pose WavePose() {
  return {{"LeftUpperArm", {0, 0, 75}}, {"LeftLowerArm", {0, 0, 60}},   {"RightUpperArm", {0, 0, 10}},
          {"RightLowerArm", {0, -60, 0}}, {"LeftUpperLeg", {-30, 0, 0}}, {"LeftLowerLeg", {40, 0, 0}},
          {"Spine", {0, 8, 4}},          {"Neck", {0, 10, -6}},         {"Head", {6, 10, -4}}};
}

std::vector<DrawMesh> Dress(const Outfit& o, const std::map<std::string, const Item*>& items, const Skeleton& skeleton,
                            const Pose& pose) {
  const std::vector<glm::mat4> skin = SkinMatrices(skeleton, pose);
  // The garment updaters' rule for names that do not start with "G".
  std::vector<float> garment(3, 0);
  // A separate pass, because the body may be listed before the garments that shape it. A bsValue1
  // of 50 gives a weight of 0.5; with two tops, the later one wins.
  for (const std::string& name : o.meshes) {
    const Item& item = Find(items, name);
    if (item.kind == "top") garment[kUnderTop] = item.values.at("bsValue1") / 100;
    if (item.kind == "bottom") garment[kUnderBottom] = item.values.at("bsValue2") / 100;
  }
  std::vector<DrawMesh> out;
  for (const std::string& name : o.meshes) {
    const Item& item = Find(items, name);
    for (const MeshNode& node : item.nodes) {
      if (item.kind == "face" && node.name == "Beard" && o.beard.empty()) continue;
      if (item.kind == "face" && node.name == "Blusher" && o.blusher.empty()) continue;
      if (item.kind == "face" && node.name == "Freckle") continue;
      for (const Primitive& prim : node.primitives) {
        DrawMesh d;
        std::vector<float> weights(prim.mesh.morphs.size(), 0.0f);
        for (std::size_t k = 0; k < weights.size(); ++k) {
          auto it = o.expression.find(prim.mesh.morphs[k].name);
          if (it != o.expression.end()) weights[k] = it->second;
        }
        // The body takes its weights by index from the garments, replacing those just matched by
        // expression name.
        if (item.kind == "body") weights = garment;
        d.positions = Deformed(prim.mesh, weights);
        d.normals = prim.mesh.normals;
        d.uvs = prim.mesh.uvs;
        d.uvs2 = prim.mesh.uvs2;
        d.indices = prim.mesh.indices;
        // A copy, so the recolouring below leaves the shared item untouched.
        d.material = item.materials.at(prim.material);
        auto tex = d.material.textures.find("_MainTex");
        if (tex != d.material.textures.end()) d.texture = ImageOf(item, tex->second);
        Material& m = d.material;
        if (m.colors.count("_SkinColor") && (item.kind == "body" || item.kind == "head" || item.kind == "eyeshape"))
          m.colors["_SkinColor"] = o.skin;
        if (m.shader == "Velnari/Hair3D") m.colors["_MainColor"] = o.hairColor, m.colors["_EndColor"] = o.hairEnd;
        if (m.shader == "Velnari/Eye") {
          m.colors["_Color"] = o.eyeColor;
          d.texture = &Find(items, o.eyeball).images.at(0);
        }
        if (item.kind == "face" && node.name == "Mouth" && !o.mouth.empty()) d.texture = &Find(items, o.mouth).images.at(0);
        // The blusher name can't be empty here, since such nodes were skipped above; the same
        // holds for the beard.
        if (item.kind == "face" && node.name == "Blusher") d.texture = &Find(items, o.blusher).images.at(0);
        if (item.kind == "face" && node.name == "Beard") {
          d.texture = &Find(items, o.beard).images.at(0);
          m.colors["_Color"] = glm::vec4(glm::vec3(o.hairColor), 0.9f);
        }
        if (m.shader == "Velnari/Eyelash3D" && !o.eyelash.empty()) d.texture = &Find(items, o.eyelash).images.at(0);
        // Blend shapes are already in the positions, so skinning moves the deformed shape. Each
        // vertex blends four bone matrices by weight. Normals use w = 0 to ignore translation, and
        // are normalised because a blend of rotations can shorten them.
        if (!pose.empty() && !prim.mesh.joints.empty())
          for (std::size_t v = 0; v < d.positions.size(); ++v) {
            glm::mat4 m(0);
            for (int k = 0; k < 4; ++k) m += prim.mesh.weights[v][k] * skin[prim.mesh.joints[v][k]];
            d.positions[v] = glm::vec3(m * glm::vec4(d.positions[v], 1));
            d.normals[v] = glm::normalize(glm::vec3(m * glm::vec4(d.normals[v], 0)));
          }
        out.push_back(std::move(d));
      }
    }
  }
  return out;
}

}  // namespace kit
