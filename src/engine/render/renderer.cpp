/*
 * Draws the loaded scenes with OpenGL ES and hands back pixels. Render sweeps discarded GL names,
 * draws the cameras that have a target texture, and marks the screen stale; the screen is drawn at
 * once when a present callback is set, otherwise when it is read. A camera's pass readies each
 * visible renderer, collects an item per sub-mesh, sorts and issues the items, then adds canvases.
 * GPU copies sit in the assets' own slots and are remade when they no longer match. The GL work
 * needs this renderer's context current on the calling thread.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/mip_levels.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/draw_rules.h"
#include "engine/render/gl_context.h"
#include "engine/render/gpu_objects.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer_components.h"
#include "engine/render/shader_program.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen_labels.h"
#include "engine/ui/ui_texts.h"

namespace engine {
namespace {

constexpr int kMaxLights = 4;
constexpr int kScreenSamples = 4;
constexpr std::uint64_t kRgbaBytes = 4;
/// The key light of a scene without lights, in the camera's own axes:
/// travelling forward, down and to the right, so it falls from above the
/// camera's left shoulder.
constexpr glm::dvec3 kKeyLightFromCamera{0.75, -0.45, 0.5};
/// How far in front of and behind its view an interface element may stand
/// (canvas units of its object's z) and still be drawn.
constexpr float kCanvasDepth = 100000;

/// What the loaded scenes hold that drawing needs, as it stands at the
/// start of a drawing.
struct SceneLists {
  std::vector<Camera*> cameras;
  std::vector<MeshRenderer*> renderers;
  std::vector<Light*> lights;
  std::vector<Canvas*> canvases;  // root canvases, by sorting order, then as enabled
};

// The member lists are copied, so a component enabled or disabled while something is being drawn
// does not disturb the loops over them.
SceneLists GatherScenes() {
  RenderLists& lists = RenderLists::Current();
  SceneLists scene{lists.cameras.items(), lists.renderers.items(), lists.lights.items(), {}};
  for (Canvas* canvas : lists.canvases.items())
    if (canvas->isRootCanvas()) scene.canvases.push_back(canvas);
  // Stable, so canvases with an equal sorting order stay as they were enabled.
  std::stable_sort(scene.canvases.begin(), scene.canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return scene;
}

/// The per-camera values every draw shares.
struct CameraFrame {
  glm::dvec3 origin;  // the camera's position: every pose is drawn relative to it
  // Holds no translation, since the models have the origin already taken off.
  glm::mat4 view;
  glm::mat4 projection;
  // Only the first lightCount entries of the two arrays are filled.
  int lightCount = 0;
  glm::vec4 lightDirection[kMaxLights];  // towards the light
  glm::vec4 lightColor[kMaxLights];
};

/// One sub-mesh of one renderer with one material.
struct DrawItem {
  // An index and not a pointer, because the vector of prepared renderers still grows while items
  // are collected.
  std::size_t renderer;  // index into the prepared renderers
  const Material* material;
  Shader* shader;
  unsigned layers;  // the variant bits of the layers it shows
  int queue;
  std::size_t subMesh;
  double distance;  // see SortDistance
};

/// A renderer made ready for one camera.
struct Prepared {
  MeshRenderer* renderer;
  GpuMesh* mesh;
  GpuRendererState* state;
  // When set, the bone matrices place the vertices, and the two matrices below are identity.
  bool skinned;
  glm::mat4 model;
  glm::mat3 normalMatrix;
};

// The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
// halves a normal's x instead of doubling it. The result is not unit length.
glm::mat3 NormalMatrixOf(const glm::mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

// Owns the context, the shaders and its own targets, while assets own the copies made for them.
// The sweep list links the two: a copy compares it to tell which renderer made it, and returns its
// GL names through it.
class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(RendererSettings settings);
  ~GlRenderer() override;

  void Render() override;
  void ReadScreen(std::uint8_t* rgba, std::size_t size) override;
  void RenderCamera(Camera& camera) override;
  std::vector<std::uint8_t> ReadPixels(RenderTexture* target, const glm::ivec4& rect) override;
  void Blit(RenderTexture& source, RenderTexture& destination, const Material& material) override;
  bool HasShader(const std::string& name) const override { return shaders_.count(name) > 0; }
  std::vector<std::string> CompileAllShaders() override;
  std::shared_ptr<Texture> WrapTexture(std::uint32_t glTexture, int width, int height) override;
  std::uint32_t GlTextureOf(Texture& texture) override;
  int maxTargetSize() const override { return max_target_; }
  glm::ivec2 screenSize() const override { return {settings_.screenWidth, settings_.screenHeight}; }
  // The live counts are kept outside stats_ and put in on reading.
  RenderStats stats() const override {
    RenderStats s = stats_;
    s.liveTextures = live_textures_;
    s.liveTextureBytes = live_texture_bytes_;
    return s;
  }
  void Sweep() override;
  GraphicsDevice device() const override {
    auto text = [](GLenum name) {
      const auto* value = reinterpret_cast<const char*>(glGetString(name));
      // glGetString returns null on an error, and a std::string cannot be built from null.
      return std::string(value ? value : "");
    };
    constexpr int kEs30ShaderLevel = 30;
    return {text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION), kEs30ShaderLevel, 0};
  }

 private:
  void SetDefaultState();
  /// The screen's target, made on first use: 4x multisampled, of the
  /// settings' size.
  GpuTarget& Screen();
  GpuTarget& Target(RenderTexture* texture);
  GpuTexture* TextureCopy(Texture& texture);
  /// Uploads every level; the bytes they take.
  std::uint64_t UploadLevels(const Texture& texture);
  /// Makes `bytes` the count of `gpu`, counting it first when it is new.
  void Count(GpuTexture& gpu, std::uint64_t bytes);
  GLuint DefaultTexture(const std::string& name) const;
  GpuMesh* MeshCopy(Mesh& mesh);
  bool Prepare(MeshRenderer& renderer, const CameraFrame& frame, Prepared& out);
  void PrepareVertexArray(GpuRendererState& state, GpuMesh& mesh, bool deformed);
  void UploadBones(SkinnedMeshRenderer& renderer, GpuRendererState& state, const glm::dvec3& origin);
  Shader* FindShader(const std::string& name);
  void DrawCamera(Camera& camera, const SceneLists& lists);
  CameraFrame FrameFor(const Camera& camera, const SceneLists& lists) const;
  void DrawItems(const std::vector<DrawItem>& items, const std::vector<Prepared>& prepared, const CameraFrame& frame);
  void Draw(const DrawItem& item, const Prepared& prepared, const CameraFrame& frame, bool outline);
  void ApplyState(const ShaderState& state, bool outline);
  void BindMaterial(const ShaderProgram& program, const Shader& shader, const Material& material);
  void DrawScreen(const SceneLists& lists);
  /// Draws `canvases` in order over `viewport` (pixels of the bound target):
  /// in the view's pixels, or for world canvases through `camera`'s frame.
  static CameraFrame ViewPixelsFrame(const glm::ivec4& viewport);
  /// Draws interface graphics placed by `place` then each draw's model.
  void DrawInterface(const std::vector<CanvasDraw>& draws, const glm::mat4& place, const CameraFrame& frame,
                     const glm::ivec4& viewport, const glm::ivec2& targetSize);
  void DrawCanvases(const std::vector<Canvas*>& canvases, const glm::ivec4& viewport, const glm::ivec2& targetSize,
                    const CameraFrame* camera = nullptr);
  void EnsureScreenDrawn();
  /// A target (the screen: nullptr, drawn and resolved first) whose `rect`
  /// can be read; throws std::invalid_argument for a rectangle outside it.
  GpuTarget& ReadableTarget(RenderTexture* texture, const glm::ivec4& rect);
  /// Reads `rect` of `target`, bottom row first, into rect.z x rect.w x 4 bytes.
  void ReadInto(GpuTarget& target, const glm::ivec4& rect, std::uint8_t* rgba);
  void LogOnce(const std::string& key, const std::string& text);

  RendererSettings settings_;
  std::unique_ptr<GlContext> context_;
  // Shared with each copy, so it outlives the renderer for as long as an asset still holds one.
  std::shared_ptr<GlTrash> trash_ = std::make_shared<GlTrash>();
  std::unordered_map<std::string, std::unique_ptr<Shader>> shaders_;
  std::unordered_map<std::string, GLuint> defaults_;  // "white", "black", "clear"
  std::unique_ptr<GpuTarget> screen_;
  std::unique_ptr<GpuTarget> scratch_;
  std::vector<std::uint8_t> screen_rows_;   // ReadScreen's, bottom row first
  std::vector<std::uint8_t> present_rows_;  // what the window is handed, top row first
  // For Blit, which draws without vertex buffers.
  GLuint empty_vertex_array_ = 0;
  int max_target_ = 0;
  // Cleared by Render, set at the end of DrawScreen; while it is false a read of the screen draws
  // it first.
  bool screen_drawn_ = false;
  std::uint64_t screen_frame_ = 0;
  // Raised by Count and lowered by Sweep, so a dropped texture still counts until the next sweep.
  std::size_t live_textures_ = 0;
  std::uint64_t live_texture_bytes_ = 0;
  RenderStats stats_;
  std::set<std::string> logged_;
};

// Making and sweeping ---------------------------------------------------------

GlRenderer::GlRenderer(RendererSettings settings) : settings_(std::move(settings)) {
  // Comes first, as the GL calls below need a current context.
  context_ = GlContext::CreateSurfaceless();
  for (ShaderSource& source : LoadShaderFolder(settings_.shaderFolder)) {
    // Taken before the source is moved from. When two sources share a name, the later one replaces
    // the earlier.
    std::string name = source.name;
    shaders_[name] = std::make_unique<Shader>(std::move(source));
  }
  GLint texture_size = 0, renderbuffer_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture_size);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer_size);
  // A target has both a texture and renderbuffers, so the smaller limit rules.
  max_target_ = std::min(texture_size, renderbuffer_size);
  // Read as bytes on a little-endian machine: 0xff000000 is 0, 0, 0, 255, which is opaque black.
  const std::pair<const char*, std::uint32_t> colours[] = {
      {"white", 0xffffffffu}, {"black", 0xff000000u}, {"clear", 0x00000000u}};
  for (const auto& [name, rgba] : colours) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    defaults_[name] = texture;
  }
  glGenVertexArrays(1, &empty_vertex_array_);
  // Tested before Screen() below allocates buffers of this size.
  if (settings_.screenWidth < 1 || settings_.screenHeight < 1 || settings_.screenWidth > max_target_ ||
      settings_.screenHeight > max_target_)
    throw RenderError(fmt::format("the screen of {} x {} pixels cannot be drawn", settings_.screenWidth,
                                  settings_.screenHeight));
  // A window shows the screen from the first frame on; without one the
  // screen is drawn only when read, so its buffers wait for that.
  if (settings_.present) Screen();
  SetDefaultState();
  CheckGl("starting the renderer");
}

GlRenderer::~GlRenderer() {
  // The context frees every GL object with it; resources still held by
  // assets only ever add their names to the sweep list.
  shaders_.clear();
  screen_.reset();
  scratch_.reset();
  context_.reset();
}

// Sets once what the drawing code then relies on without setting it again.
void GlRenderer::SetDefaultState() {
  glFrontFace(GL_CW);  // clockwise fronts, seen in a left-handed space
  // Equal depth passes too, so geometry drawn again at the same depth still shows.
  glDepthFunc(GL_LEQUAL);
  // Alpha gets its own factors: a half-opaque draw over an empty target leaves alpha 0.5, where
  // the colour factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // What a mesh without colours, weights or bone indices reads.
  glVertexAttrib4f(kAttrColor, 1, 1, 1, 1);
  // Full weight on the first bone and none on the others; with index 0 below, a vertex without
  // skin data follows bone 0.
  glVertexAttrib4f(kAttrBoneWeight, 1, 0, 0, 0);
  glVertexAttribI4ui(kAttrBoneIndex, 0, 0, 0, 0);
}

// Takes the lists by swapping them under the lock and deletes after releasing it, so a thread
// dropping an asset never waits for GL. The counters are swapped along with the names, which keeps
// the totals in step with what is deleted.
void GlRenderer::Sweep() {
  GlTrash taken;
  {
    std::lock_guard lock(trash_->mutex);
    std::swap(taken.textures, trash_->textures);
    std::swap(taken.buffers, trash_->buffers);
    std::swap(taken.renderbuffers, trash_->renderbuffers);
    std::swap(taken.framebuffers, trash_->framebuffers);
    std::swap(taken.vertexArrays, trash_->vertexArrays);
    std::swap(taken.countedTextures, trash_->countedTextures);
    std::swap(taken.countedTextureBytes, trash_->countedTextureBytes);
  }
  auto count = [](const std::vector<GLuint>& v) { return static_cast<GLsizei>(v.size()); };
  if (!taken.textures.empty()) glDeleteTextures(count(taken.textures), taken.textures.data());
  if (!taken.buffers.empty()) glDeleteBuffers(count(taken.buffers), taken.buffers.data());
  if (!taken.renderbuffers.empty()) glDeleteRenderbuffers(count(taken.renderbuffers), taken.renderbuffers.data());
  if (!taken.framebuffers.empty()) glDeleteFramebuffers(count(taken.framebuffers), taken.framebuffers.data());
  if (!taken.vertexArrays.empty()) glDeleteVertexArrays(count(taken.vertexArrays), taken.vertexArrays.data());
  // Only what was counted: a renderer's bone texture is in the list too.
  live_textures_ -= taken.countedTextures;
  live_texture_bytes_ -= taken.countedTextureBytes;
}

// The set remembers the key for the renderer's lifetime, so a fault met in each frame reaches the
// console once. A key that includes a version reports again after a change.
void GlRenderer::LogOnce(const std::string& key, const std::string& text) {
  if (logged_.insert(key).second) Engine::Current().console().Error(text);
}

// Assets' GPU copies ----------------------------------------------------------

GpuTarget& GlRenderer::Screen() {
  if (!screen_) {
    // Stored only once Make has succeeded: if it throws, screen_ stays empty and the next call
    // tries again.
    auto made = std::make_unique<GpuTarget>(trash_);
    made->Make(settings_.screenWidth, settings_.screenHeight, kScreenSamples);
    screen_ = std::move(made);
  }
  return *screen_;
}

// Finds or makes the target for a render texture; null stands for the screen. A copy is reused
// only if this renderer made it and its size still fits. The reference belongs to the texture's
// slot and ends when that slot is refilled.
GpuTarget& GlRenderer::Target(RenderTexture* texture) {
  if (!texture) return Screen();
  auto* gpu = dynamic_cast<GpuTarget*>(texture->gpu.get());
  if (gpu && gpu->MadeBy(trash_) && gpu->width == texture->width() && gpu->height == texture->height())
    return *gpu;
  if (texture->width() < 1 || texture->height() < 1 || texture->width() > max_target_ ||
      texture->height() > max_target_)
    throw RenderError(fmt::format("render target \"{}\": {} x {} is outside 1 to {} pixels a side", texture->name(),
                                  texture->width(), texture->height(), max_target_));
  auto made = std::make_unique<GpuTarget>(trash_);
  made->Make(texture->width(), texture->height(), texture->antiAliasing());
  made->version = texture->version();
  // Counts the resolved texture alone, not the renderbuffers: 100 x 50 pixels add 20000 bytes. The
  // screen and the scratch target are not counted.
  Count(*made, std::uint64_t(texture->width()) * std::uint64_t(texture->height()) * kRgbaBytes);
  gpu = made.get();
  // Replacing the slot destroys the old copy, whose names then wait in the sweep list.
  texture->gpu = std::move(made);
  return *gpu;
}

// Leaves the texture's copy bound to the active unit with its sampling applied, uploading first
// when the version has moved on. Null means there is nothing to upload, and the caller has to bind
// a substitute.
GpuTexture* GlRenderer::TextureCopy(Texture& texture) {
  if (auto* target = dynamic_cast<RenderTexture*>(&texture)) {
    GpuTarget& gpu = Target(target);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    gpu.ApplySampling(texture.wrap, texture.filter);
    return &gpu;
  }
  auto* gpu = dynamic_cast<GpuTexture*>(texture.gpu.get());
  if (gpu && !gpu->owned) {  // made elsewhere: used as it is
    glBindTexture(GL_TEXTURE_2D, gpu->texture);
    gpu->ApplySampling(texture.wrap, texture.filter);
    return gpu;
  }
  // A copy made by another renderer does not count as current: its GL name means nothing in this
  // context.
  const bool current = gpu && gpu->MadeBy(trash_) && gpu->version == texture.version();
  if (!current) {
    const std::size_t needed = std::size_t(std::max(texture.width(), 0)) * std::size_t(std::max(texture.height(), 0)) * 4;
    // Width times height times 4 must match exactly, because glTexImage2D reads that many bytes
    // without knowing the vector's length. Negative sizes were raised to 0 and end here too.
    if (needed == 0 || texture.pixels().size() != needed) return nullptr;
    // A stale copy of our own keeps its GL name and only gets new contents.
    if (!gpu || !gpu->MadeBy(trash_)) {
      auto made = std::make_unique<GpuTexture>(trash_);
      glGenTextures(1, &made->texture);
      // Enters the count with 0 bytes; the upload below then sets the true number.
      Count(*made, 0);
      gpu = made.get();
      texture.gpu = std::move(made);
    }
    glBindTexture(GL_TEXTURE_2D, gpu->texture);
    Count(*gpu, UploadLevels(texture));
    const bool was_mipmapped = gpu->mipmapped;
    gpu->mipmapped = texture.mipmaps;
    gpu->width = texture.width();
    gpu->height = texture.height();
    gpu->version = texture.version();
    // The minifying filter depends on whether levels exist, so an unchanged filter setting still
    // has to be sent again.
    if (was_mipmapped != gpu->mipmapped) gpu->ForgetSampling();
  }
  glBindTexture(GL_TEXTURE_2D, gpu->texture);
  gpu->ApplySampling(texture.wrap, texture.filter);
  return gpu;
}

/// Uploads the pixels to the bound texture and, when it wants mipmaps,
/// every level below them. The levels come with the texture, made where it
/// was decoded; a texture made or changed by code since has none, and gets
/// them here on the CPU. GL never makes them: a software driver reduces on
/// this thread too (compiling a shader for it at its first call), and it
/// would average sRGB bytes as if they were numbers.
std::uint64_t GlRenderer::UploadLevels(const Texture& texture) {
  // A 4 x 4 texture with mipmaps comes to 64 + 16 + 4 = 84 bytes, for its levels of 4, 2 and 1
  // pixels a side.
  std::uint64_t bytes = std::uint64_t(texture.width()) * std::uint64_t(texture.height()) * kRgbaBytes;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  std::vector<MipLevel> made;
  const std::vector<MipLevel>* levels = &made;
  if (texture.mipmaps) {
    levels = &texture.mipLevels();
    // A 1 x 1 texture has no smaller level, so an empty list is complete for it.
    if (levels->empty() && (texture.width() > 1 || texture.height() > 1)) {
      made = ReduceToMipLevels(texture.width(), texture.height(), texture.pixels(), texture.content);
      levels = &made;
      ++stats_.mipChainsMadeAtUpload;
    }
  }
  for (std::size_t i = 0; i < levels->size(); ++i) {
    const MipLevel& level = (*levels)[i];
    glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.pixels.data());
    bytes += level.pixels.size();
  }
  // Tells GL where the chain ends. Without it a texture with fewer levels than GL expects would be
  // incomplete, and levels left over from a larger upload could be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels->size()));
  return bytes;
}

// Safe to call repeatedly for one copy: the copy is counted once, and only the difference in bytes
// is added. Going from 64 to 84 bytes adds 20.
void GlRenderer::Count(GpuTexture& gpu, std::uint64_t bytes) {
  if (!gpu.counted) {
    gpu.counted = true;
    ++live_textures_;
  }
  live_texture_bytes_ += bytes - gpu.bytes;  // wraps to a subtraction when it shrank
  gpu.bytes = bytes;
}

GLuint GlRenderer::DefaultTexture(const std::string& name) const {
  auto it = defaults_.find(name);
  // Any name other than the three made in the constructor, the empty one included, ends as white.
  return it == defaults_.end() ? defaults_.at("white") : it->second;
}

// Wraps a GL texture that the caller keeps. With `owned` false, TextureCopy uses it without
// looking at pixels or version, and the copy's destructor neither deletes nor uncounts it. The
// name has to stay valid for as long as the texture is drawn.
std::shared_ptr<Texture> GlRenderer::WrapTexture(std::uint32_t glTexture, int width, int height) {
  auto texture = std::make_shared<Texture>("external", width, height);
  auto gpu = std::make_unique<GpuTexture>(trash_);
  gpu->texture = glTexture;
  gpu->owned = false;
  gpu->width = width;
  gpu->height = height;
  gpu->version = texture->version();
  texture->mipmaps = false;
  texture->gpu = std::move(gpu);
  return texture;
}

// Uploads when needed, and returns 0 when the texture has no pixels to upload. The texture is left
// bound to the active unit.
std::uint32_t GlRenderer::GlTextureOf(Texture& texture) {
  GpuTexture* gpu = TextureCopy(texture);
  return gpu ? gpu->texture : 0;
}

// Returns the mesh's copy, remade when its version or its renderer differs. A mesh that cannot be
// drawn gives null and loses its old copy, so no outdated shape stays visible.
GpuMesh* GlRenderer::MeshCopy(Mesh& mesh) {
  auto* gpu = dynamic_cast<GpuMesh*>(mesh.gpu.get());
  if (gpu && gpu->MadeBy(trash_) && gpu->version == mesh.version) return gpu;
  auto made = std::make_unique<GpuMesh>(trash_);
  try {
    made->Make(mesh);
  } catch (const RenderError& e) {
    // The address and version form the key, so each broken version is reported once even though
    // Make is tried again on the next draw.
    LogOnce(fmt::format("mesh {} {}", static_cast<const void*>(&mesh), mesh.version), e.what());
    mesh.gpu.reset();
    return nullptr;
  }
  gpu = made.get();
  mesh.gpu = std::move(made);
  return gpu;
}

// Renderers -------------------------------------------------------------------

void GlRenderer::PrepareVertexArray(GpuRendererState& state, GpuMesh& mesh, bool deformed) {
  // The buffer name is compared as well as the pointer, because a new mesh copy can land at the
  // address of a freed one. builtFor serves for comparison only and is never followed.
  if (state.vertexArray && state.builtFor == &mesh && state.builtForBuffer == mesh.vertices &&
      state.usesDeformed == deformed)
    return;
  if (!state.vertexArray) glGenVertexArrays(1, &state.vertexArray);
  glBindVertexArray(state.vertexArray);
  const auto& l = mesh.layout;
  auto attribute = [&](GLuint location, long offset, GLint size, GLenum type, bool integer, GLuint buffer) {
    // A disabled attribute reads the constant set in SetDefaultState, or GL's own (0, 0, 0, 1)
    // where none was set there.
    if (offset < 0) {
      glDisableVertexAttribArray(location);
      return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(location);
    const void* at = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
    // Integer attributes need their own call; the other one would convert the bone indices to
    // floats.
    if (integer)
      glVertexAttribIPointer(location, size, type, 0, at);
    else
      glVertexAttribPointer(location, size, type, GL_FALSE, 0, at);
  };
  // The deformed buffer holds all positions, then all normals: with 100 vertices the normals start
  // at byte 1200.
  const long deformed_normals = static_cast<long>(mesh.basePositions.size() * sizeof(glm::vec3));
  attribute(kAttrPosition, deformed ? 0 : l.position, 3, GL_FLOAT, false, deformed ? state.deformed : mesh.vertices);
  attribute(kAttrNormal, deformed ? deformed_normals : l.normal, 3, GL_FLOAT, false,
            deformed ? state.deformed : mesh.vertices);
  attribute(kAttrUv0, l.uv0, 2, GL_FLOAT, false, mesh.vertices);
  attribute(kAttrColor, l.color, 4, GL_FLOAT, false, mesh.vertices);
  attribute(kAttrBoneIndex, l.boneIndex, 4, GL_UNSIGNED_SHORT, true, mesh.vertices);
  attribute(kAttrBoneWeight, l.boneWeight, 4, GL_FLOAT, false, mesh.vertices);
  attribute(kAttrUv1, l.uv1, 2, GL_FLOAT, false, mesh.vertices);
  attribute(kAttrTangent, l.tangent, 4, GL_FLOAT, false, mesh.vertices);
  // Recorded in the vertex array, so it has to be bound before the array is released on the next
  // line.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  glBindVertexArray(0);
  state.builtFor = &mesh;
  state.builtForBuffer = mesh.vertices;
  state.usesDeformed = deformed;
}

// Writes the bone matrices, relative to the camera's origin, into the renderer's float texture.
// Each bone takes 12 floats, which fill three RGBA texels.
void GlRenderer::UploadBones(SkinnedMeshRenderer& renderer, GpuRendererState& state, const glm::dvec3& origin) {
  SkinMatrixRows(renderer.BoneMatrices(), renderer.mesh->bindPoses, origin, state.boneRowsScratch);
  const int bones = static_cast<int>(renderer.mesh->boneNames.size());
  // Rounds up to whole rows: 70 bones need (70 + 63) / 64 = 2 rows, which is 2 * 64 * 12 = 1536
  // floats.
  const int rows = (bones + kBonesPerRow - 1) / kBonesPerRow;
  // Zeros pad the last row, because the upload below reads whole rows.
  state.boneRowsScratch.resize(std::size_t(rows) * kBonesPerRow * 12, 0.0f);
  if (!state.boneTexture) glGenTextures(1, &state.boneTexture);
  glActiveTexture(GL_TEXTURE0 + kBoneTextureUnit);
  glBindTexture(GL_TEXTURE_2D, state.boneTexture);
  if (state.boneRows != rows) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBonesPerRow * kTexelsPerBone, rows, 0, GL_RGBA, GL_FLOAT, nullptr);
    // Float textures of this format cannot be filtered in ES 3.0, and the default minifying filter
    // expects mipmaps; nearest is needed for the texture to be readable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    state.boneRows = rows;
    // The new storage has undefined contents, so the comparison below must not find a match.
    state.boneRowsUploaded.clear();
  }
  // A pose that stands still (a parked avatar, a still camera) is not sent again.
  if (state.boneRowsUploaded == state.boneRowsScratch) return;
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBonesPerRow * kTexelsPerBone, rows, GL_RGBA, GL_FLOAT,
                  state.boneRowsScratch.data());
  state.boneRowsUploaded = state.boneRowsScratch;
}

// Readies everything one renderer needs for this camera: the mesh copy, blend shapes, vertex
// array, bones and matrices. Returns false when there is nothing to draw. The order matters, as
// the vertex array can only refer to a deformed buffer that already exists.
bool GlRenderer::Prepare(MeshRenderer& renderer, const CameraFrame& frame, Prepared& out) {
  if (!renderer.mesh || renderer.mesh->subMeshes.empty()) return false;
  GpuMesh* mesh = MeshCopy(*renderer.mesh);
  if (!mesh) return false;
  auto* state = dynamic_cast<GpuRendererState*>(renderer.gpu.get());
  if (!state || !state->MadeBy(trash_)) {
    auto made = std::make_unique<GpuRendererState>(trash_);
    state = made.get();
    renderer.gpu = std::move(made);
  }
  auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer);
  const bool shaped = skinned && mesh->shapes.shapeCount() > 0 && AnyWeight(skinned->blendShapeWeights());
  if (shaped) {
    // Blending runs on the CPU, so it is repeated only when the mesh copy, its version or a weight
    // has changed.
    const bool stale = state->builtFor != mesh || state->appliedVersion != mesh->version ||
                       state->appliedWeights != skinned->blendShapeWeights() || !state->deformed;
    if (stale) {
      std::vector<glm::vec3> positions, normals;
      mesh->shapes.Apply(mesh->basePositions, mesh->baseNormals, skinned->blendShapeWeights(), positions, normals);
      if (!state->deformed) glGenBuffers(1, &state->deformed);
      glBindBuffer(GL_ARRAY_BUFFER, state->deformed);
      const std::size_t bytes = positions.size() * sizeof(glm::vec3);
      // Allocates room for positions and normals together; the two calls below fill the halves.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes * 2), nullptr, GL_DYNAMIC_DRAW);
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), positions.data());
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bytes), static_cast<GLsizeiptr>(bytes), normals.data());
      state->appliedWeights = skinned->blendShapeWeights();
      state->appliedVersion = mesh->version;
      // Forces PrepareVertexArray to rebuild. Turning shapes off and on again with equal weights
      // needs no new blend: there the changed usesDeformed alone triggers the rebuild.
      state->builtFor = nullptr;  // the vertex array reads the new buffer
    }
  }
  PrepareVertexArray(*state, *mesh, shaped);
  out.renderer = &renderer;
  out.mesh = mesh;
  out.state = state;
  out.skinned = skinned && mesh->boneCount > 0 && renderer.mesh->skinned();
  if (out.skinned) {
    UploadBones(*skinned, *state, frame.origin);
    // The bone matrices already carry the placement relative to the camera, so a model matrix
    // would apply it twice.
    out.model = glm::mat4(1);
    out.normalMatrix = glm::mat3(1);
  } else {
    glm::dmat4 world = renderer.object().transform().LocalToWorld();
    // Subtracted in double precision before narrowing to float. An object at x = 100000.25 seen
    // from 100000 becomes exactly 0.25, whereas floats of that size are about 0.008 apart.
    world[3] -= glm::dvec4(frame.origin, 0);
    out.model = glm::mat4(world);
    out.normalMatrix = NormalMatrixOf(out.model);
  }
  return true;
}

// Null for an unknown name; callers then skip the draw.
Shader* GlRenderer::FindShader(const std::string& name) {
  auto it = shaders_.find(name);
  if (it != shaders_.end()) return it->second.get();
  LogOnce("shader " + name, fmt::format("no shader named \"{}\"; what uses it is not drawn", name));
  return nullptr;
}

std::vector<std::string> GlRenderer::CompileAllShaders() {
  // Failures are gathered and do not stop the loop, so one call reports them all.
  std::vector<std::string> failures;
  for (auto& [name, shader] : shaders_) {
    // Without layers and with every layer shown, so that each line compiles.
    const unsigned layers = ((1u << shader->source().layers.size()) - 1) * kVariantFirstLayer;
    // With two layers the mask is (4 - 1) * kVariantFirstLayer, which sets the first layer's bit
    // and the next. A shader without layers gets 0 and asks for the plain variants again.
    for (unsigned variant : {0u, unsigned(kVariantSkinned), unsigned(kVariantOutline),
                             unsigned(kVariantSkinned | kVariantOutline), layers, layers | kVariantSkinned}) {
      // Shaders without an outline pass are never drawn with these bits.
      if ((variant & kVariantOutline) && !shader->state().outline) continue;
      try {
        shader->Program(variant);
      } catch (const ShaderError& e) {
        failures.push_back(e.what());
      }
    }
  }
  return failures;
}

// Cameras ---------------------------------------------------------------------

CameraFrame GlRenderer::FrameFor(const Camera& camera, const SceneLists& lists) const {
  const CameraView view = camera.view();
  CameraFrame frame;
  frame.origin = view.position;
  frame.view = glm::mat4(RotationOnlyViewMatrix(view));
  frame.projection = glm::mat4(ProjectionMatrix(view));
  for (Light* light : lists.lights) {
    // Lights beyond the fourth are dropped in the order they were enabled, not by brightness or
    // distance.
    if (frame.lightCount == kMaxLights) break;
    // Layer 3 is bit 8 of the mask; a light on a layer the camera does not see neither shines nor
    // uses up one of the four places.
    if (!(camera.cullingMask & (1 << light->object().layer()))) continue;
    // Negated, because a light's forward is the way it travels and the shaders get the direction
    // towards it.
    const glm::dvec3 towards = -light->transform().forward();
    frame.lightDirection[frame.lightCount] = glm::vec4(glm::normalize(glm::vec3(towards)), 0);
    frame.lightColor[frame.lightCount] = glm::vec4(light->color * light->intensity, 1);
    ++frame.lightCount;
  }
  // Also reached when lights exist but all of them are on layers this camera leaves out.
  if (frame.lightCount == 0) {
    // Turned by the camera's rotation, so the light follows the view. For an unrotated camera the
    // stored direction is about (-0.74, 0.45, -0.50).
    const glm::dvec3 travel = view.rotation * glm::normalize(kKeyLightFromCamera);
    frame.lightDirection[0] = glm::vec4(glm::vec3(-travel), 0);
    frame.lightColor[0] = glm::vec4(1);
    frame.lightCount = 1;
  }
  return frame;
}

void GlRenderer::RenderCamera(Camera& camera) {
  // GatherScenes below gives a fresh view of the scenes, so a camera can be drawn between frames.
  Sweep();
  DrawCamera(camera, GatherScenes());
}

// Draws one camera into its texture or the screen: clear, sorted sub-meshes, then its canvases
// over them. A target that is no render texture is reported once and nothing is drawn.
void GlRenderer::DrawCamera(Camera& camera, const SceneLists& lists) {
  RenderTexture* texture = nullptr;
  if (camera.targetTexture) {
    texture = dynamic_cast<RenderTexture*>(camera.targetTexture.get());
    if (!texture) {
      LogOnce("target " + camera.targetTexture->name(),
              fmt::format("camera \"{}\": its target \"{}\" is no render target", camera.object().name(),
                          camera.targetTexture->name()));
      return;
    }
  }
  GpuTarget& target = Target(texture);
  const glm::ivec4 rect = camera.pixelRect();
  if (rect.z <= 0 || rect.w <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target.drawFramebuffer);
  glViewport(rect.x, rect.y, rect.z, rect.w);
  // Clears of the whole target skip the scissor: it is much the faster path.
  const bool whole = rect == glm::ivec4(0, 0, target.width, target.height);
  // glClear ignores the viewport and obeys the scissor, so for a partial view the scissor confines
  // the clear to the camera's rectangle.
  glScissor(rect.x, rect.y, rect.z, rect.w);
  whole ? glDisable(GL_SCISSOR_TEST) : glEnable(GL_SCISSOR_TEST);
  // Clears obey the write masks too, and the last draw may have left depth writing off.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == CameraClear::kColor) {
    const glm::vec4& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClear::kDepth) {
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  const CameraFrame frame = FrameFor(camera, lists);
  std::vector<Prepared> prepared;
  std::vector<DrawItem> items;
  for (MeshRenderer* renderer : lists.renderers) {
    if (!(camera.cullingMask & (1 << renderer->object().layer()))) continue;
    Prepared p{};
    if (!Prepare(*renderer, frame, p)) continue;
    // The position this entry is about to take, kept in its items.
    const std::size_t index = prepared.size();
    prepared.push_back(p);
    std::optional<WorldBounds> bounds;
    // Materials and sub-meshes pair up by position; three materials on a mesh with two sub-meshes
    // make two draws.
    const std::size_t count = std::min(renderer->sharedMaterials.size(), p.mesh->subMeshes.size());
    for (std::size_t sub = 0; sub < count; ++sub) {
      const Material* material = renderer->sharedMaterials[sub].get();
      if (!material) continue;
      Shader* shader = FindShader(material->shaderName);
      if (!shader || DrawsNothing(*material, shader->source())) continue;
      // A negative queue on the material means "use the shader's".
      const int queue = material->renderQueue >= 0 ? material->renderQueue : shader->state().queue;
      // Worked out at the first sub-mesh that is really drawn and shared by the rest, so a
      // renderer with nothing to draw never pays for its box.
      if (!bounds) bounds = renderer->worldBounds();
      const double distance = SortDistance(*bounds, queue, frame.origin);
      items.push_back({index, material, shader, LayersShown(*material, shader->source()), queue, sub, distance});
    }
  }
  DrawItems(items, prepared, frame);
  // Canvases tied to this camera come after all sub-meshes and are laid out in the view's pixels;
  // the world canvases that follow use the camera's own frame.
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : lists.canvases)
    if (canvas->renderMode == CanvasRenderMode::kScreenSpaceCamera && canvas->worldCamera.get() == &camera &&
        (camera.cullingMask & (1 << canvas->object().layer())))
      canvases.push_back(canvas);
  DrawCanvases(canvases, rect, {target.width, target.height});
  std::vector<Canvas*> panels;
  for (Canvas* canvas : lists.canvases)
    if (canvas->renderMode == CanvasRenderMode::kWorldSpace && (camera.cullingMask & (1 << canvas->object().layer())))
      panels.push_back(canvas);
  DrawCanvases(panels, rect, {target.width, target.height}, &frame);
  glDisable(GL_SCISSOR_TEST);
  // The screen is not resolved here, as more cameras and overlays may still draw into its samples;
  // ReadableTarget does it once when the pixels are wanted.
  if (texture) {
    target.Resolve();
    if (texture->mipmaps) {
      glBindTexture(GL_TEXTURE_2D, target.texture);
      glGenerateMipmap(GL_TEXTURE_2D);
      target.mipmapped = true;
    }
  }
  CheckGl("drawing a camera");
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items, const std::vector<Prepared>& prepared,
                           const CameraFrame& frame) {
  std::vector<const DrawItem*> order;
  order.reserve(items.size());
  for (const DrawItem& item : items) order.push_back(&item);
  // Sorts pointers, which are cheaper to move than items. Being stable, it keeps equal items in
  // the order they were collected, so they do not swap places between frames.
  std::stable_sort(order.begin(), order.end(), [](const DrawItem* a, const DrawItem* b) {
    return DrawsBefore(a->queue, a->distance, b->queue, b->distance);
  });
  for (const DrawItem* item : order) {
    const Prepared& p = prepared[item->renderer];
    Draw(*item, p, frame, false);
    // The outline follows its own sub-mesh at once instead of waiting for the whole queue, and a
    // width of 0 skips it.
    if (item->shader->state().outline && item->material->GetFloat("_Outline", 0) > 0) Draw(*item, p, frame, true);
  }
}

// Sets every switch each time, so no draw depends on what the one before it left.
void GlRenderer::ApplyState(const ShaderState& state, bool outline) {
  state.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  state.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
  // The outline pass shows only back faces, whatever the shader asks for in its main pass.
  CullMode cull = outline ? CullMode::kFront : state.cull;
  if (cull == CullMode::kOff) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(cull == CullMode::kBack ? GL_BACK : GL_FRONT);
  }
}

// Gives each property of the program the material's value, else the shader's default, else white
// for a texture or colour and 0 for a number.
void GlRenderer::BindMaterial(const ShaderProgram& program, const Shader& shader, const Material& material) {
  const auto& defaults = shader.source().defaults;
  for (const ShaderProgram::Property& property : program.properties) {
    auto fallback = defaults.find(property.name);
    const bool has_default = fallback != defaults.end();
    if (property.type == GL_SAMPLER_2D) {
      // Selected first, because TextureCopy binds to the active unit.
      glActiveTexture(GL_TEXTURE0 + GLenum(property.unit));
      std::shared_ptr<Texture> texture = material.GetTexture(property.name);
      GpuTexture* gpu = texture ? TextureCopy(*texture) : nullptr;
      // Also taken when the material has a texture without pixels. Something must be bound, or the
      // sampler would read what an earlier draw left on this unit.
      if (!gpu) glBindTexture(GL_TEXTURE_2D, DefaultTexture(has_default ? fallback->second.texture : "white"));
    } else {
      const glm::vec4 value = has_default && fallback->second.value ? *fallback->second.value : glm::vec4(1);
      if (property.type == GL_FLOAT)
        glUniform1f(property.location, material.GetFloat(property.name, has_default ? value.x : 0.0f));
      else
        glUniform4fv(property.location, 1, glm::value_ptr(material.GetColor(property.name, value)));
    }
  }
  // Back to unit 0, so that later code binding a texture does not disturb a property's unit.
  glActiveTexture(GL_TEXTURE0);
}

// Issues one sub-mesh, as its main pass or its outline. The vertex array and bones must already be
// prepared; the framebuffer, viewport and scissor are the caller's.
void GlRenderer::Draw(const DrawItem& item, const Prepared& p, const CameraFrame& frame, bool outline) {
  // The outline pass reads no material texture.
  const unsigned variant = (p.skinned ? kVariantSkinned : 0u) | (outline ? kVariantOutline : item.layers);
  const ShaderProgram* program = nullptr;
  // Programs are asked for by variant. A failure is logged once for each shader and variant and
  // costs only this draw.
  try {
    program = &item.shader->Program(variant);
  } catch (const ShaderError& e) {
    LogOnce(fmt::format("compile {} {}", item.shader->source().name, variant), e.what());
    return;
  }
  glUseProgram(program->program);
  ApplyState(item.shader->state(), outline);
  glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(p.model));
  glUniformMatrix4fv(program->view, 1, GL_FALSE, glm::value_ptr(frame.view));
  glUniformMatrix4fv(program->projection, 1, GL_FALSE, glm::value_ptr(frame.projection));
  glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, glm::value_ptr(p.normalMatrix));
  glUniform2f(program->meshHeight, p.mesh->heightRange.x, p.mesh->heightRange.y);
  glUniform1i(program->lightCount, frame.lightCount);
  // Sends all four entries from the start of the array; lightCount tells the shader how many
  // count.
  glUniform4fv(program->lightDirection, kMaxLights, glm::value_ptr(frame.lightDirection[0]));
  glUniform4fv(program->lightColor, kMaxLights, glm::value_ptr(frame.lightColor[0]));
  if (p.skinned) {
    // Bound for each draw, since preparing the other renderers left the last one's bone texture on
    // this unit.
    glActiveTexture(GL_TEXTURE0 + kBoneTextureUnit);
    glBindTexture(GL_TEXTURE_2D, p.state->boneTexture);
  }
  BindMaterial(*program, *item.shader, *item.material);
  glBindVertexArray(p.state->vertexArray);
  // Both lists have one range per sub-mesh, so the same index fits either.
  const GpuMesh::Range& range = (outline ? p.mesh->outlines : p.mesh->subMeshes)[item.subMesh];
  glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.offset)));
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

// Canvases --------------------------------------------------------------------

void GlRenderer::DrawCanvases(const std::vector<Canvas*>& canvases, const glm::ivec4& viewport,
                              const glm::ivec2& targetSize, const CameraFrame* camera) {
  // An empty view would give the projection a division by zero.
  if (canvases.empty() || viewport.z <= 0 || viewport.w <= 0) return;
  const CameraFrame frame = camera ? *camera : ViewPixelsFrame(viewport);
  for (Canvas* canvas : canvases) {
    // Guarded one by one under the canvas's name, so trouble is tied to the canvas that caused it.
    Engine::Current().Guard("drawing canvas \"" + canvas->object().name() + "\"", [&] {
      // A world canvas's space is carried to the camera's, relative to it.
      glm::mat4 place(1);
      if (camera) {
        glm::dmat4 world = canvas->transform().LocalToWorld();
        // The same subtraction as in Prepare: the frame's view has no translation, so the origin
        // has to come off here.
        world[3] -= glm::dvec4(frame.origin, 0);
        place = glm::mat4(world);
      }
      DrawInterface(canvas->Refresh(), place, frame, viewport, targetSize);
    });
  }
  glDisable(GL_SCISSOR_TEST);
}

CameraFrame GlRenderer::ViewPixelsFrame(const glm::ivec4& viewport) {
  // Screen canvases are laid out in the view's pixels: no camera, no lights.
  CameraFrame frame{};
  frame.origin = glm::dvec3(0);
  frame.view = glm::mat4(1);
  // Maps pixels to clip space with the origin at the bottom left: in an 800 x 600 view the point
  // (400, 300) lands in the centre.
  frame.projection = glm::ortho(0.0f, float(viewport.z), 0.0f, float(viewport.w), -kCanvasDepth, kCanvasDepth);
  return frame;
}

// Draws the graphics in the order given, without sorting, so later ones cover earlier ones.
// Meshes, vertex arrays and materials go through the same path as scene renderers, but without
// skinning, blend shapes or an outline pass.
void GlRenderer::DrawInterface(const std::vector<CanvasDraw>& draws, const glm::mat4& place, const CameraFrame& frame,
                               const glm::ivec4& viewport, const glm::ivec2& targetSize) {
  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  const bool whole = viewport == glm::ivec4(0, 0, targetSize.x, targetSize.y);
  for (const CanvasDraw& draw : draws) {
    Graphic& graphic = *draw.graphic;
    GpuMesh* mesh = MeshCopy(graphic.drawMesh());
    if (!mesh) continue;
    auto* state = dynamic_cast<GpuRendererState*>(graphic.gpu.get());
    // A state left by another renderer is replaced, as its vertex array belongs to another
    // context.
    if (!state || !state->MadeBy(trash_)) {
      auto made = std::make_unique<GpuRendererState>(trash_);
      state = made.get();
      graphic.gpu = std::move(made);
    }
    PrepareVertexArray(*state, *mesh, false);
    if (whole) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    }
    // The renderer pointer may stay null because Draw does not read it. `place` is applied after
    // the draw's own model matrix.
    const Prepared prepared{nullptr, mesh, state, false, place * draw.model, glm::mat3(1)};
    for (std::size_t part = 0; part < graphic.drawCount(); ++part) {
      Material& material = graphic.drawMaterial(part);
      Shader* shader = FindShader(material.shaderName);
      if (!shader || DrawsNothing(material, shader->source())) continue;
      const int queue = material.renderQueue >= 0 ? material.renderQueue : shader->state().queue;
      // The part number doubles as the sub-mesh index, so a graphic's mesh needs a sub-mesh for
      // each part it draws. The zero index and distance go unread.
      const DrawItem item{0, &material, shader, LayersShown(material, shader->source()), queue, part, 0};
      Draw(item, prepared, frame, false);
    }
  }
}

// Frames and the screen -------------------------------------------------------

void GlRenderer::Render() {
  // Names dropped since the last frame are deleted before new objects are made.
  Sweep();
  SceneLists lists = GatherScenes();
  // Cameras with a target go first, so that materials on the screen can show this frame's
  // pictures. They run by depth, lowest first, with ties in the order they were enabled.
  std::vector<Camera*> targets;
  for (Camera* camera : lists.cameras)
    if (camera->targetTexture) targets.push_back(camera);
  std::stable_sort(targets.begin(), targets.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* camera : targets)
    Engine::Current().Guard("drawing camera \"" + camera->object().name() + "\"", [&] { DrawCamera(*camera, lists); });
  // From here an earlier screen image is out of date. Without a present callback nothing more
  // happens until someone reads the screen.
  screen_drawn_ = false;
  if (settings_.present) {
    DrawScreen(lists);
    present_rows_.resize(std::size_t(settings_.screenWidth) * settings_.screenHeight * 4);
    // DrawScreen has just set screen_drawn_, so this read resolves and copies without drawing a
    // second time.
    ReadScreen(present_rows_.data(), present_rows_.size());
    settings_.present(present_rows_.data(), settings_.screenWidth, settings_.screenHeight);
  }
}

// Builds the whole screen image in its samples: cameras by depth, then overlay canvases, then the
// labels on top. It does not resolve.
void GlRenderer::DrawScreen(const SceneLists& lists) {
  glBindFramebuffer(GL_FRAMEBUFFER, Screen().drawFramebuffer);
  ClearWholeTarget(1);  // the screen's cameras draw over opaque black
  std::vector<Camera*> cameras;
  for (Camera* camera : lists.cameras)
    if (!camera->targetTexture) cameras.push_back(camera);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* camera : cameras)
    Engine::Current().Guard("drawing camera \"" + camera->object().name() + "\"", [&] { DrawCamera(*camera, lists); });
  std::vector<Canvas*> overlays;
  for (Canvas* canvas : lists.canvases) {
    if (canvas->renderMode == CanvasRenderMode::kScreenSpaceOverlay) overlays.push_back(canvas);
    // Such a canvas matches no camera in DrawCamera and would stay invisible without a word, hence
    // the message.
    if (canvas->renderMode == CanvasRenderMode::kScreenSpaceCamera && !canvas->worldCamera)
      LogOnce("canvas " + canvas->object().name(), fmt::format(ui_text::kCanvasWithoutCamera, canvas->object().name()));
  }
  // Bound anew, because drawing a camera can leave another framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, Screen().drawFramebuffer);
  const glm::ivec4 screen(0, 0, settings_.screenWidth, settings_.screenHeight);
  DrawCanvases(overlays, screen, {screen.z, screen.w});
  Engine::Current().Guard("drawing the screen's labels", [&] {
    DrawInterface(ScreenLabels::Current().Take({screen.z, screen.w}), glm::mat4(1), ViewPixelsFrame(screen), screen,
                  {screen.z, screen.w});
  });
  glDisable(GL_SCISSOR_TEST);
  // Set only at the end, so an exception that escapes on the way leaves the screen to be drawn
  // again.
  screen_drawn_ = true;
  ++stats_.screenDraws;
}

// Lets several reads within a frame share one drawing; Render makes the next read draw again.
void GlRenderer::EnsureScreenDrawn() {
  if (screen_drawn_) return;
  Sweep();
  DrawScreen(GatherScenes());
}

void GlRenderer::ReadScreen(std::uint8_t* rgba, std::size_t size) {
  // Widened before multiplying, so the byte count is not computed in int.
  const std::size_t w = std::size_t(settings_.screenWidth), h = std::size_t(settings_.screenHeight);
  if (size < w * h * 4)
    throw std::invalid_argument(fmt::format("the buffer holds {} bytes; the screen needs {}", size, w * h * 4));
  // Read into a buffer kept between frames: a fresh one of a screen's size
  // a frame costs more in page faults than the copy that turns it over.
  const glm::ivec4 whole(0, 0, int(w), int(h));
  GpuTarget& screen = ReadableTarget(nullptr, whole);
  screen_rows_.resize(w * h * 4);
  ReadInto(screen, whole, screen_rows_.data());
  // GL gives the bottom row first and callers expect the top: with three rows, output row 0 comes
  // from row 2.
  for (std::size_t row = 0; row < h; ++row)
    std::memcpy(rgba + row * w * 4, screen_rows_.data() + (h - 1 - row) * w * 4, w * 4);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(RenderTexture* texture, const glm::ivec4& rect) {
  GpuTarget& target = ReadableTarget(texture, rect);
  // Sized after ReadableTarget has rejected empty and negative rectangles, which would turn into
  // huge counts here.
  std::vector<std::uint8_t> pixels(std::size_t(rect.z) * std::size_t(rect.w) * 4);
  ReadInto(target, rect, pixels.data());
  return pixels;
}

GpuTarget& GlRenderer::ReadableTarget(RenderTexture* texture, const glm::ivec4& rect) {
  // Before Target, so the screen's samples hold the current frame by the time they are resolved.
  if (!texture) EnsureScreenDrawn();
  GpuTarget& target = Target(texture);
  if (rect.x < 0 || rect.y < 0 || rect.z < 1 || rect.w < 1 || rect.x + rect.z > target.width ||
      rect.y + rect.w > target.height)
    throw std::invalid_argument(fmt::format("the rectangle ({}, {}, {}, {}) is outside the {} x {} target", rect.x,
                                            rect.y, rect.z, rect.w, target.width, target.height));
  // Textures are left alone: DrawCamera has already resolved them, and a new resolve would
  // overwrite what Blit wrote into the texture.
  if (!texture) target.Resolve();
  return target;
}

void GlRenderer::ReadInto(GpuTarget& target, const glm::ivec4& rect, std::uint8_t* rgba) {
  // Reads from the single-sample framebuffer, since glReadPixels fails on a multisampled one.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.resolveFramebuffer);
  glReadPixels(rect.x, rect.y, rect.z, rect.w, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  CheckGl("reading pixels");
}

// Runs a material over the whole destination, with the source as its `_MainTex`. The result goes
// into the destination's resolved texture, not its samples, so the next camera drawn there
// replaces it. A missing or failing shader leaves the destination untouched.
void GlRenderer::Blit(RenderTexture& source, RenderTexture& destination, const Material& material) {
  Shader* shader = FindShader(material.shaderName);
  if (!shader) return;
  const ShaderProgram* program = nullptr;
  try {
    program = &shader->Program(0);
  } catch (const ShaderError& e) {
    LogOnce("compile " + shader->source().name + " 0", e.what());
    return;
  }
  // Source and destination may be the same texture, which the comparison of the two targets below
  // detects.
  GpuTarget& from = Target(&source);
  GpuTarget& to = Target(&destination);
  GLuint read_texture = from.texture;
  if (&from == &to) {
    // Read what the cameras drew (the samples, resolved anew) and write the
    // resolved texture: the pass never reads its own output.
    if (!scratch_ || scratch_->width != from.width || scratch_->height != from.height) {
      // Kept between calls and remade only when the size changes; one sample is enough for a copy.
      scratch_ = std::make_unique<GpuTarget>(trash_);
      scratch_->Make(from.width, from.height, 1);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch_->resolveFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, from.width, from.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    read_texture = scratch_->texture;
  }
  // Also needed because the scratch copy above left other framebuffers bound.
  glBindFramebuffer(GL_FRAMEBUFFER, to.resolveFramebuffer);
  glViewport(0, 0, to.width, to.height);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(program->program);
  // A changed copy: the pass must cover every pixel, so depth and culling are switched off, while
  // the shader's blending stays as it was.
  ShaderState state = shader->state();
  state.depthTest = false;
  state.depthWrite = false;
  state.cull = CullMode::kOff;
  ApplyState(state, false);
  BindMaterial(*program, *shader, material);
  // Runs after BindMaterial, which has put the material's own or a default texture on this unit;
  // the source takes its place.
  for (const ShaderProgram::Property& property : program->properties)
    if (property.name == "_MainTex") {
      glActiveTexture(GL_TEXTURE0 + GLenum(property.unit));
      glBindTexture(GL_TEXTURE_2D, read_texture);
      // Source and destination pixels are read without mixing neighbours, and the scratch texture
      // has no mipmaps, which GL's default filter would require.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glActiveTexture(GL_TEXTURE0);
      // The filters were changed behind the copy's record, so its next use has to set them again.
      // The scratch texture keeps no such record in use.
      if (read_texture == from.texture) from.ForgetSampling();
    }
  glBindVertexArray(empty_vertex_array_);
  // Three vertices without any attribute arrays: a shader used here has to place them by their
  // number.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
  CheckGl("a full-target pass");
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(RendererSettings settings) {
  return std::make_unique<GlRenderer>(std::move(settings));
}

// Null when no engine runs, and also when the engine's render system is of another kind.
Renderer* Renderer::TryCurrent() {
  Engine* engine = Engine::TryCurrent();
  return engine ? dynamic_cast<Renderer*>(engine->renderSystem()) : nullptr;
}

// For callers that cannot go on without a renderer; TryCurrent is the one to ask when its absence
// is acceptable.
Renderer& Renderer::Current() {
  Renderer* renderer = TryCurrent();
  if (!renderer) throw std::logic_error("the running engine has no renderer");
  return *renderer;
}

}  // namespace engine
