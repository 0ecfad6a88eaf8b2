#pragma once

// The renderer's GPU copies of assets, kept in their `gpu` slots. Each knows
// the sweep list of the renderer that made it: when its asset goes, its GL
// names join that list and are deleted at the renderer's next sweep, on the
// engine's thread (an asset may go on any thread, or after its renderer).

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/asset.h"
#include "engine/assets/texture.h"
#include "engine/render/deform.h"
#include "engine/render/gl.h"

namespace engine {

class Mesh;

/// GL names waiting for deletion, and how many of the textures among them
/// (and how many of their bytes) the renderer's counters hold.
struct GlTrash {
  std::mutex mutex;
  std::vector<GLuint> textures, buffers, renderbuffers, framebuffers, vertexArrays;
  std::size_t countedTextures = 0;
  std::uint64_t countedTextureBytes = 0;
};

class GlResource : public GpuResource {
 public:
  explicit GlResource(std::shared_ptr<GlTrash> trash) : trash_(std::move(trash)) {}
  /// Made by the renderer that owns `trash` (and so on the current context).
  bool MadeBy(const std::shared_ptr<GlTrash>& trash) const { return trash_ == trash; }

 protected:
  void Discard(std::vector<GLuint> GlTrash::*list, GLuint name) {
    if (!name) return;
    std::lock_guard lock(trash_->mutex);
    ((*trash_).*list).push_back(name);
  }
  std::shared_ptr<GlTrash> trash_;
};

/// A texture's copy, or a texture made elsewhere (`owned` false).
class GpuTexture : public GlResource {
 public:
  using GlResource::GlResource;
  ~GpuTexture() override {
    if (!owned) return;
    std::lock_guard lock(trash_->mutex);
    if (texture) trash_->textures.push_back(texture);
    if (counted) {
      ++trash_->countedTextures;
      trash_->countedTextureBytes += bytes;
    }
  }
  /// Sets wrap and filter on the bound texture when they changed.
  void ApplySampling(TextureWrap wrap, TextureFilter filter);
  /// The next ApplySampling sets everything (after the mipmaps changed).
  void ForgetSampling() { sampling_set_ = false; }

  GLuint texture = 0;
  bool owned = true;
  std::uint64_t version = 0;
  int width = 0;
  int height = 0;
  bool mipmapped = false;
  /// Whether the renderer's texture counters hold it, and the bytes its
  /// levels take there.
  bool counted = false;
  std::uint64_t bytes = 0;

 private:
  bool sampling_set_ = false;
  TextureWrap wrap_ = TextureWrap::kRepeat;
  TextureFilter filter_ = TextureFilter::kBilinear;
};

/// A render target: drawn multisampled into `drawFramebuffer` and resolved
/// into `texture` through `resolveFramebuffer` (the same framebuffer when
/// drawn with one sample).
class GpuTarget : public GpuTexture {
 public:
  using GpuTexture::GpuTexture;
  ~GpuTarget() override;
  /// Makes the GL objects; throws RenderError when the framebuffer is incomplete.
  void Make(int width, int height, int samples);
  /// Copies the drawn samples into `texture`.
  void Resolve();

  GLuint drawFramebuffer = 0;
  GLuint resolveFramebuffer = 0;
  GLuint colorBuffer = 0;
  GLuint depthBuffer = 0;
  int samples = 1;
};

/// A mesh's vertex and index buffers, checked when made.
class GpuMesh : public GlResource {
 public:
  using GlResource::GlResource;
  ~GpuMesh() override {
    Discard(&GlTrash::buffers, vertices);
    Discard(&GlTrash::buffers, indices);
  }
  /// Uploads `mesh`; throws RenderError for a mesh it cannot draw (an index
  /// out of range, arrays of the wrong length).
  void Make(const Mesh& mesh);

  struct Range {
    std::size_t offset = 0;  // bytes into the index buffer
    GLsizei count = 0;
  };
  /// Where each attribute starts in `vertices`; -1 when the mesh has none.
  struct Layout {
    long position = -1, normal = -1, uv0 = -1, color = -1, boneIndex = -1, boneWeight = -1, uv1 = -1, tangent = -1;
  };

  GLuint vertices = 0;
  GLuint indices = 0;
  std::uint64_t version = 0;
  std::vector<Range> subMeshes;
  std::vector<Range> outlines;  // each sub-mesh's outline pass: its reduced hull, or its own triangles
  Layout layout;
  std::vector<glm::vec3> basePositions;  // kept for blend shapes
  std::vector<glm::vec3> baseNormals;    // the mesh's, or made smooth when it has none
  BlendShapeSet shapes;
  glm::vec2 heightRange{0, 1};           // lowest and highest y of the mesh
  int boneCount = 0;
};

/// What one renderer draws with: its vertex array, its blend-shaped
/// positions and normals, and its bone matrices as a float texture (three
/// texels a bone, 64 bones a row).
class GpuRendererState : public GlResource {
 public:
  using GlResource::GlResource;
  ~GpuRendererState() override {
    Discard(&GlTrash::vertexArrays, vertexArray);
    Discard(&GlTrash::buffers, deformed);
    Discard(&GlTrash::textures, boneTexture);
  }

  GLuint vertexArray = 0;
  GLuint deformed = 0;
  GLuint boneTexture = 0;
  const GpuMesh* builtFor = nullptr;  // the mesh copy the vertex array reads
  GLuint builtForBuffer = 0;
  bool usesDeformed = false;
  std::vector<float> appliedWeights;
  std::uint64_t appliedVersion = 0;
  int boneRows = 0;
  std::vector<float> boneRowsScratch;
  std::vector<float> boneRowsUploaded;  // what the bone texture holds
};

constexpr int kBonesPerRow = 64;
constexpr int kTexelsPerBone = 3;

// Vertex attribute locations, shared with the shaders' common include.
enum Attribute : GLuint {
  kAttrPosition = 0,
  kAttrNormal = 1,
  kAttrUv0 = 2,
  kAttrColor = 3,
  kAttrBoneIndex = 4,
  kAttrBoneWeight = 5,
  kAttrUv1 = 6,
  kAttrTangent = 7,
};

/// Smooth normals of an indexed triangle list: each vertex the normalised
/// sum of its faces' normals (clockwise fronts, left-handed).
std::vector<glm::vec3> SmoothNormals(const std::vector<glm::vec3>& positions, const Mesh& mesh);

}  // namespace engine
