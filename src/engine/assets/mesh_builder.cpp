// Meshes of a bundle: primitives become sub-meshes, morph targets blend
// shapes, and a skin names the bones.

#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/assets/accessor_reader.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_errors.h"
#include "engine/assets/mesh.h"
#include "engine/assets/outline_hull.h"
#include "engine/assets/space_conversion.h"

namespace engine {
namespace {

constexpr int kModeTriangles = 4;
constexpr int kModeStrip = 5;
constexpr int kModeFan = 6;
// 16,777,216 vertices, counted over all primitives of a mesh together. It also keeps every index,
// once shifted by `base_`, well inside 32 bits.
constexpr std::size_t kMaxMeshVertices = 1u << 24;

// The -1 for an absent attribute is what ReadAttribute and the callers test for.
int Attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

/// Reads one attribute of `count` elements, or nothing when absent.
std::vector<float> ReadAttribute(const tinygltf::Model& m, ValueBudget& budget, int accessor, int components, std::size_t count,
                        const std::string& what, bool normalized_ok) {
  if (accessor < 0) return {};
  // The count is compared before any value is read. Later code indexes the result by vertex, so a
  // shorter accessor would be read past its end.
  if (AccessorCount(m, accessor) != count)
    throw BundleError(fmt::format(bundle_text::kAccessorLength, what, accessor, AccessorCount(m, accessor), count));
  return ReadFloats(m, budget, accessor, components, what, normalized_ok);
}

/// Triangle corners of a primitive, as three indices a triangle.
std::vector<std::uint32_t> Triangles(const tinygltf::Model& m, ValueBudget& budget, const tinygltf::Primitive& p, std::size_t vertices,
                                     int mesh, int primitive) {
  // Works in three steps: collect the corners, expand them by primitive mode into separate
  // triangles, then fix the winding. The indices returned still count from this primitive's first
  // vertex.
  std::vector<std::uint32_t> corners;
  if (p.indices >= 0) {
    corners = ReadUints(m, budget, p.indices, 1, fmt::format("mesh {} primitive {} indices", mesh, primitive));
    // Indices are checked against this primitive's own vertex count. With 4 vertices, index 5 is
    // refused here, because after the shift by `base_` it could land on another primitive's vertex
    // unnoticed.
    for (std::size_t i = 0; i < corners.size(); ++i)
      if (corners[i] >= vertices)
        throw BundleError(fmt::format(bundle_text::kVertexIndex, mesh, primitive, i, corners[i], vertices));
  } else {
    // Without an index accessor the vertices are used in order: 0, 1, 2 and so on.
    corners.resize(vertices);
    for (std::size_t i = 0; i < vertices; ++i) corners[i] = static_cast<std::uint32_t>(i);
  }
  // A negative mode means the file gave none, and glTF's default is triangles.
  const int mode = p.mode < 0 ? kModeTriangles : p.mode;
  std::vector<std::uint32_t> triangles;
  if (mode == kModeTriangles) {
    // Corners that do not fill a triangle are dropped: 8 corners give 8 / 3 * 3 = 6, so two
    // triangles.
    triangles.assign(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(corners.size() / 3 * 3));
  } else if (mode == kModeStrip || mode == kModeFan) {
    // Each corner from the third on closes one triangle, so fewer than three corners give none. In
    // a strip every second triangle swaps its first two corners to keep facing the same way:
    // corners 0, 1, 2, 3 give (0, 1, 2) and (2, 1, 3). As a fan they give (0, 1, 2) and (0, 2, 3).
    for (std::size_t i = 2; i < corners.size(); ++i) {
      if (mode == kModeFan)
        triangles.insert(triangles.end(), {corners[0], corners[i - 1], corners[i]});
      else if (i % 2 == 0)
        triangles.insert(triangles.end(), {corners[i - 2], corners[i - 1], corners[i]});
      else
        triangles.insert(triangles.end(), {corners[i - 1], corners[i - 2], corners[i]});
    }
  } else {
    // Points and lines end up here, since a sub-mesh holds only triangles.
    throw BundleError(fmt::format(bundle_text::kPrimitiveMode, mesh, primitive, mode));
  }
  // Runs last, when all triples are separate and face alike, so one rule fits every mode.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) space::Winding(&triangles[t]);
  return triangles;
}

// Returns exactly `count` names whatever the extras hold. For three targets and ["smile", 7] the
// result is "smile", "shape1", "shape2".
std::vector<std::string> TargetNames(const Json& extras, std::size_t count) {
  std::vector<std::string> names(count);
  const Json* given = extras.is_object() && extras.contains("targetNames") ? &extras["targetNames"] : nullptr;
  for (std::size_t i = 0; i < count; ++i)
    names[i] = given && given->is_array() && i < given->size() && (*given)[i].is_string()
                   ? (*given)[i].get<std::string>()
                   : fmt::format("shape{}", i);
  return names;
}

// In these three helpers `i` counts elements, not floats: element 2 of a Vec3 array is floats 6, 7
// and 8. Nothing is range-checked, so the array's length must be known beforehand.
glm::vec3 Vec3(const std::vector<float>& v, std::size_t i) { return {v[i * 3], v[i * 3 + 1], v[i * 3 + 2]}; }
glm::vec4 Vec4(const std::vector<float>& v, std::size_t i) { return {v[i * 4], v[i * 4 + 1], v[i * 4 + 2], v[i * 4 + 3]}; }
glm::vec2 Vec2(const std::vector<float>& v, std::size_t i) { return {v[i * 2], v[i * 2 + 1]}; }

/// Reads the primitives of one glTF mesh into one engine mesh: each
/// primitive's vertices follow the previous ones' (from `base`), and its
/// triangles become a sub-mesh.
class MeshReader {
 public:
  // Keeps references only, so the model, budget and mesh must outlive the reader. The mesh must
  // already hold one blend shape per target, because Primitive indexes them. Call Primitive for
  // each primitive in order, then Finish once.
  MeshReader(const tinygltf::Model& m, ValueBudget& budget, int index, const tinygltf::Skin* skin, Mesh& mesh)
      : m_(m), budget_(budget), index_(index), skin_(skin), mesh_(mesh) {}

  void Primitive(std::size_t j, std::size_t targets) {
    const tinygltf::Primitive& p = m_.meshes[static_cast<std::size_t>(index_)].primitives[j];
    what_ = fmt::format("mesh {} primitive {}", index_, j);
    const int position = Attribute(p, "POSITION");
    if (position < 0) throw BundleError(fmt::format(bundle_text::kNoPositions, index_, j));
    // A blend shape spans the whole mesh, so target t has to exist in every primitive; `targets`
    // is the first primitive's count.
    if (p.targets.size() != targets) throw BundleError(fmt::format(bundle_text::kTargetCount, index_));
    n_ = AccessorCount(m_, position);
    // Must be taken before Vertices appends this primitive's positions; Append and the index shift
    // below both depend on it.
    base_ = mesh_.positions.size();
    if (base_ + n_ > kMaxMeshVertices)
      throw BundleError(fmt::format(bundle_text::kTooManyVertices, index_, base_ + n_, kMaxMeshVertices));
    Vertices(p, position);
    if (skin_) Weights(p, j);
    for (std::size_t t = 0; t < targets; ++t) Target(p.targets[t], mesh_.blendShapes[t], t);
    SubMesh sub;
    sub.indices = Triangles(m_, budget_, p, n_, index_, static_cast<int>(j));
    // Turns the primitive's own indices into the mesh's: with 100 vertices before it, corner 2
    // becomes 102.
    for (std::uint32_t& corner : sub.indices) corner += static_cast<std::uint32_t>(base_);
    mesh_.subMeshes.push_back(std::move(sub));
  }

  /// Bone names and bind poses; shapes that lack normal deltas get zeros
  /// when another has some.
  void Finish(int skin_index, const std::vector<std::string>& node_names) {
    // Append leaves a shape's normals either full length or empty, so the resize changes only the
    // empty ones. It has to wait for the last primitive, when the final vertex count is known.
    if (shape_normals_)
      for (BlendShape& shape : mesh_.blendShapes) shape.deltaNormals.resize(mesh_.positions.size(), glm::vec3(0));
    // An unskinned mesh keeps `boneNames` empty, which is what Mesh::skinned() tests.
    if (!skin_) return;
    const std::string what = fmt::format("skin {} inverseBindMatrices", skin_index);
    std::vector<float> matrices;
    // Without the accessor `matrices` stays empty and each bone starts from the identity, as glTF
    // prescribes.
    if (skin_->inverseBindMatrices >= 0) {
      matrices = ReadFloats(m_, budget_, skin_->inverseBindMatrices, 16, what);
      // More matrices than joints are accepted and the surplus is ignored; fewer would let the
      // copy below read past the end.
      if (matrices.size() < skin_->joints.size() * 16)
        throw BundleError(fmt::format(bundle_text::kAccessorLength, what, skin_->inverseBindMatrices, matrices.size() / 16,
                                      skin_->joints.size()));
    }
    for (std::size_t b = 0; b < skin_->joints.size(); ++b) {
      // A joint is a node index, while `b` is the bone index. Pushing in joint order makes the
      // values in JOINTS_0 index these arrays directly.
      mesh_.boneNames.push_back(node_names[static_cast<std::size_t>(skin_->joints[b])]);
      glm::mat4 bind(1);
      if (!matrices.empty()) std::memcpy(&bind[0][0], &matrices[b * 16], sizeof bind);  // both column-major
      // A joint whose node carries a camera gets a further UnderCamera step on its converted bind
      // pose.
      const bool camera = m_.nodes[static_cast<std::size_t>(skin_->joints[b])].camera >= 0;
      mesh_.bindPoses.push_back(camera ? space::UnderCamera(space::Matrix(bind)) : space::Matrix(bind));
    }
  }

 private:
  // Holds each attribute to `n_` elements, so it may be used only after Primitive has set `n_` and
  // `what_`.
  std::vector<float> Read(int accessor, int components, const std::string& name, bool normalized_ok) {
    return ReadAttribute(m_, budget_, accessor, components, n_, what_ + " " + name, normalized_ok);
  }

  /// Attributes that one primitive has and another lacks take neutral
  /// values, so that every array stays as long as the positions.
  template <class V>
  void Append(std::vector<V>& to, const std::vector<float>& from, V fill, V (*convert)(const std::vector<float>&, std::size_t)) {
    // An attribute that no primitive has had so far stays an empty array. Once one has had it, the
    // vertices of a primitive without it are padded with `fill`.
    if (from.empty()) {
      if (!to.empty()) to.resize(base_ + n_, fill);
      return;
    }
    // Pads for earlier primitives that lacked the attribute. If the first has 4 vertices without
    // normals and the second has 3 with them, 4 fills go in here and 3 values follow, 7 in all. If
    // nothing is missing, the resize changes nothing.
    to.resize(base_, fill);
    for (std::size_t v = 0; v < n_; ++v) to.push_back(convert(from, v));
  }

  void Vertices(const tinygltf::Primitive& p, int position) {
    Append<glm::vec3>(mesh_.positions, Read(position, 3, "POSITION", false), glm::vec3(0),
                      [](const std::vector<float>& f, std::size_t v) { return space::Point(Vec3(f, v)); });
    // A normal of another length (zero, say) has no one right direction to
    // repair it to: it is refused.
    const std::vector<float> normals = Read(Attribute(p, "NORMAL"), 3, "NORMAL", false);
    // Checks the values as the file gives them, before conversion; an absent attribute is an empty
    // array and skips the loop.
    for (std::size_t v = 0; v * 3 < normals.size(); ++v)
      if (const float length = glm::length(Vec3(normals, v)); std::abs(length - 1.0f) > kUnitLengthTolerance)
        throw BundleError(fmt::format(bundle_text::kNormalLength, what_, v, length));
    Append<glm::vec3>(mesh_.normals, normals, glm::vec3(0),
                      [](const std::vector<float>& f, std::size_t v) { return space::Point(Vec3(f, v)); });
    // A tangent is a unit direction and the sign of the bitangent, 1 or -1.
    const std::vector<float> tangents = Read(Attribute(p, "TANGENT"), 4, "TANGENT", false);
    for (std::size_t v = 0; v * 4 < tangents.size(); ++v) {
      const glm::vec4 t = Vec4(tangents, v);
      if (const float length = glm::length(glm::vec3(t)); std::abs(length - 1.0f) > kUnitLengthTolerance)
        throw BundleError(fmt::format(bundle_text::kTangentLength, what_, v, length));
      // The comparison is exact, so 0.999 is refused.
      if (t.w != 1.0f && t.w != -1.0f) throw BundleError(fmt::format(bundle_text::kTangentSign, what_, v, t.w));
    }
    // The fill is itself a valid tangent: a unit direction along x with sign 1.
    Append<glm::vec4>(mesh_.tangents, tangents, glm::vec4(1, 0, 0, 1),
                      [](const std::vector<float>& f, std::size_t v) { return space::Tangent(Vec4(f, v)); });
    // The final `true` admits normalised integers, which glTF allows for texture coordinates,
    // colours and weights.
    Append<glm::vec2>(mesh_.uv0, Read(Attribute(p, "TEXCOORD_0"), 2, "TEXCOORD_0", true), glm::vec2(0),
                      [](const std::vector<float>& f, std::size_t v) { return space::TexCoord(Vec2(f, v)); });
    Append<glm::vec2>(mesh_.uv1, Read(Attribute(p, "TEXCOORD_1"), 2, "TEXCOORD_1", true), glm::vec2(0),
                      [](const std::vector<float>& f, std::size_t v) { return space::TexCoord(Vec2(f, v)); });
    const int color = Attribute(p, "COLOR_0");
    // Three-component colours get alpha 1. The index test must come first, as an absent attribute
    // is -1; it then takes the other branch, where Read returns nothing.
    if (color >= 0 && m_.accessors[static_cast<std::size_t>(color)].type == TINYGLTF_TYPE_VEC3)
      Append<glm::vec4>(mesh_.colors, Read(color, 3, "COLOR_0", true), glm::vec4(1),
                        [](const std::vector<float>& f, std::size_t v) { return glm::vec4(Vec3(f, v), 1.0f); });
    else
      Append<glm::vec4>(mesh_.colors, Read(color, 4, "COLOR_0", true), glm::vec4(1), &Vec4);
  }

  /// Up to four joints a vertex, weights normalised to sum 1; a vertex
  /// without weights follows joint 0.
  void Weights(const tinygltf::Primitive& p, std::size_t j) {
    // Four indices and four weights are stored for every vertex even if the file has neither
    // attribute, so 1000 vertices cost 8000 values. Charging first means the budget is consulted
    // before those arrays grow.
    Spend(budget_, n_ * 8, what_ + " skin");  // bone indices and weights, read or not
    const int joints_at = Attribute(p, "JOINTS_0");
    const auto joints = joints_at >= 0 ? ReadUints(m_, budget_, joints_at, 4, what_ + " JOINTS_0")
                                       : std::vector<std::uint32_t>(n_ * 4, 0);
    // Joints are read with ReadUints and not through Read, so their length has to be checked here.
    if (joints.size() != n_ * 4)
      throw BundleError(fmt::format(bundle_text::kAccessorLength, what_ + " JOINTS_0", joints_at, joints.size() / 4, n_));
    const auto weights = Read(Attribute(p, "WEIGHTS_0"), 4, "WEIGHTS_0", true);
    const std::size_t count = skin_->joints.size();
    for (std::size_t v = 0; v < n_; ++v) {
      glm::u16vec4 bones(0);
      // Without WEIGHTS_0 the first of the vertex's four joints takes the full weight.
      const glm::vec4 w = weights.empty() ? glm::vec4(1, 0, 0, 0) : Vec4(weights, v);
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t joint = joints[v * 4 + static_cast<std::size_t>(k)];
        // Unused slots may hold any number: an out-of-range joint is an error only if it has
        // weight, and otherwise becomes 0 below.
        if (joint >= count && w[k] != 0.0f)
          throw BundleError(fmt::format(bundle_text::kJointIndex, index_, j, v, joint, count));
        bones[k] = static_cast<std::uint16_t>(joint < count ? joint : 0);
      }
      const float sum = w.x + w.y + w.z + w.w;
      // Plain push_back suffices, with no Append, because a skinned mesh runs this for every
      // primitive and so adds one entry per vertex.
      mesh_.boneIndices.push_back(bones);
      // Weights (2, 1, 1, 0) sum to 4 and become (0.5, 0.25, 0.25, 0). A sum of zero cannot be
      // divided by, so the first slot takes everything.
      mesh_.boneWeights.push_back(sum > 0 ? w / sum : glm::vec4(1, 0, 0, 0));
    }
  }

  void Target(const std::map<std::string, int>& target, BlendShape& shape, std::size_t t) {
    // Three floats for the position and three for the normal of each vertex.
    Spend(budget_, n_ * 6, what_ + fmt::format(" target {}", t));  // its deltas, read or not
    auto find = [&](const char* name) { auto it = target.find(name); return it == target.end() ? -1 : it->second; };
    const std::string name = fmt::format("target {} ", t);
    // Deltas go through the same conversion as the positions and normals they are added to.
    auto point = [](const std::vector<float>& f, std::size_t v) { return space::Point(Vec3(f, v)); };
    std::vector<float> deltas = Read(find("POSITION"), 3, name + "POSITION", false);
    // Zeros stand in for absent position deltas, so that `deltaPositions` covers every vertex; an
    // empty array has a meaning only for normals.
    if (deltas.empty()) deltas.assign(n_ * 3, 0.0f);
    Append<glm::vec3>(shape.deltaPositions, deltas, glm::vec3(0), point);
    const std::vector<float> normals = Read(find("NORMAL"), 3, name + "NORMAL", false);
    Append<glm::vec3>(shape.deltaNormals, normals, glm::vec3(0), point);
    // Stays true once any target of any primitive has normal deltas; Finish reads it.
    shape_normals_ = shape_normals_ || !normals.empty();
  }

  const tinygltf::Model& m_;
  ValueBudget& budget_;
  int index_;
  const tinygltf::Skin* skin_;
  Mesh& mesh_;
  std::string what_;
  // `n_` and `base_` are the vertex count and first vertex of the current primitive, replaced at
  // each call of Primitive.
  std::size_t n_ = 0;
  std::size_t base_ = 0;
  bool shape_normals_ = false;
};

}  // namespace

// A mesh is built for a pair of mesh and skin, since the bones come from the skin; a negative
// `skin_index` builds it unskinned.
std::shared_ptr<Asset> AssetStore::BuildMesh(int index, int skin_index) {
  const tinygltf::Model& m = document_->model;
  const tinygltf::Mesh& source = m.meshes[static_cast<std::size_t>(index)];
  auto mesh = std::make_shared<Mesh>(entries_[static_cast<std::size_t>(MeshEntry(index, skin_index))].name);
  const tinygltf::Skin* skin = skin_index >= 0 ? &m.skins[static_cast<std::size_t>(skin_index)] : nullptr;
  const std::size_t targets = source.primitives.empty() ? 0 : source.primitives[0].targets.size();
  // The shapes are created empty first, because the reader fills them by index.
  for (const std::string& name : TargetNames(Extras(document_->json, "meshes", index), targets))
    mesh->blendShapes.push_back({name, {}, {}});
  MeshReader reader(m, document_->values, index, skin, *mesh);
  for (std::size_t j = 0; j < source.primitives.size(); ++j) reader.Primitive(j, targets);
  reader.Finish(skin_index, layout_.names);
  // Waits until all primitives are in, since the outline indices share the mesh's finished
  // vertices and are made from each sub-mesh's final `indices`.
  for (SubMesh& sub : mesh->subMeshes) sub.outlineIndices = OutlineHullIndices(*mesh, sub);
  // A mesh without vertices keeps the empty box.
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine
