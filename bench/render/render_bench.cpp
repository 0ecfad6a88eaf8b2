// One frame of a skinned scene of about 30,000 triangles, drawn 4x
// multisampled into a target, through the engine (draw, read-back, PNG
// encode) and as a bare GL draw of the same triangles with no engine around
// it. LP_NUM_THREADS is fixed so that the figures repeat.
//
//   velnari_bench_render [--benchmark_filter=...]

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <memory>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/render/deform.h"
#include "engine/render/image_encoder.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "support/meshes.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kThreads = "4";
/// The bare draw's shading as an engine shader, to tell the engine's own
/// cost from the cartoon shader's.
constexpr const char* kPlainShader = R"(#include "velnari.glsl"
#ifdef VERTEX
out vec3 v_normal;
void main() {
  vec3 position, normal;
  vl_Deform(0.0, position, normal);
  v_normal = normal;
  gl_Position = vl_ClipPosition(position);
}
#endif
#ifdef FRAGMENT
in vec3 v_normal;
void main() {
  float lit = smoothstep(-0.06, 0.06, dot(normalize(v_normal), vl_LightDirection[0].xyz));
  vl_FragColor = vec4(vec3(1.0, 0.8, 0.7) * mix(0.62, 1.0, lit), 1.0);
}
#endif
)";
constexpr double kDetail = 3.65;  // the figure's detail for about 30,000 triangles

/// The engine with a figure and a camera drawing into a target of one size.
struct Stage {
  velnari_test::TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<engine::RenderTexture> target;
  velnari_test::Figure figure;
  std::size_t triangles = 0;

  Stage(int width, int height, float outline, const char* shader) {
    engine::EngineSettings settings;
    settings.packaged_data = dir / "packaged";
    settings.persistent_data = dir / "persistent";
    settings.screen_width = width;
    settings.screen_height = height;
    dir.Write("packaged/scenes/Bench.json", R"({"objects": []})");
    std::filesystem::create_directories(settings.persistent_data);
    engine = std::make_unique<engine::Engine>(settings);
    engine::RendererSettings render;
    std::filesystem::copy(VELNARI_BENCH_SHADER_DIR, dir / "shaders", std::filesystem::copy_options::recursive);
    dir.Write("shaders/Bench/Plain.glsl", kPlainShader);
    render.shaderFolder = dir / "shaders";
    render.screenWidth = width;
    render.screenHeight = height;
    engine->SetRenderSystem(engine::Renderer::Create(render));
    engine->scenes().SetSceneFolder(settings.packaged_data / "scenes");
    engine->scenes().LoadScene("Bench");
    engine->Frame(0);
    auto material = std::make_shared<engine::Material>("body", shader);
    material->SetColor("_Color", {1, 0.8f, 0.7f, 1});
    material->SetFloat("_Outline", outline);
    figure = velnari_test::MakeFigure({0, 0, 0}, material, kDetail);
    figure.root->transform().SetLocalEulerAngles({0, 180, 0});  // faces +z; turned to face the camera
    figure.head->transform().SetLocalEulerAngles({0, 0, 15});
    for (const auto& sub : figure.mesh->subMeshes) triangles += sub.indices.size() / 3;
    target = std::make_shared<engine::RenderTexture>("bench", width, height);
    engine::Object& eye = engine::Object::Create("Camera");
    eye.transform().SetPosition({0, 0.75, -2.3});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.targetTexture = target;
    camera.fieldOfView = 50;
    engine->Frame(1.0 / 60);  // uploads and compiles
    glFinish();
  }
};

Stage& StageFor(int width, int height, float outline, const char* shader = "Velnari/Body") {
  static std::tuple<int, int, float, std::string> key;
  static std::unique_ptr<Stage> stage;
  if (!stage || key != std::tuple(width, height, outline, std::string(shader))) {
    stage.reset();  // one engine at a time
    stage = std::make_unique<Stage>(width, height, outline, shader);
    key = {width, height, outline, shader};
  }
  return *stage;
}

void EngineDraw(benchmark::State& state) {
  Stage& stage = StageFor(int(state.range(0)), int(state.range(1)), float(state.range(2)) / 1000);
  for (auto _ : state) {
    stage.engine->Frame(1.0 / 60);  // the camera draws its target at step 8
    glFinish();
  }
  state.counters["triangles"] = double(stage.triangles);
}

/// The same frame with the bare draw's shading: what the engine itself adds.
void EnginePlainDraw(benchmark::State& state) {
  Stage& stage = StageFor(int(state.range(0)), int(state.range(1)), 0, "Bench/Plain");
  for (auto _ : state) {
    stage.engine->Frame(1.0 / 60);
    glFinish();
  }
  state.counters["triangles"] = double(stage.triangles);
}

/// The frame of EngineDraw at 512 x 512 in a scene that also holds `count`
/// objects that draw nothing (as bones and empty nodes do): what finding the
/// cameras, renderers and lights costs as a scene grows.
void EngineDrawAmongObjects(benchmark::State& state) {
  Stage& stage = StageFor(512, 512, 0);
  engine::Object& crowd = engine::Object::Create("Crowd");
  for (std::int64_t i = 0; i < state.range(0); ++i) engine::Object::Create("Node").SetParent(&crowd);
  for (auto _ : state) {
    stage.engine->Frame(1.0 / 60);
    glFinish();
  }
  engine::DestroyImmediate(crowd);
  stage.engine->Frame(1.0 / 60);
  state.counters["objects"] = double(state.range(0));
}

void EngineReadBack(benchmark::State& state) {
  Stage& stage = StageFor(int(state.range(0)), int(state.range(1)), 0);
  for (auto _ : state) {
    auto pixels = engine::Renderer::Current().ReadPixels(stage.target.get(), {0, 0, stage.target->width(), stage.target->height()});
    benchmark::DoNotOptimize(pixels.data());
  }
}

void EnginePngEncode(benchmark::State& state) {
  Stage& stage = StageFor(int(state.range(0)), int(state.range(1)), 0);
  const auto pixels =
      engine::Renderer::Current().ReadPixels(stage.target.get(), {0, 0, stage.target->width(), stage.target->height()});
  std::size_t bytes = 0;
  for (auto _ : state) bytes = engine::EncodePNG(stage.target->width(), stage.target->height(), pixels.data(), engine::PngSpeed::kFast).size();
  state.counters["png_bytes"] = double(bytes);
}

// The bare draw -----------------------------------------------------------------

const char* kBareVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 view_projection;
out vec3 v_normal;
void main() { v_normal = normal; gl_Position = view_projection * vec4(position, 1.0); }
)";
const char* kBareFragment = R"(#version 300 es
precision highp float;
in vec3 v_normal;
out vec4 colour;
void main() {
  float lit = smoothstep(-0.06, 0.06, dot(normalize(v_normal), normalize(vec3(-0.75, 0.45, -0.5))));
  colour = vec4(vec3(1.0, 0.8, 0.7) * mix(0.62, 1.0, lit), 1.0);
}
)";

GLuint CompileStage(GLenum kind, const char* text) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

/// The figure's triangles posed once on the CPU, drawn with one plain lit
/// program into a 4x multisampled framebuffer and resolved: what the engine
/// does for this scene, without the engine.
void BareDraw(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  Stage& stage = StageFor(width, height, 0);  // for the context and the posed figure
  const engine::Mesh& mesh = *stage.figure.mesh;
  const auto bones = stage.figure.renderer->BoneMatrices();
  std::vector<glm::vec3> posed(mesh.positions.size()), normals(mesh.positions.size());
  const glm::dvec3 eye(0, 0.75, -2.3);
  for (std::size_t v = 0; v < posed.size(); ++v) {
    const int b = mesh.boneIndices[v].x;
    const glm::dmat4 skin = bones[b] * glm::dmat4(mesh.bindPoses[b]);
    posed[v] = glm::vec3(glm::dvec3(skin * glm::dvec4(mesh.positions[v], 1)) - eye);
    normals[v] = glm::vec3(glm::dmat3(skin) * glm::dvec3(mesh.normals[v]));
  }
  std::vector<std::uint32_t> indices;
  for (const auto& sub : mesh.subMeshes) indices.insert(indices.end(), sub.indices.begin(), sub.indices.end());

  GLuint program = glCreateProgram();
  glAttachShader(program, CompileStage(GL_VERTEX_SHADER, kBareVertex));
  glAttachShader(program, CompileStage(GL_FRAGMENT_SHADER, kBareFragment));
  glLinkProgram(program);
  GLuint vao, buffers[3], fbo[2], rb[2], texture;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(3, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(posed.size() * 12), posed.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(normals.size() * 12), normals.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  glGenFramebuffers(2, fbo);
  glGenRenderbuffers(2, rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo[1]);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);

  engine::CameraView view;
  view.pixelRect = {0, 0, width, height};
  view.fieldOfView = 50;
  const glm::mat4 view_projection(engine::ProjectionMatrix(view) * engine::RotationOnlyViewMatrix(view));
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "view_projection"), 1, GL_FALSE, &view_projection[0][0]);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo[0]);
    glViewport(0, 0, width, height);
    glClearColor(0.19f, 0.3f, 0.47f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo[1]);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFinish();
  }
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(3, buffers);
  glDeleteFramebuffers(2, fbo);
  glDeleteRenderbuffers(2, rb);
  glDeleteTextures(1, &texture);
  glDeleteProgram(program);
  state.counters["triangles"] = double(indices.size() / 3);
}

// Sizes: portrait 720 x 1280 and square 512 x 512; the third number is the
// outline width in thousandths (0: none).
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({720, 1280, 0})->Args({512, 512, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
}
void SizesWithOutline(benchmark::internal::Benchmark* b) {
  b->Args({720, 1280, 4})->Args({512, 512, 4})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BareDraw)->Apply(Sizes);
BENCHMARK(EngineDraw)->Apply(Sizes);
BENCHMARK(EnginePlainDraw)->Apply(Sizes);
BENCHMARK(EngineDraw)->Name("EngineDrawWithOutline")->Apply(SizesWithOutline);
BENCHMARK(EngineDrawAmongObjects)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineReadBack)->Apply(Sizes);
BENCHMARK(EnginePngEncode)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", kThreads, 1);  // before the first context
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
