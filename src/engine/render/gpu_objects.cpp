/*
 * Turns meshes, render targets and sampling settings into GL objects. A mesh is checked, its
 * attributes are packed one after another into a single vertex buffer and its sub-meshes into a
 * single index buffer, and the offsets are kept for whoever builds a vertex array. A target gets
 * one framebuffer, or two when multisampled, with Resolve copying from the drawn one to the
 * texture. Destructors delete nothing themselves; they hand the GL names to the shared sweep list.
 */
#include "engine/render/gpu_objects.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/assets/mesh.h"

namespace engine {
namespace {

GLint WrapMode(TextureWrap wrap) {
  switch (wrap) {
    case TextureWrap::kClamp: return GL_CLAMP_TO_EDGE;
    case TextureWrap::kMirror: return GL_MIRRORED_REPEAT;
    case TextureWrap::kRepeat: break;
  }
  return GL_REPEAT;
}

// An empty array means the mesh lacks the attribute and passes. Any other length must match, or
// the GPU would read past that attribute's data.
template <class T>
void CheckLength(const Mesh& mesh, const std::vector<T>& array, const char* what) {
  if (!array.empty() && array.size() != mesh.vertexCount())
    throw RenderError(fmt::format("mesh \"{}\": {} {} for {} vertices", mesh.name(), array.size(), what,
                                  mesh.vertexCount()));
}

/// Appends `array` to `bytes` at a 16-byte boundary; returns where it starts.
template <class T>
long Append(std::vector<std::uint8_t>& bytes, const std::vector<T>& array) {
  // The vertex array setup takes a negative offset as "switch this attribute off".
  if (array.empty()) return -1;
  // Rounds up: 36 bytes used become (36 + 15) / 16 * 16 = 48.
  bytes.resize((bytes.size() + 15) / 16 * 16);
  const long at = static_cast<long>(bytes.size());
  bytes.resize(bytes.size() + array.size() * sizeof(T));
  std::memcpy(bytes.data() + at, array.data(), array.size() * sizeof(T));
  return at;
}

}  // namespace

// Acts on whatever texture is bound to the active unit, so the caller binds this one first.
void GpuTexture::ApplySampling(TextureWrap wrap, TextureFilter filter) {
  if (sampling_set_ && wrap == wrap_ && filter == filter_) return;
  sampling_set_ = true;
  wrap_ = wrap;
  filter_ = filter;
  GLint min = GL_LINEAR, mag = GL_LINEAR;
  // The mipmap filters are chosen only when levels exist; with them, a texture lacking its levels
  // would be incomplete and sample as black.
  switch (filter) {
    case TextureFilter::kPoint:
      min = mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
      mag = GL_NEAREST;
      break;
    case TextureFilter::kBilinear: min = mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
    case TextureFilter::kTrilinear: min = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; break;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(wrap));
}

GpuTarget::~GpuTarget() {
  // With one sample both fields hold the same name, which must enter the list once. The base
  // destructor hands over the texture.
  if (drawFramebuffer != resolveFramebuffer) Discard(&GlTrash::framebuffers, drawFramebuffer);
  Discard(&GlTrash::framebuffers, resolveFramebuffer);
  Discard(&GlTrash::renderbuffers, colorBuffer);
  Discard(&GlTrash::renderbuffers, depthBuffer);
}

// Expects a fresh object: names already held would be overwritten and lost to the sweep list.
void GpuTarget::Make(int w, int h, int sample_count) {
  width = w;
  height = h;
  samples = sample_count;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &resolveFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glGenRenderbuffers(1, &depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
  if (samples > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenFramebuffers(1, &drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    drawFramebuffer = resolveFramebuffer;
  }
  // Goes to the framebuffer bound last, the one that is drawn into. The resolve framebuffer of a
  // multisampled target therefore has no depth.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw RenderError(fmt::format("a {} x {} render target with {} samples is not drawable", w, h, samples));
  // A new target starts clear: transparent black, depth at the far plane,
  // in its samples and in its texture. The texture is cleared directly, not
  // resolved from the samples: a resolve would have the driver build its
  // blit now, long before anything draws.
  ClearWholeTarget(0);
  if (drawFramebuffer != resolveFramebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    ClearWholeTarget(0);
  }
  CheckGl("making a render target");
}

void GpuTarget::Resolve() {
  // With one sample the drawing went straight into the texture.
  if (drawFramebuffer == resolveFramebuffer) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
  // A blit obeys the scissor, which would leave part of the texture old.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

std::vector<glm::vec3> SmoothNormals(const std::vector<glm::vec3>& positions, const Mesh& mesh) {
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0));
  for (const SubMesh& sub : mesh.subMeshes)
    for (std::size_t i = 0; i + 2 < sub.indices.size(); i += 3) {
      const auto a = sub.indices[i], b = sub.indices[i + 1], c = sub.indices[i + 2];
      // Left unnormalised, its length is twice the triangle's area, so large faces weigh more.
      // Corners (0,0,0), (0,1,0), (1,0,0) give (0,0,-1).
      const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  // A vertex in no triangle, or one whose faces cancel out, has a zero sum; normalising that would
  // give NaN.
  for (auto& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 0, -1);
  return normals;
}

// Fills a fresh object, since the ranges are appended. The checks come before any GL call and
// before SmoothNormals, which uses the indices to read positions unchecked.
void GpuMesh::Make(const Mesh& mesh) {
  const std::size_t count = mesh.vertexCount();
  CheckLength(mesh, mesh.normals, "normals");
  CheckLength(mesh, mesh.tangents, "tangents");
  CheckLength(mesh, mesh.uv0, "uv0");
  CheckLength(mesh, mesh.uv1, "uv1");
  CheckLength(mesh, mesh.colors, "colours");
  CheckLength(mesh, mesh.boneIndices, "bone indices");
  CheckLength(mesh, mesh.boneWeights, "bone weights");
  std::vector<std::uint32_t> all_indices;
  auto add = [&](const std::vector<std::uint32_t>& triangles) {
    if (triangles.size() % 3 != 0)
      throw RenderError(fmt::format("mesh \"{}\": a sub-mesh's index count is no multiple of 3", mesh.name()));
    for (std::uint32_t index : triangles)
      if (index >= count)
        throw RenderError(fmt::format("mesh \"{}\": index {} is beyond its {} vertices", mesh.name(), index, count));
    // The offset is in bytes: after a first sub-mesh of 36 indices the second starts at 144.
    const Range range{all_indices.size() * sizeof(std::uint32_t), static_cast<GLsizei>(triangles.size())};
    all_indices.insert(all_indices.end(), triangles.begin(), triangles.end());
    return range;
  };
  for (const SubMesh& sub : mesh.subMeshes) {
    subMeshes.push_back(add(sub.indices));
    // Without a reduced hull the outline shares the sub-mesh's own range, so no index is stored
    // twice.
    outlines.push_back(sub.outlineIndices.empty() ? subMeshes.back() : add(sub.outlineIndices));
  }
  boneCount = static_cast<int>(mesh.boneNames.size());
  std::vector<glm::u16vec4> bone_indices = mesh.boneIndices;
  // With 20 bones an index of 25 becomes 19; with none, max(0, -1) keeps the limit at 0 instead of
  // wrapping to 65535.
  for (auto& b : bone_indices)  // an index beyond the bones reads the last one
    b = glm::min(b, glm::u16vec4(static_cast<std::uint16_t>(std::max(0, boneCount - 1))));

  basePositions = mesh.positions;
  baseNormals = mesh.normals.empty() ? SmoothNormals(mesh.positions, mesh) : mesh.normals;
  shapes = BlendShapeSet(mesh);
  // A mesh without vertices keeps this range, as there is no first position to start from.
  heightRange = {0, 1};
  if (count) {
    heightRange = {mesh.positions[0].y, mesh.positions[0].y};
    for (const auto& p : mesh.positions) heightRange = {std::min(heightRange.x, p.y), std::max(heightRange.y, p.y)};
  }

  std::vector<std::uint8_t> bytes;
  layout.position = Append(bytes, basePositions);
  layout.normal = Append(bytes, baseNormals);
  layout.uv0 = Append(bytes, mesh.uv0);
  layout.color = Append(bytes, mesh.colors);
  layout.boneIndex = Append(bytes, bone_indices);
  layout.boneWeight = Append(bytes, mesh.boneWeights);
  layout.uv1 = Append(bytes, mesh.uv1);
  layout.tangent = Append(bytes, mesh.tangents);
  glGenBuffers(1, &vertices);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &indices);
  // The element buffer binding belongs to the bound vertex array, so binding below would otherwise
  // replace the index buffer of some renderer's array.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all_indices.size() * sizeof(std::uint32_t)),
               all_indices.data(), GL_STATIC_DRAW);
  version = mesh.version;
  CheckGl("uploading a mesh");
}

}  // namespace engine
