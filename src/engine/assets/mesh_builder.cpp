// Meshes of a bundle: primitives become sub-meshes, morph targets blend
// shapes, and a skin names the bones.

#include <cstring>

#include <fmt/format.h>

#include "engine/assets/accessor_reader.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_errors.h"
#include "engine/assets/mesh.h"
#include "engine/assets/space_conversion.h"

namespace engine {
namespace {

constexpr int kModeTriangles = 4;
constexpr int kModeStrip = 5;
constexpr int kModeFan = 6;
constexpr std::size_t kMaxMeshVertices = 1u << 24;

int Attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

/// Reads one attribute of `count` elements, or nothing when absent.
std::vector<float> Read(const tinygltf::Model& m, ValueBudget& budget, int accessor, int components, std::size_t count,
                        const std::string& what, bool normalized_ok) {
  if (accessor < 0) return {};
  if (AccessorCount(m, accessor) != count)
    throw BundleError(fmt::format(bundle_text::kAccessorLength, what, accessor, AccessorCount(m, accessor), count));
  return ReadFloats(m, budget, accessor, components, what, normalized_ok);
}

/// Triangle corners of a primitive, as three indices a triangle.
std::vector<std::uint32_t> Triangles(const tinygltf::Model& m, ValueBudget& budget, const tinygltf::Primitive& p, std::size_t vertices,
                                     int mesh, int primitive) {
  std::vector<std::uint32_t> corners;
  if (p.indices >= 0) {
    corners = ReadUints(m, budget, p.indices, 1, fmt::format("mesh {} primitive {} indices", mesh, primitive));
    for (std::size_t i = 0; i < corners.size(); ++i)
      if (corners[i] >= vertices)
        throw BundleError(fmt::format(bundle_text::kVertexIndex, mesh, primitive, i, corners[i], vertices));
  } else {
    corners.resize(vertices);
    for (std::size_t i = 0; i < vertices; ++i) corners[i] = static_cast<std::uint32_t>(i);
  }
  const int mode = p.mode < 0 ? kModeTriangles : p.mode;
  std::vector<std::uint32_t> triangles;
  if (mode == kModeTriangles) {
    triangles.assign(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(corners.size() / 3 * 3));
  } else if (mode == kModeStrip || mode == kModeFan) {
    for (std::size_t i = 2; i < corners.size(); ++i) {
      if (mode == kModeFan)
        triangles.insert(triangles.end(), {corners[0], corners[i - 1], corners[i]});
      else if (i % 2 == 0)
        triangles.insert(triangles.end(), {corners[i - 2], corners[i - 1], corners[i]});
      else
        triangles.insert(triangles.end(), {corners[i - 1], corners[i - 2], corners[i]});
    }
  } else {
    throw BundleError(fmt::format(bundle_text::kPrimitiveMode, mesh, primitive, mode));
  }
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) space::Winding(&triangles[t]);
  return triangles;
}

std::vector<std::string> TargetNames(const Json& extras, std::size_t count) {
  std::vector<std::string> names(count);
  const Json* given = extras.is_object() && extras.contains("targetNames") ? &extras["targetNames"] : nullptr;
  for (std::size_t i = 0; i < count; ++i)
    names[i] = given && given->is_array() && i < given->size() && (*given)[i].is_string()
                   ? (*given)[i].get<std::string>()
                   : fmt::format("shape{}", i);
  return names;
}

template <class V>
void Pad(std::vector<V>& values, std::size_t size, V fill) {
  values.resize(size, fill);
}

}  // namespace

std::shared_ptr<Asset> AssetStore::BuildMesh(int index, int skin_index) {
  const tinygltf::Model& m = document_->model;
  const tinygltf::Mesh& source = m.meshes[static_cast<std::size_t>(index)];
  auto mesh = std::make_shared<Mesh>(entries_[static_cast<std::size_t>(MeshEntry(index, skin_index))].name);
  const tinygltf::Skin* skin = skin_index >= 0 ? &m.skins[static_cast<std::size_t>(skin_index)] : nullptr;
  const std::size_t targets = source.primitives.empty() ? 0 : source.primitives[0].targets.size();
  const std::vector<std::string> target_names = TargetNames(Extras(document_->json, "meshes", index), targets);
  for (std::size_t t = 0; t < targets; ++t) mesh->blendShapes.push_back({target_names[t], {}, {}});
  bool any_shape_normals = false;

  for (std::size_t j = 0; j < source.primitives.size(); ++j) {
    const tinygltf::Primitive& p = source.primitives[j];
    const std::string what = fmt::format("mesh {} primitive {}", index, j);
    const int position = Attribute(p, "POSITION");
    if (position < 0) throw BundleError(fmt::format(bundle_text::kNoPositions, index, j));
    if (p.targets.size() != targets) throw BundleError(fmt::format(bundle_text::kTargetCount, index));
    const std::size_t n = AccessorCount(m, position);
    const std::size_t base = mesh->positions.size();
    if (base + n > kMaxMeshVertices)
      throw BundleError(fmt::format(bundle_text::kTooManyVertices, index, base + n, kMaxMeshVertices));

    const auto positions = Read(m, document_->values, position, 3, n, what + " POSITION", false);
    const auto normals = Read(m, document_->values, Attribute(p, "NORMAL"), 3, n, what + " NORMAL", false);
    const auto tangents = Read(m, document_->values, Attribute(p, "TANGENT"), 4, n, what + " TANGENT", false);
    const auto uv0 = Read(m, document_->values, Attribute(p, "TEXCOORD_0"), 2, n, what + " TEXCOORD_0", true);
    const auto uv1 = Read(m, document_->values, Attribute(p, "TEXCOORD_1"), 2, n, what + " TEXCOORD_1", true);
    const int color = Attribute(p, "COLOR_0");
    const int color_components = color >= 0 && m.accessors[static_cast<std::size_t>(color)].type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
    const auto colors = Read(m, document_->values, color, color_components, n, what + " COLOR_0", true);
    // Attributes that one primitive has and another lacks take neutral
    // values, so every array stays as long as the positions.
    auto pad_all = [&](std::size_t size, bool only_present) {
      if (!normals.empty() || (!only_present && !mesh->normals.empty())) Pad(mesh->normals, size, glm::vec3(0));
      if (!tangents.empty() || (!only_present && !mesh->tangents.empty())) Pad(mesh->tangents, size, glm::vec4(1, 0, 0, 1));
      if (!uv0.empty() || (!only_present && !mesh->uv0.empty())) Pad(mesh->uv0, size, glm::vec2(0));
      if (!uv1.empty() || (!only_present && !mesh->uv1.empty())) Pad(mesh->uv1, size, glm::vec2(0));
      if (!colors.empty() || (!only_present && !mesh->colors.empty())) Pad(mesh->colors, size, glm::vec4(1));
    };
    pad_all(base, true);
    for (std::size_t v = 0; v < n; ++v) {
      mesh->positions.push_back(space::Point(glm::vec3(positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2])));
      if (!normals.empty()) mesh->normals.push_back(space::Point(glm::vec3(normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2])));
      if (!tangents.empty())
        mesh->tangents.push_back(space::Tangent(glm::vec4(tangents[v * 4], tangents[v * 4 + 1], tangents[v * 4 + 2], tangents[v * 4 + 3])));
      if (!uv0.empty()) mesh->uv0.push_back(space::TexCoord(glm::vec2(uv0[v * 2], uv0[v * 2 + 1])));
      if (!uv1.empty()) mesh->uv1.push_back(space::TexCoord(glm::vec2(uv1[v * 2], uv1[v * 2 + 1])));
      if (!colors.empty()) {
        const float* c = &colors[v * static_cast<std::size_t>(color_components)];
        mesh->colors.push_back(glm::vec4(c[0], c[1], c[2], color_components == 4 ? c[3] : 1.0f));
      }
    }
    pad_all(base + n, false);

    if (skin) {
      Spend(document_->values, n * 8, what + " skin");  // bone indices and weights, read or not
      const int joints_at = Attribute(p, "JOINTS_0");
      const auto joints = joints_at >= 0 ? ReadUints(m, document_->values, joints_at, 4, what + " JOINTS_0") : std::vector<std::uint32_t>(n * 4, 0);
      if (joints.size() != n * 4)
        throw BundleError(fmt::format(bundle_text::kAccessorLength, what + " JOINTS_0", joints_at, joints.size() / 4, n));
      auto weights = Read(m, document_->values, Attribute(p, "WEIGHTS_0"), 4, n, what + " WEIGHTS_0", true);
      if (weights.empty()) {
        weights.assign(n * 4, 0.0f);
        for (std::size_t v = 0; v < n; ++v) weights[v * 4] = 1.0f;
      }
      for (std::size_t v = 0; v < n; ++v) {
        glm::u16vec4 bones;
        glm::vec4 w(weights[v * 4], weights[v * 4 + 1], weights[v * 4 + 2], weights[v * 4 + 3]);
        for (int k = 0; k < 4; ++k) {
          const std::uint32_t joint = joints[v * 4 + static_cast<std::size_t>(k)];
          if (joint >= skin->joints.size() && w[k] != 0.0f)
            throw BundleError(fmt::format(bundle_text::kJointIndex, index, j, v, joint, skin->joints.size()));
          bones[k] = static_cast<std::uint16_t>(joint < skin->joints.size() ? joint : 0);
        }
        const float sum = w.x + w.y + w.z + w.w;
        mesh->boneIndices.push_back(bones);
        mesh->boneWeights.push_back(sum > 0 ? w / sum : glm::vec4(1, 0, 0, 0));
      }
    }

    for (std::size_t t = 0; t < targets; ++t) {
      BlendShape& shape = mesh->blendShapes[t];
      const auto& target = p.targets[t];
      Spend(document_->values, n * 6, what + fmt::format(" target {}", t));  // its deltas, read or not
      auto find = [&](const char* name) { auto it = target.find(name); return it == target.end() ? -1 : it->second; };
      const auto dp = Read(m, document_->values, find("POSITION"), 3, n, what + fmt::format(" target {} POSITION", t), false);
      const auto dn = Read(m, document_->values, find("NORMAL"), 3, n, what + fmt::format(" target {} NORMAL", t), false);
      shape.deltaPositions.resize(base, glm::vec3(0));
      for (std::size_t v = 0; v < n; ++v)
        shape.deltaPositions.push_back(dp.empty() ? glm::vec3(0) : space::Point(glm::vec3(dp[v * 3], dp[v * 3 + 1], dp[v * 3 + 2])));
      if (!dn.empty() || !shape.deltaNormals.empty()) {
        shape.deltaNormals.resize(base, glm::vec3(0));
        for (std::size_t v = 0; v < n; ++v)
          shape.deltaNormals.push_back(dn.empty() ? glm::vec3(0) : space::Point(glm::vec3(dn[v * 3], dn[v * 3 + 1], dn[v * 3 + 2])));
        any_shape_normals = true;
      }
    }

    SubMesh sub;
    sub.indices = Triangles(m, document_->values, p, n, index, static_cast<int>(j));
    for (std::uint32_t& corner : sub.indices) corner += static_cast<std::uint32_t>(base);
    mesh->subMeshes.push_back(std::move(sub));
  }
  const std::size_t total = mesh->positions.size();
  if (any_shape_normals)
    for (BlendShape& shape : mesh->blendShapes) shape.deltaNormals.resize(total, glm::vec3(0));

  if (skin) {
    std::vector<float> matrices;
    if (skin->inverseBindMatrices >= 0) {
      matrices = ReadFloats(m, document_->values, skin->inverseBindMatrices, 16, fmt::format("skin {} inverseBindMatrices", skin_index));
      if (matrices.size() < skin->joints.size() * 16)
        throw BundleError(fmt::format(bundle_text::kAccessorLength, fmt::format("skin {} inverseBindMatrices", skin_index),
                                      skin->inverseBindMatrices, matrices.size() / 16, skin->joints.size()));
    }
    for (std::size_t b = 0; b < skin->joints.size(); ++b) {
      mesh->boneNames.push_back(layout_.names[static_cast<std::size_t>(skin->joints[b])]);
      glm::mat4 bind(1);
      if (!matrices.empty()) std::memcpy(&bind[0][0], &matrices[b * 16], sizeof bind);  // both column-major
      mesh->bindPoses.push_back(space::Matrix(bind));
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace engine
