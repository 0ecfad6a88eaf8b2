// What a frame of the avatar a user sees costs, and what part of it is the
// engine's own. Each default avatar of the kit, dressed from its description,
// is shown by the avatar example's preview scene (its camera, its lights),
// 4x multisampled, at 720 x 1280 and 512 x 512, three ways:
//
// - AvatarFrame: through the engine: a frame, the screen read back, and the
//   pixels encoded as a PNG for capture (encoding is the png_ms counter, not
//   the iteration's time).
// - AvatarBareDraw: the same meshes with the same shader programs, outline
//   passes, order and GL state (the engine's draw rules pick them), drawn by
//   a plain loop of GL calls with no engine around it, then resolved and
//   read back: what the engine adds is the difference.
// - PlainSphere: a sphere of the same number of triangles with plain
//   lighting, drawn, resolved and read back: what the content itself costs
//   is the ratio of a bare draw to it.
// - AvatarFrameNoOutline, AvatarFrameFlat, AvatarFrameFlatNoOutline: the
//   engine's frame without the outline pass, with a flat colour in place of
//   the lit shaders, and without both: where the time goes.
//
// The software rasteriser's thread count is LP_NUM_THREADS from the
// environment (4 unless given), fixed before the first context so that the
// figures repeat. Counters: triangles (of the meshes, outlines not counted),
// outline_triangles (of the outline passes), draws (outline passes counted)
// and covered (pixels not the background).
//
// cpu_ms is the CPU time of all threads a frame, rasteriser threads included.
//
//   velnari_bench_render [--benchmark_filter=...]

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <velnari_host_plugin.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "app/connect_layers.h"
#include "app/register_components.h"
#include "avatar/assembly/character_preview.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera_math.h"
#include "engine/render/draw_rules.h"
#include "engine/render/gpu_objects.h"
#include "engine/render/image_encoder.h"
#include "engine/render/render_lists.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_components.h"
#include "engine/render/shader_program.h"
#include "foundation/framework/asset_utils.h"
#include "foundation/host/host_library.h"
#include "foundation/resources/resource_facade.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kContent = VELNARI_BENCH_CONTENT_DIR;
const fs::path kPackaged = VELNARI_BENCH_EXAMPLE_DIR;  // the avatar example's packaged data
constexpr const char* kDefaultThreads = "4";
constexpr double kFrame = 1.0 / 60.0;
constexpr int kMostArrivalFrames = 20;  // an avatar not shown by then has failed to assemble

/// A flat colour in place of the cartoon shading, outline pass kept: what
/// the shading costs is the difference.
constexpr const char* kFlatShader = R"(#pragma outline
#pragma default _Outline 0
#pragma default _OutlineColor 0.2 0.14 0.13 1
#include "velnari.glsl"
uniform float _Outline;
uniform vec4 _OutlineColor;
#ifdef VERTEX
void main() {
  vec3 position, normal;
#ifdef OUTLINE_PASS
  vl_Deform(_Outline, position, normal);
#else
  vl_Deform(0.0, position, normal);
#endif
  gl_Position = vl_ClipPosition(position);
}
#endif
#ifdef FRAGMENT
void main() {
#ifdef OUTLINE_PASS
  vl_FragColor = vec4(_OutlineColor.rgb, 1.0);
#else
  vl_FragColor = vec4(0.9, 0.7, 0.6, 1.0);
#endif
}
#endif
)";

/// How the avatar is drawn: as it is, or without one of its costs.
enum class Look { kAsIs, kNoOutline, kFlat, kFlatNoOutline };

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// CPU time of every thread of the process, in milliseconds: steadier than
/// wall time when the machine is busy with other work.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// Pixels of a bottom-up RGBA read-back that are not the background colour.
double Covered(const std::vector<std::uint8_t>& rgba, const std::uint8_t* background) {
  std::size_t covered = 0;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    covered += rgba[i] != background[0] || rgba[i + 1] != background[1] || rgba[i + 2] != background[2];
  return double(covered);
}

// The avatar example, in process -------------------------------------------------

/// One engine with the app's components, the host plugin answering the
/// avatar example's queries, and the preview scene showing the default
/// avatar of one sex on a screen of one size. One at a time.
class AvatarStage {
 public:
  static AvatarStage& For(const std::string& sex, int width, int height) {
    static std::unique_ptr<AvatarStage> stage;
    if (!stage || stage->sex_ != sex || stage->width_ != width || stage->height_ != height) {
      stage.reset();
      stage.reset(new AvatarStage(sex, width, height));
    }
    return *stage;
  }

  engine::Engine& engine() { return *engine_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const engine::Camera& camera() const { return *camera_; }
  std::size_t triangles() const { return triangles_; }

  /// One frame as the host has it: stepped, drawn, read back (without a
  /// window the screen is drawn when it is read).
  std::vector<std::uint8_t> Frame() {
    engine_->Frame(kFrame);
    std::vector<std::uint8_t> rgba(std::size_t(width_) * height_ * 4);
    engine::Renderer::Current().ReadScreen(rgba.data(), rgba.size());
    return rgba;
  }

  /// Draws the avatar's opaque lit materials with `look`; kAsIs puts back
  /// what they were.
  void SetLook(Look look) {
    if (saved_.empty())
      for (engine::MeshRenderer* renderer : engine::RenderLists::Current().renderers.items())
        for (const auto& material : renderer->sharedMaterials)
          if (material && material->shaderName.rfind("Velnari/", 0) == 0 && material->shaderName != "Velnari/Lens" &&
              material->shaderName != "Velnari/Eyelash3D")
            saved_.push_back({material, material->shaderName, material->GetFloat("_Outline", 0)});
    const bool flat = look == Look::kFlat || look == Look::kFlatNoOutline;
    const bool outline = look == Look::kAsIs || look == Look::kFlat;
    for (const Saved& s : saved_) {
      s.material->shaderName = flat ? "Bench/Flat" : s.shader;
      s.material->SetFloat("_Outline", outline ? s.outline : 0);
    }
  }

  /// The background colour as the screen stores it.
  std::array<std::uint8_t, 3> Background() const {
    const glm::vec4 c = camera_->backgroundColor;
    auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
  }

 private:
  AvatarStage(std::string sex, int width, int height) : sex_(std::move(sex)), width_(width), height_(height) {
    engine::EngineSettings settings;
    settings.packaged_data = kPackaged;
    settings.persistent_data = dir_ / "persistent";
    settings.screen_width = width;
    settings.screen_height = height;
    fs::create_directories(settings.persistent_data);
    engine_ = std::make_unique<engine::Engine>(settings);
    engine::RendererSettings render;
    fs::copy(kPackaged / "shaders", dir_ / "shaders", fs::copy_options::recursive);
    dir_.Write("shaders/Bench/Flat.glsl", kFlatShader);
    render.shaderFolder = dir_ / "shaders";
    render.screenWidth = width;
    render.screenHeight = height;
    engine_->SetRenderSystem(engine::Renderer::Create(render));
    Velnari::RegisterComponents(engine_->registry());
    Velnari::ConnectLayers();

    const std::string store = (kContent / "store").string();
    const std::string description = (kContent / "store" / "avatars" / (sex_ + ".json")).string();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, store.c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir_ / "user").c_str());
    vhp_set_answer("_unityGetCharacterJson", "0", description.c_str());
    Velnari::HostLibrary::Install(VELNARI_BENCH_PLUGIN_PATH);
    Velnari::AssetUtils::AddSearchPath((kContent / "store" / "?").string());  // as the shell does

    engine_->scenes().SetSceneFolder(kPackaged / "scenes");
    engine_->scenes().LoadScene(Velnari::Characters::CharacterPreview::kSceneName);
    auto* preview = engine_->FindObjectOfType<Velnari::Characters::CharacterPreview>();
    for (int frame = 0; frame < kMostArrivalFrames && !(preview && preview->avatar()); ++frame) {
      engine_->Frame(kFrame);
      preview = engine_->FindObjectOfType<Velnari::Characters::CharacterPreview>();
    }
    if (!preview || !preview->avatar()) throw std::runtime_error("the " + sex_ + " avatar did not arrive");
    camera_ = engine_->FindObjectOfType<engine::Camera>();
    if (!camera_) throw std::runtime_error("the preview scene has no camera");
    Frame();  // uploads, compiles and the first draws
    Frame();
    for (engine::MeshRenderer* renderer : engine::RenderLists::Current().renderers.items()) {
      if (!(camera_->cullingMask & (1 << renderer->object().layer())) || !renderer->mesh) continue;
      const std::size_t count = std::min(renderer->sharedMaterials.size(), renderer->mesh->subMeshes.size());
      for (std::size_t sub = 0; sub < count; ++sub)
        if (renderer->sharedMaterials[sub]) triangles_ += renderer->mesh->subMeshes[sub].indices.size() / 3;
    }
  }

  std::string sex_;
  int width_, height_;
  velnari_test::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Camera* camera_ = nullptr;
  std::size_t triangles_ = 0;
  struct Saved {
    std::shared_ptr<engine::Material> material;
    std::string shader;
    float outline;
  };
  std::vector<Saved> saved_;
};

void AvatarFrame(benchmark::State& state, const char* sex, int width, int height, Look look = Look::kAsIs) {
  AvatarStage& stage = AvatarStage::For(sex, width, height);
  stage.SetLook(look);
  stage.Frame();  // the driver compiles for the state it meets first
  const auto draws_before = engine::Renderer::Current().stats().drawCalls;
  std::vector<std::uint8_t> rgba;
  double png_ms = 0, cpu_ms = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const double cpu = ProcessCpuMs();
    rgba = stage.Frame();
    cpu_ms += ProcessCpuMs() - cpu;
    state.SetIterationTime(MsSince(start) / 1e3);
    const Clock::time_point encode = Clock::now();
    benchmark::DoNotOptimize(engine::EncodePNG(stage.width(), stage.height(), rgba.data(), engine::PngSpeed::kFast));
    png_ms += MsSince(encode);
  }
  const auto background = stage.Background();
  state.counters["triangles"] = double(stage.triangles());
  state.counters["draws"] = double(engine::Renderer::Current().stats().drawCalls - draws_before) / double(state.iterations());
  state.counters["covered"] = Covered(rgba, background.data());
  state.counters["png_ms"] = png_ms / double(state.iterations());
  state.counters["cpu_ms"] = cpu_ms / double(state.iterations());
  stage.SetLook(Look::kAsIs);
}

/// The avatar frame in a scene that also holds `count` objects that draw
/// nothing (as bones and empty nodes do): what finding the cameras,
/// renderers and lights costs as a scene grows.
void AvatarFrameAmongObjects(benchmark::State& state) {
  AvatarStage& stage = AvatarStage::For("female", 512, 512);
  engine::Object& crowd = engine::Object::Create("Crowd");
  for (std::int64_t i = 0; i < state.range(0); ++i) engine::Object::Create("Node").SetParent(&crowd);
  for (auto _ : state) benchmark::DoNotOptimize(stage.Frame().data());
  engine::DestroyImmediate(crowd);
  stage.engine().Frame(kFrame);
  state.counters["objects"] = double(state.range(0));
}

// Bare GL ----------------------------------------------------------------------

/// A 4x multisampled colour and depth framebuffer with a one-sample texture
/// to resolve into, as the engine's screen and as the floor program have.
struct BareTarget {
  GLuint framebuffers[2] = {};
  GLuint renderbuffers[2] = {};
  GLuint texture = 0;
  int width, height;

  BareTarget(int w, int h) : width(w), height(h) {
    glGenFramebuffers(2, framebuffers);
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[1]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  }
  ~BareTarget() {
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteTextures(1, &texture);
  }
  void Begin(const glm::vec4& background) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[0]);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  /// Resolves and reads back, bottom row first.
  std::vector<std::uint8_t> Finish() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[1]);
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
};

/// Times `draw` (which returns the read-back) a frame an iteration, the PNG
/// encode of each frame as a counter.
template <class Draw>
void TimeFrames(benchmark::State& state, int width, int height, Draw&& draw, const std::uint8_t* background) {
  std::vector<std::uint8_t> rgba = draw();  // the driver compiles for the state it meets first
  double png_ms = 0, cpu_ms = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const double cpu = ProcessCpuMs();
    rgba = draw();
    cpu_ms += ProcessCpuMs() - cpu;
    state.SetIterationTime(MsSince(start) / 1e3);
    const Clock::time_point encode = Clock::now();
    benchmark::DoNotOptimize(engine::EncodePNG(width, height, rgba.data(), engine::PngSpeed::kFast));
    png_ms += MsSince(encode);
  }
  state.counters["covered"] = Covered(rgba, background);
  state.counters["png_ms"] = png_ms / double(state.iterations());
  state.counters["cpu_ms"] = cpu_ms / double(state.iterations());
}

/// One draw of the avatar as the engine issues it, with every value it
/// sets worked out beforehand.
struct BareDrawCall {
  const engine::ShaderProgram* program;
  engine::ShaderState state;
  bool outline;
  GLuint vertexArray;
  GLuint bones;  // 0 for an unskinned mesh
  engine::GpuMesh::Range range;
  glm::mat4 model;
  glm::mat3 normalMatrix;
  glm::vec2 meshHeight;
  struct Value {
    GLint location;
    GLenum type;
    glm::vec4 value;
  };
  std::vector<Value> values;
  std::vector<std::pair<int, GLuint>> textures;  // unit, texture
};

/// The avatar's draws, gathered from the engine's own GPU copies once it has
/// drawn the avatar, with programs compiled from the same shader files.
class BareAvatar {
 public:
  explicit BareAvatar(AvatarStage& stage) {
    for (engine::ShaderSource& source : engine::LoadShaderFolder(kPackaged / "shaders")) {
      std::string name = source.name;
      shaders_[name] = std::make_unique<engine::Shader>(std::move(source));
    }
    for (const auto& [name, rgba] : {std::pair{"white", 0xffffffffu}, {"black", 0xff000000u}, {"clear", 0u}}) {
      GLuint texture = 0;
      glGenTextures(1, &texture);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      defaults_[name] = texture;
    }
    const engine::Camera& camera = stage.camera();
    const engine::CameraView view = camera.view();
    view_ = glm::mat4(engine::RotationOnlyViewMatrix(view));
    projection_ = glm::mat4(engine::ProjectionMatrix(view));
    background_ = camera.backgroundColor;
    for (engine::Light* light : engine::RenderLists::Current().lights.items()) {
      if (light_count_ == 4) break;
      light_direction_[light_count_] = glm::vec4(glm::normalize(glm::vec3(-light->transform().forward())), 0);
      light_color_[light_count_] = glm::vec4(light->color * light->intensity, 1);
      ++light_count_;
    }
    struct Sorted {
      int queue;
      double distance;
      std::vector<BareDrawCall> calls;
    };
    std::vector<Sorted> sorted;
    for (engine::MeshRenderer* renderer : engine::RenderLists::Current().renderers.items()) {
      if (!(camera.cullingMask & (1 << renderer->object().layer())) || !renderer->mesh) continue;
      auto* mesh = dynamic_cast<engine::GpuMesh*>(renderer->mesh->gpu.get());
      auto* gpu = dynamic_cast<engine::GpuRendererState*>(renderer->gpu.get());
      if (!mesh || !gpu) continue;
      const bool skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer) && mesh->boneCount > 0 &&
                           renderer->mesh->skinned();
      glm::dmat4 world = renderer->object().transform().LocalToWorld();
      world[3] -= glm::dvec4(view.position, 0);
      const glm::mat4 model = skinned ? glm::mat4(1) : glm::mat4(world);
      const glm::mat3 normal = skinned ? glm::mat3(1) : glm::transpose(glm::inverse(glm::mat3(model)));
      const engine::WorldBounds bounds = renderer->worldBounds();
      const std::size_t count = std::min(renderer->sharedMaterials.size(), mesh->subMeshes.size());
      for (std::size_t sub = 0; sub < count; ++sub) {
        const engine::Material* material = renderer->sharedMaterials[sub].get();
        if (!material || !shaders_.count(material->shaderName)) continue;
        engine::Shader& shader = *shaders_.at(material->shaderName);
        if (engine::DrawsNothing(*material, shader.source())) continue;
        const int queue = material->renderQueue >= 0 ? material->renderQueue : shader.state().queue;
        Sorted item{queue, engine::SortDistance(bounds, queue, view.position), {}};
        const bool outlined = shader.state().outline && material->GetFloat("_Outline", 0) > 0;
        for (bool outline : {false, true}) {
          if (outline && !outlined) continue;
          const unsigned variant = (skinned ? engine::kVariantSkinned : 0u) |
                                   (outline ? engine::kVariantOutline : engine::LayersShown(*material, shader.source()));
          BareDrawCall call{&shader.Program(variant), shader.state(), outline, gpu->vertexArray,
                            skinned ? gpu->boneTexture : 0u, (outline ? mesh->outlines : mesh->subMeshes)[sub],
                            model, normal,
                            mesh->heightRange, {}, {}};
          Bind(call, shader, *material);
          if (outline) outline_triangles_ += std::size_t(call.range.count) / 3;
          item.calls.push_back(std::move(call));
        }
        sorted.push_back(std::move(item));
      }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
      return engine::DrawsBefore(a.queue, a.distance, b.queue, b.distance);
    });
    for (Sorted& item : sorted)
      for (BareDrawCall& call : item.calls) calls_.push_back(std::move(call));
  }

  ~BareAvatar() {
    for (const auto& [name, texture] : defaults_) glDeleteTextures(1, &texture);
  }

  std::size_t draws() const { return calls_.size(); }
  std::size_t outlineTriangles() const { return outline_triangles_; }
  const glm::vec4& background() const { return background_; }

  void Draw() const {
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const BareDrawCall& call : calls_) {
      const engine::ShaderProgram& p = *call.program;
      glUseProgram(p.program);
      call.state.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      call.state.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      glDepthMask(call.state.depthWrite ? GL_TRUE : GL_FALSE);
      const engine::CullMode cull = call.outline ? engine::CullMode::kFront : call.state.cull;
      cull == engine::CullMode::kOff ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
      glCullFace(cull == engine::CullMode::kFront ? GL_FRONT : GL_BACK);
      glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(call.model));
      glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view_));
      glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection_));
      glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(call.normalMatrix));
      glUniform2f(p.meshHeight, call.meshHeight.x, call.meshHeight.y);
      glUniform1i(p.lightCount, light_count_);
      glUniform4fv(p.lightDirection, 4, glm::value_ptr(light_direction_[0]));
      glUniform4fv(p.lightColor, 4, glm::value_ptr(light_color_[0]));
      if (call.bones) {
        glActiveTexture(GL_TEXTURE0 + engine::kBoneTextureUnit);
        glBindTexture(GL_TEXTURE_2D, call.bones);
      }
      for (const auto& [unit, texture] : call.textures) {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glBindTexture(GL_TEXTURE_2D, texture);
      }
      for (const BareDrawCall::Value& v : call.values)
        v.type == GL_FLOAT ? glUniform1f(v.location, v.value.x) : glUniform4fv(v.location, 1, glm::value_ptr(v.value));
      glBindVertexArray(call.vertexArray);
      glDrawElements(GL_TRIANGLES, call.range.count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.range.offset)));
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
  }

 private:
  /// The material's values and textures as the engine binds them.
  void Bind(BareDrawCall& call, const engine::Shader& shader, const engine::Material& material) {
    const auto& defaults = shader.source().defaults;
    for (const engine::ShaderProgram::Property& property : call.program->properties) {
      auto fallback = defaults.find(property.name);
      const bool has_default = fallback != defaults.end();
      if (property.type == GL_SAMPLER_2D) {
        std::shared_ptr<engine::Texture> texture = material.GetTexture(property.name);
        auto* gpu = texture ? dynamic_cast<engine::GpuTexture*>(texture->gpu.get()) : nullptr;
        call.textures.emplace_back(property.unit, gpu ? gpu->texture
                                                      : defaults_.at(has_default ? fallback->second.texture : "white"));
      } else {
        const glm::vec4 value = has_default && fallback->second.value ? *fallback->second.value : glm::vec4(1);
        call.values.push_back({property.location, property.type,
                               property.type == GL_FLOAT
                                   ? glm::vec4(material.GetFloat(property.name, has_default ? value.x : 0.0f))
                                   : material.GetColor(property.name, value)});
      }
    }
  }

  std::map<std::string, std::unique_ptr<engine::Shader>> shaders_;
  std::map<std::string, GLuint> defaults_;
  std::vector<BareDrawCall> calls_;
  glm::mat4 view_{1}, projection_{1};
  glm::vec4 background_{0};
  std::size_t outline_triangles_ = 0;
  int light_count_ = 0;
  glm::vec4 light_direction_[4] = {};
  glm::vec4 light_color_[4] = {};
};

void AvatarBareDraw(benchmark::State& state, const char* sex, int width, int height) {
  AvatarStage& stage = AvatarStage::For(sex, width, height);
  const BareAvatar avatar(stage);
  const BareTarget target(stage.width(), stage.height());
  const auto background = stage.Background();
  TimeFrames(
      state, stage.width(), stage.height(),
      [&] {
        target.Begin(avatar.background());
        avatar.Draw();
        return target.Finish();
      },
      background.data());
  state.counters["triangles"] = double(stage.triangles());
  state.counters["draws"] = double(avatar.draws());
  state.counters["outline_triangles"] = double(avatar.outlineTriangles());
}

// The plain sphere -----------------------------------------------------------------

const char* kSphereVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
uniform vec2 scale;
out vec3 v_normal;
void main() {
  v_normal = position;
  gl_Position = vec4(position * vec3(scale, 0.4), 1.0);
}
)";
const char* kSphereFragment = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
out vec4 colour;
void main() {
  float lit = dot(normalize(v_normal), vec3(0.5, 0.6, -0.6));
  colour = vec4(vec3(0.9, 0.6, 0.5) * (0.6 + 0.3 * smoothstep(0.0, 0.3, lit) + 0.1 * lit), 1.0);
}
)";

/// A lit sphere of about `triangles` triangles drawn with one plain program,
/// 0.4 and 0.9 of the half screen wide and high, whatever the screen's shape.
class PlainSphere {
 public:
  explicit PlainSphere(std::size_t triangles) {
    const int side = int(std::lround(std::sqrt(double(triangles) / 2)));
    std::vector<glm::vec3> points;
    std::vector<GLuint> indices;
    for (int row = 0; row <= side; ++row)
      for (int column = 0; column <= side; ++column) {
        const double down = std::numbers::pi * row / side, around = 2 * std::numbers::pi * column / side;
        points.emplace_back(std::sin(down) * std::cos(around), std::cos(down), std::sin(down) * std::sin(around));
        const GLuint a = GLuint(row * (side + 1) + column), b = a + GLuint(side) + 1;
        if (row < side && column < side) indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
    count_ = GLsizei(indices.size());
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    glShaderSource(shaders[0], 1, &kSphereVertex, nullptr);
    glShaderSource(shaders[1], 1, &kSphereFragment, nullptr);
    program_ = glCreateProgram();
    for (GLuint shader : shaders) {
      glCompileShader(shader);
      glAttachShader(program_, shader);
    }
    glLinkProgram(program_);
    for (GLuint shader : shaders) glDeleteShader(shader);
    glGenVertexArrays(1, &vertex_array_);
    glBindVertexArray(vertex_array_);
    glGenBuffers(2, buffers_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(glm::vec3)), points.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindVertexArray(0);
  }
  ~PlainSphere() {
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteBuffers(2, buffers_);
    glDeleteProgram(program_);
  }
  std::size_t triangles() const { return std::size_t(count_) / 3; }

  void Draw() const {
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "scale"), kScale.x, kScale.y);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glBindVertexArray(vertex_array_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glFrontFace(GL_CW);
  }

 private:
  GLuint program_ = 0, vertex_array_ = 0, buffers_[2] = {};
  GLsizei count_ = 0;
  static constexpr glm::vec2 kScale{0.4f, 0.9f};
};

void PlainSphereDraw(benchmark::State& state, const char* sex, int width, int height) {
  AvatarStage& stage = AvatarStage::For(sex, width, height);  // the context, the triangle count
  const PlainSphere sphere(stage.triangles());
  const BareTarget target(stage.width(), stage.height());
  const glm::vec4 background = stage.camera().backgroundColor;
  const auto background_bytes = stage.Background();
  TimeFrames(
      state, stage.width(), stage.height(),
      [&] {
        target.Begin(background);
        sphere.Draw();
        return target.Finish();
      },
      background_bytes.data());
  state.counters["triangles"] = double(sphere.triangles());
  state.counters["draws"] = 1;
}

/// For each avatar and size, in turn: the engine's frame, the bare draw and
/// the sphere, so that one stage serves the three.
void RegisterAll() {
  for (const char* sex : {"female", "male"})
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{512, 512}}) {
      const std::string size = fmt::format("{}/{}x{}", sex, width, height);
      for (auto* b : {benchmark::RegisterBenchmark(("AvatarFrame/" + size).c_str(), AvatarFrame, sex, width, height,
                                                   Look::kAsIs),
                      benchmark::RegisterBenchmark(("AvatarBareDraw/" + size).c_str(), AvatarBareDraw, sex, width, height),
                      benchmark::RegisterBenchmark(("PlainSphere/" + size).c_str(), PlainSphereDraw, sex, width, height),
                      // Where the time goes: without the outline pass, with flat shading, without both.
                      benchmark::RegisterBenchmark(("AvatarFrameNoOutline/" + size).c_str(), AvatarFrame, sex, width,
                                                   height, Look::kNoOutline),
                      benchmark::RegisterBenchmark(("AvatarFrameFlat/" + size).c_str(), AvatarFrame, sex, width, height,
                                                   Look::kFlat),
                      benchmark::RegisterBenchmark(("AvatarFrameFlatNoOutline/" + size).c_str(), AvatarFrame, sex,
                                                   width, height, Look::kFlatNoOutline)})
        b->Unit(benchmark::kMillisecond)->UseManualTime();
    }
  benchmark::RegisterBenchmark("AvatarFrameAmongObjects", AvatarFrameAmongObjects)
      ->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", kDefaultThreads, /*overwrite=*/0);  // before the first context
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
