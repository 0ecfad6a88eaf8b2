/*
 * Gathers meshes, materials, images, nodes, one skin and animations in a tinygltf model and writes
 * it as a glTF binary. Raw data goes through Builder into buffer 0, and the numbers it hands back
 * are stored in the model; the Add methods return indices that later calls take. So a parent node
 * comes before its children, and materials before the meshes that use their offset. A mesh may be
 * bound to the skin before the skeleton is added, which Finish checks. Finish comes last: it makes
 * the scene from the root nodes, serialises the model and puts nulls back into the JSON.
 */
#include "export/glb_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include <tiny_gltf.h>

#include "paint/png.h"

namespace kit {
namespace {

glm::vec3 Mirror(glm::vec3 v) { return {v.x, v.y, -v.z}; }

constexpr int kBlendedQueue = 3000;              // drawn after the opaque meshes, back to front
constexpr std::size_t kMorphsWithNormals = 10;  // lip-sync and eye shapes

// Appends raw bytes to buffer 0 and describes them with views and accessors. It holds only a
// reference, so the model must outlive it and stay where it is.
class Builder {
 public:
  explicit Builder(tinygltf::Model& model) : m_(model) {
    m_.buffers.emplace_back();
  }

  // glTF wants accessor data aligned to its component size, and a PNG can end at an odd byte, so
  // the buffer is padded first: after 13 bytes come 3 zeros and the view starts at 16. A target of
  // 0 marks data that is neither vertices nor indices.
  int View(const void* data, std::size_t bytes, int target) {
    auto& buf = m_.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buf.size();
    view.byteLength = bytes;
    view.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buf.insert(buf.end(), p, p + bytes);
    m_.bufferViews.push_back(view);
    return static_cast<int>(m_.bufferViews.size()) - 1;
  }

  // Elements are tightly packed and no stride is written, so elementBytes must match componentType
  // and type: four vec3s of 12 bytes make a view of 48.
  int Accessor(const void* data, std::size_t count, int componentType, int type, std::size_t elementBytes,
               int target, std::vector<double> min = {}, std::vector<double> max = {}) {
    tinygltf::Accessor a;
    a.bufferView = View(data, count * elementBytes, target);
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    a.minValues = std::move(min);
    a.maxValues = std::move(max);
    m_.accessors.push_back(a);
    return static_cast<int>(m_.accessors.size()) - 1;
  }

  // glTF demands min and max for positions, morph offsets included, but not for normals. They are
  // taken from the values as passed, so mirroring has to happen before this call.
  int Vec3(const std::vector<glm::vec3>& v, bool bounds, int target = TINYGLTF_TARGET_ARRAY_BUFFER) {
    std::vector<double> lo, hi;
    if (bounds) {
      glm::vec3 a(1e30f), b(-1e30f);
      for (const auto& p : v) a = glm::min(a, p), b = glm::max(b, p);
      // Without points the start values 1e30 and -1e30 would end up as the bounds.
      if (v.empty()) a = b = glm::vec3(0);
      lo = {a.x, a.y, a.z};
      hi = {b.x, b.y, b.z};
    }
    return Accessor(v.data(), v.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, sizeof(glm::vec3), target,
                    lo, hi);
  }

 private:
  tinygltf::Model& m_;
};

tinygltf::Value Color(const glm::vec4& c) {
  return tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(static_cast<double>(c.r)),
                                                 tinygltf::Value(static_cast<double>(c.g)),
                                                 tinygltf::Value(static_cast<double>(c.b)),
                                                 tinygltf::Value(static_cast<double>(c.a))});
}

int ImageIndex(const Item& item, const std::string& name) {
  for (std::size_t i = 0; i < item.images.size(); ++i)
    if (item.images[i].name == name) return static_cast<int>(i);
  throw std::logic_error(item.name + ": no image named " + name);
}

// Writes one primitive's streams and indices. The material number must already be the file's,
// which AddMesh sees to. Optional streams are written only when the mesh has them, and TEXCOORD_0
// also needs a textured material.
void AddPrimitive(Builder& b, tinygltf::Mesh& mesh, const Primitive& prim, bool textured, bool skinned) {
  const TriMesh& t = prim.mesh;
  tinygltf::Primitive p;
  p.mode = TINYGLTF_MODE_TRIANGLES;
  p.material = prim.material;
  std::vector<glm::vec3> pos(t.positions.size()), nrm(t.normals.size());
  for (std::size_t i = 0; i < pos.size(); ++i) pos[i] = Mirror(t.positions[i]);
  for (std::size_t i = 0; i < nrm.size(); ++i) nrm[i] = Mirror(t.normals[i]);
  p.attributes["POSITION"] = b.Vec3(pos, true);
  if (!nrm.empty()) p.attributes["NORMAL"] = b.Vec3(nrm, false);
  if (textured && !t.uvs.empty()) {
    std::vector<glm::vec2> uv(t.uvs.size());
    for (std::size_t i = 0; i < uv.size(); ++i) uv[i] = {t.uvs[i].x, 1.0f - t.uvs[i].y};
    p.attributes["TEXCOORD_0"] = b.Accessor(uv.data(), uv.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                                            sizeof(glm::vec2), TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  if (!t.uvs2.empty()) {
    std::vector<glm::vec2> uv(t.uvs2.size());
    for (std::size_t i = 0; i < uv.size(); ++i) uv[i] = {t.uvs2[i].x, 1.0f - t.uvs2[i].y};
    p.attributes["TEXCOORD_1"] = b.Accessor(uv.data(), uv.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                                            sizeof(glm::vec2), TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  // The outline value travels in the alpha of the vertex colour. The other channels stay 1,
  // because glTF multiplies vertex colour into the base colour and 1 leaves that unchanged.
  if (!t.outline.empty()) {
    std::vector<glm::vec4> colour(t.outline.size());
    for (std::size_t i = 0; i < colour.size(); ++i) colour[i] = {1, 1, 1, t.outline[i]};
    p.attributes["COLOR_0"] = b.Accessor(colour.data(), colour.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4,
                                         sizeof(glm::vec4), TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  if (skinned) {
    if (t.joints.size() != t.positions.size()) throw std::logic_error("a skinned primitive lacks weights");
    p.attributes["JOINTS_0"] = b.Accessor(t.joints.data(), t.joints.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                          TINYGLTF_TYPE_VEC4, sizeof(glm::u16vec4), TINYGLTF_TARGET_ARRAY_BUFFER);
    p.attributes["WEIGHTS_0"] = b.Accessor(t.weights.data(), t.weights.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                           TINYGLTF_TYPE_VEC4, sizeof(glm::vec4), TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  // Targets keep the order of the mesh's morphs, because AddMesh lists names and weights in that
  // order and weight keys are matched by position.
  for (const MorphTarget& morph : t.morphs) {
    std::vector<glm::vec3> dp(morph.deltaPositions.size()), dn(morph.deltaNormals.size());
    for (std::size_t i = 0; i < dp.size(); ++i) dp[i] = Mirror(morph.deltaPositions[i]);
    for (std::size_t i = 0; i < dn.size(); ++i) dn[i] = Mirror(morph.deltaNormals[i]);
    std::map<std::string, int> target;
    target["POSITION"] = b.Vec3(dp, true);
    // The 46 expression shapes of face-tracked meshes keep their normals at
    // rest: under toon shading the change hardly shows, and it halves them.
    if (!dn.empty() && t.morphs.size() <= kMorphsWithNormals) target["NORMAL"] = b.Vec3(dn, false);
    p.targets.push_back(target);
  }
  // Mirroring z turns each triangle inside out; swapping its last two corners turns it back, so 0,
  // 1, 2 becomes 0, 2, 1. The source mesh is const, hence the copy.
  std::vector<std::uint32_t> idx = t.indices;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
  // With 65535 vertices the highest index is 65534. That leaves 65535 unused, which glTF forbids
  // as a 16-bit index because it means primitive restart. Larger meshes take 4 bytes an index.
  if (t.positions.size() <= 65535) {
    std::vector<std::uint16_t> small(idx.begin(), idx.end());
    p.indices = b.Accessor(small.data(), small.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                           2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  } else {
    p.indices = b.Accessor(idx.data(), idx.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, 4,
                           TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  }
  mesh.primitives.push_back(p);
}

// What the item is, on its first renderer's node of a plain file.
tinygltf::Value KitExtras(const Item& item) {
  tinygltf::Value::Object values;
  for (const auto& [k, v] : item.values) values[k] = tinygltf::Value(static_cast<double>(v));
  tinygltf::Value::Object kit;
  kit["kind"] = tinygltf::Value(item.kind);
  kit["sex"] = tinygltf::Value(std::string(SexName(item.sex)));
  if (!values.empty()) kit["values"] = tinygltf::Value(values);
  tinygltf::Value::Object extras;
  extras["kit"] = tinygltf::Value(kit);
  return tinygltf::Value(extras);
}

// Marks a null until the file is written. Its 6 characters and two quotes fill the 8 of the
// replacement, which the assertion below enforces. Extras must not use this text as a string of
// their own, since RestoreNulls would turn that into null too.
constexpr const char* kNullMark = "%null%";
static_assert(sizeof("%null%") - 1 + 2 == sizeof("null    ") - 1);

// JSON as glTF extras. Whole numbers stay whole, so integer fields read them.
tinygltf::Value ToValue(const nlohmann::ordered_json& j) {
  if (j.is_object()) {
    tinygltf::Value::Object o;
    for (const auto& [k, v] : j.items()) o[k] = ToValue(v);
    return tinygltf::Value(std::move(o));
  }
  if (j.is_array()) {
    tinygltf::Value::Array a;
    for (const auto& v : j) a.push_back(ToValue(v));
    return tinygltf::Value(std::move(a));
  }
  if (j.is_boolean()) return tinygltf::Value(j.get<bool>());
  // The integer test has to come before is_number, which is true for integers as well: 3 stays 3,
  // and 3.5 goes on to the double.
  if (j.is_number_integer()) return tinygltf::Value(static_cast<int>(j.get<std::int64_t>()));
  if (j.is_number()) return tinygltf::Value(j.get<double>());
  if (j.is_string()) return tinygltf::Value(j.get<std::string>());
  return tinygltf::Value(std::string(kNullMark));  // the writer drops real nulls
}

// Writes null where ToValue marked one, in place: the mark and its quotes
// are as long as "null" and four blanks, so no offset moves.
void RestoreNulls(std::string& glb) {
  const std::string mark = std::string("\"") + kNullMark + "\"";
  // A GLB opens with a 12-byte header; then come the JSON chunk's length at byte 12, its type at
  // 16 and its text at 20.
  std::uint32_t jsonLength = 0;
  std::memcpy(&jsonLength, glb.data() + 12, 4);
  const std::size_t end = 20 + jsonLength;
  // The search ends with the JSON chunk, so vertex or picture bytes that happen to match are left
  // as they are. It can resume at the same place because the replacement doesn't contain the mark.
  for (std::size_t at = glb.find(mark, 20); at != std::string::npos && at < end; at = glb.find(mark, at))
    glb.replace(at, mark.size(), "null    ");
}

}  // namespace

// What the builder gathers until Finish. The model must be declared before b: members are
// initialised in order, and Builder's constructor already adds buffer 0 to it.
struct GlbBuilder::State {
  tinygltf::Model model;
  Builder b{model};
  std::vector<const Image*> imageSources;
  // Unencoded pixels by texture index, kept to compare a later image of the same name. AddImage
  // adds one entry with each texture, which keeps the two in step.
  std::vector<std::vector<std::uint8_t>> pixels;
  std::map<std::string, int> textureOf;
  std::map<std::string, int> bones;
  std::vector<int> roots;
  int skin = -1;
  tinygltf::Value sceneExtras;
};

GlbBuilder::GlbBuilder() : s_(std::make_unique<State>()) {
  s_->model.asset.version = "2.0";
  s_->model.asset.generator = "Velnari avatar kit";
}

// Defined here because unique_ptr needs the complete State to destroy it, and the header only
// declares it.
GlbBuilder::~GlbBuilder() = default;

// Alters the sampler that AddImage made. Each image has one to itself, so other textures keep
// their mip levels, but a picture already added under this name becomes a sprite as well.
int GlbBuilder::AddSprite(const Image& image, glm::ivec4 border) {
  const int index = AddImage(image);
  tinygltf::Model& model = s_->model;
  const tinygltf::Texture& texture = model.textures[static_cast<std::size_t>(index)];
  model.samplers[static_cast<std::size_t>(texture.sampler)].minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
  // A border of zeros writes sprite as true; 8 pixels on each side write it as an object whose
  // border is [8, 8, 8, 8].
  nlohmann::ordered_json sprite = true;
  if (border != glm::ivec4(0)) sprite = {{"border", {border.x, border.y, border.z, border.w}}};
  model.images[static_cast<std::size_t>(texture.source)].extras = ToValue({{"sprite", sprite}});
  return index;
}

int GlbBuilder::AddImage(const Image& image) {
  if (auto found = s_->textureOf.find(image.name); found != s_->textureOf.end()) {
    if (s_->pixels[static_cast<std::size_t>(found->second)] != image.rgba)
      throw std::logic_error("two different images named " + image.name);
    return found->second;
  }
  tinygltf::Model& model = s_->model;
  const std::vector<std::uint8_t> png = EncodePng(image);
  tinygltf::Image img;
  img.name = image.name;
  img.mimeType = "image/png";
  img.bufferView = s_->b.View(png.data(), png.size(), 0);
  model.images.push_back(img);
  tinygltf::Sampler s;
  s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
  // Bilinear in the nearest level: as sharp as blending two levels, and the
  // software rasteriser reads half the texels where a picture shrinks.
  s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST;
  s.wrapS = s.wrapT = image.repeat ? TINYGLTF_TEXTURE_WRAP_REPEAT : TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
  model.samplers.push_back(s);
  tinygltf::Texture tex;
  tex.name = image.name;
  tex.source = static_cast<int>(model.images.size()) - 1;
  tex.sampler = static_cast<int>(model.samplers.size()) - 1;
  model.textures.push_back(tex);
  const int index = static_cast<int>(model.textures.size()) - 1;
  s_->textureOf[image.name] = index;
  s_->pixels.push_back(image.rgba);
  return index;
}

// Images go in first, because a material finds its texture by name in textureOf. Materials are
// appended in the item's order, so its material 2 lands at the returned index plus 2.
int GlbBuilder::AddMaterials(const Item& item) {
  tinygltf::Model& model = s_->model;
  for (const Image& image : item.images) AddImage(image);
  const int first = static_cast<int>(model.materials.size());
  for (const Material& mat : item.materials) {
    tinygltf::Material m;
    m.name = mat.name;
    // White unless the material sets a colour. `_MainColor` is tested last, so it wins over
    // `_Color` when both are there.
    glm::vec4 base(1);
    for (const char* key : {"_Color", "_MainColor"})
      if (mat.colors.count(key)) base = mat.colors.at(key);
    m.pbrMetallicRoughness.baseColorFactor = {base.r, base.g, base.b, base.a};
    m.pbrMetallicRoughness.metallicFactor = 0;
    m.pbrMetallicRoughness.roughnessFactor = 1;
    if (mat.textures.count("_MainTex"))
      m.pbrMetallicRoughness.baseColorTexture.index = s_->textureOf.at(item.images[ImageIndex(item, mat.textures.at("_MainTex"))].name);
    m.alphaMode = mat.blended ? "BLEND" : "OPAQUE";
    m.doubleSided = mat.blended;
    tinygltf::Value::Object colors, floats, textures;
    for (const auto& [k, v] : mat.colors) colors[k] = Color(v);
    for (const auto& [k, v] : mat.floats) floats[k] = tinygltf::Value(static_cast<double>(v));
    for (const auto& [k, v] : mat.textures) {
      ImageIndex(item, v);  // the image must be there
      textures[k] = tinygltf::Value(v);
    }
    tinygltf::Value::Object extras;
    extras["shader"] = tinygltf::Value(mat.shader);
    if (mat.blended) extras["renderQueue"] = tinygltf::Value(kBlendedQueue);
    // Empty maps are left out: the writer would give them as null.
    if (!colors.empty()) extras["colors"] = tinygltf::Value(colors);
    if (!floats.empty()) extras["floats"] = tinygltf::Value(floats);
    if (!textures.empty()) extras["textures"] = tinygltf::Value(textures);
    m.extras = tinygltf::Value(extras);
    model.materials.push_back(m);
  }
  return first;
}

// Shifts each primitive's material from the item's numbering to the file's: with 4 materials there
// before, the item's material 1 becomes 5. The lookup in `materials` still uses the item's number.
int GlbBuilder::AddMesh(const MeshNode& node, const std::vector<Material>& materials, int firstMaterial, bool skinned) {
  tinygltf::Mesh mesh;
  mesh.name = node.name;
  for (const Primitive& prim : node.primitives) {
    Primitive p = prim;
    p.material = firstMaterial + prim.material;
    AddPrimitive(s_->b, mesh, p, !materials.at(static_cast<std::size_t>(prim.material)).textures.empty(), skinned);
  }
  // glTF keeps one weight list per mesh, shared by its primitives, so the first primitive's morphs
  // speak for the others, which need the same targets in the same order. Weights of 0 show the
  // rest shape.
  if (!node.primitives.empty() && !node.primitives[0].mesh.morphs.empty()) {
    tinygltf::Value::Array names;
    for (const auto& morph : node.primitives[0].mesh.morphs) {
      names.emplace_back(morph.name);
      mesh.weights.push_back(0);
    }
    tinygltf::Value::Object extras;
    extras["targetNames"] = tinygltf::Value(names);
    mesh.extras = tinygltf::Value(extras);
  }
  s_->model.meshes.push_back(mesh);
  return static_cast<int>(s_->model.meshes.size()) - 1;
}

// The parent is linked by index, so it has to be added before its child. A zero translation is
// left out, as it is glTF's default.
int GlbBuilder::AddNode(const std::string& name, int parent, glm::vec3 local) {
  tinygltf::Model& model = s_->model;
  tinygltf::Node n;
  n.name = name;
  const glm::vec3 t = Mirror(local);
  if (t != glm::vec3(0)) n.translation = {t.x, t.y, t.z};
  model.nodes.push_back(n);
  const int index = static_cast<int>(model.nodes.size()) - 1;
  if (parent >= 0) model.nodes.at(static_cast<std::size_t>(parent)).children.push_back(index);
  else s_->roots.push_back(index);
  return index;
}

void GlbBuilder::SetCamera(int node, float yfovDegrees, float aspectRatio, float znear, float zfar) {
  tinygltf::Model& model = s_->model;
  tinygltf::Camera camera;
  camera.type = "perspective";
  camera.perspective.yfov = glm::radians(yfovDegrees);
  camera.perspective.aspectRatio = aspectRatio;
  camera.perspective.znear = znear;
  camera.perspective.zfar = zfar;
  model.cameras.push_back(camera);
  model.nodes.at(static_cast<std::size_t>(node)).camera = static_cast<int>(model.cameras.size()) - 1;
}

// Bones take consecutive nodes, so bone i is node first + i: with first at 5, bone 3 with parent 1
// becomes node 8 below node 6. This needs each parent listed before its children.
int GlbBuilder::AddSkeleton(const Skeleton& skeleton, int parent) {
  if (s_->skin >= 0) throw std::logic_error("a file holds one skeleton");
  tinygltf::Model& model = s_->model;
  const int first = nodeCount();
  for (std::size_t i = 0; i < skeleton.bones.size(); ++i) {
    const int p = skeleton.bones[i].parent;
    AddNode(skeleton.bones[i].name, p >= 0 ? first + p : parent, skeleton.LocalPosition(static_cast<int>(i)));
    s_->bones[skeleton.bones[i].name] = first + static_cast<int>(i);
  }
  // The bone nodes get no rotation, so an inverse bind matrix is just a shift by minus the
  // mirrored head. Matrices are column-major, which puts the shift last: head (0.1, 1.5, -0.2)
  // ends in -0.1, -1.5, -0.2, 1.
  std::vector<float> ibm;
  for (const Bone& bone : skeleton.bones) {
    const glm::vec3 h = Mirror(bone.head);
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -h.x, -h.y, -h.z, 1};
    ibm.insert(ibm.end(), m, m + 16);
  }
  tinygltf::Skin s;
  s.name = "skin";
  s.skeleton = first;
  for (std::size_t i = 0; i < skeleton.bones.size(); ++i) s.joints.push_back(first + static_cast<int>(i));
  s.inverseBindMatrices = s_->b.Accessor(ibm.data(), skeleton.bones.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                         TINYGLTF_TYPE_MAT4, 64, 0);
  model.skins.push_back(s);
  s_->skin = static_cast<int>(model.skins.size()) - 1;
  return first;
}

void GlbBuilder::SetMesh(int node, int mesh, bool skinned) {
  tinygltf::Node& n = s_->model.nodes.at(static_cast<std::size_t>(node));
  n.mesh = mesh;
  if (skinned) n.skin = 0;  // the file's one skin, which may follow
}

void GlbBuilder::SetExtras(int node, const nlohmann::ordered_json& extras) {
  s_->model.nodes.at(static_cast<std::size_t>(node)).extras = ToValue(extras);
}

void GlbBuilder::SetSceneExtras(const nlohmann::ordered_json& extras) { s_->sceneExtras = ToValue(extras); }

int GlbBuilder::AddAnimation(const Clip& clip) {
  tinygltf::Model& model = s_->model;
  tinygltf::Animation animation;
  animation.name = clip.name;
  for (const ClipChannel& channel : clip.channels) {
    const bool rotation = channel.path == "rotation";
    const bool weights = channel.path == "weights";
    // Weights keys hold one number per morph target of the node's mesh.
    const std::size_t n = weights ? (channel.times.empty() ? 0 : channel.values.size() / channel.times.size())
                                  : (rotation ? 4 : 3);
    // Catches leftovers of the division above: 3 keys with 7 weights give n = 2, and 3 * 2 is not
    // 7. Channels without keys are refused too, since the minimum and maximum below need at least
    // one time.
    if (channel.times.empty() || n == 0 || channel.values.size() != channel.times.size() * n)
      throw std::logic_error(clip.name + ": a " + channel.path + " channel needs " + std::to_string(n) + " numbers a key");
    std::vector<float> values = channel.values;
    // Scales and weights are the same in both frames and pass unchanged. A quarter turn about y,
    // (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707); a turn about z keeps its numbers.
    for (std::size_t at = 0; !weights && at < values.size(); at += n) {
      if (channel.path == "translation") values[at + 2] = -values[at + 2];
      if (rotation) {  // mirroring z turns the axis and reverses the turn's sense
        values[at] = -values[at];
        values[at + 1] = -values[at + 1];
      }
    }
    const auto [lo, hi] = std::minmax_element(channel.times.begin(), channel.times.end());
    tinygltf::AnimationSampler sampler;
    sampler.input = s_->b.Accessor(channel.times.data(), channel.times.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                   TINYGLTF_TYPE_SCALAR, sizeof(float), 0, {*lo}, {*hi});
    // glTF counts weights as single scalars but other values as one vector a key: 3 keys of 2
    // weights make 6 elements, 3 rotation keys make 3.
    if (weights)
      sampler.output = s_->b.Accessor(values.data(), values.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR,
                                      sizeof(float), 0);
    else
      sampler.output = s_->b.Accessor(values.data(), channel.times.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                      rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, n * sizeof(float), 0);
    sampler.interpolation = "LINEAR";
    animation.samplers.push_back(sampler);
    tinygltf::AnimationChannel target;
    target.sampler = static_cast<int>(animation.samplers.size()) - 1;
    target.target_node = channel.node;
    target.target_path = channel.path;
    animation.channels.push_back(target);
  }
  // Only what the clip sets is written, so a clip without root, wrap mode and events gets no
  // extras.
  nlohmann::ordered_json extras = nlohmann::ordered_json::object();
  if (clip.root >= 0) extras["root"] = {{"node", clip.root}};
  if (!clip.wrapMode.empty()) extras["wrapMode"] = clip.wrapMode;
  if (!clip.events.empty()) {
    auto& events = extras["events"] = nlohmann::ordered_json::array();
    for (const ClipEvent& e : clip.events) events.push_back({{"time", e.time}, {"function", e.function}, {"text", e.text}});
  }
  if (!extras.empty()) animation.extras = ToValue(extras);
  model.animations.push_back(animation);
  return static_cast<int>(model.animations.size()) - 1;
}

int GlbBuilder::nodeCount() const { return static_cast<int>(s_->model.nodes.size()); }

int GlbBuilder::BoneNode(const std::string& name) const {
  auto found = s_->bones.find(name);
  if (found == s_->bones.end()) throw std::logic_error("no bone named " + name);
  return found->second;
}

std::vector<std::uint8_t> GlbBuilder::Finish(const std::string& sceneName) {
  tinygltf::Model& model = s_->model;
  // SetMesh may point at skin 0 before AddSkeleton has made it, so this can be checked only once
  // everything has been added.
  for (const tinygltf::Node& n : model.nodes)
    if (n.skin >= 0 && model.skins.empty()) throw std::logic_error(sceneName + ": a skinned mesh without a skeleton");
  tinygltf::Scene scene;
  scene.name = sceneName;
  scene.nodes = s_->roots;
  scene.extras = s_->sceneExtras;
  model.scenes = {scene};
  model.defaultScene = 0;
  // glTF allows no empty buffer, so a file of bare nodes goes without one. Builder writes to
  // buffer 0, so no data can be added after this.
  if (model.buffers[0].data.empty()) model.buffers.clear();
  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToStream(&model, out, false, true))
    throw std::runtime_error(sceneName + ": glTF writing failed");
  std::string bytes = out.str();
  RestoreNulls(bytes);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> WriteGlb(const Item& item, const Skeleton& skeleton) {
  // The scene, named like the item, holds its skeleton (when anything is
  // skinned) and one node per renderer, all at its root: glTF ignores the
  // transforms above a skinned mesh.
  GlbBuilder b;
  const int firstMaterial = b.AddMaterials(item);
  // The skeleton goes in before the renderers, so its bones take the first node numbers. An item
  // with nothing skinned gets no bones.
  bool anySkinned = false;
  for (const auto& n : item.nodes) anySkinned |= n.skinned;
  if (anySkinned) b.AddSkeleton(skeleton, -1);
  for (const MeshNode& node : item.nodes) {
    const int mesh = b.AddMesh(node, item.materials, firstMaterial, node.skinned);
    const int n = b.AddNode(node.name, -1);
    b.SetMesh(n, mesh, node.skinned);
    if (&node == &item.nodes.front()) b.s_->model.nodes[static_cast<std::size_t>(n)].extras = KitExtras(item);
  }
  if (!b.s_->model.skins.empty()) b.s_->model.skins[0].name = item.name + "_skin";
  return b.Finish(item.name);
}

}  // namespace kit
