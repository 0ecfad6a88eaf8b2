#include "preview/outfit.h"

#include <stdexcept>

#include "model/body.h"

namespace kit {
namespace {

const Item& Find(const std::map<std::string, const Item*>& items, const std::string& name) {
  auto it = items.find(name);
  if (it == items.end()) throw std::runtime_error("outfit: no item " + name);
  return *it->second;
}

const Image* ImageOf(const Item& item, const std::string& name) {
  for (const Image& i : item.images)
    if (i.name == name) return &i;
  return nullptr;
}

}  // namespace

std::vector<DrawMesh> Dress(const Outfit& o, const std::map<std::string, const Item*>& items) {
  // The garment updaters' rule for names that do not start with "G".
  std::vector<float> garment(3, 0);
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
        d.positions = item.kind == "body" ? Deformed(prim.mesh, garment) : prim.mesh.positions;
        d.normals = prim.mesh.normals;
        d.uvs = prim.mesh.uvs;
        d.uvs2 = prim.mesh.uvs2;
        d.indices = prim.mesh.indices;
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
        if (item.kind == "face" && node.name == "Blusher") d.texture = &Find(items, o.blusher).images.at(0);
        if (item.kind == "face" && node.name == "Beard") {
          d.texture = &Find(items, o.beard).images.at(0);
          m.colors["_Color"] = glm::vec4(glm::vec3(o.hairColor), 0.9f);
        }
        if (m.shader == "Velnari/Eyelash3D" && !o.eyelash.empty()) d.texture = &Find(items, o.eyelash).images.at(0);
        out.push_back(std::move(d));
      }
    }
  }
  return out;
}

}  // namespace kit
