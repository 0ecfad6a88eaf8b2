// Reading shader files: pragmas, defaults, includes and names, and the
// sparse blend shapes the renderer deforms with.

#include <gmock/gmock.h>

#include "engine/render/deform.h"
#include "engine/render/shader_source.h"
#include "support/temp_dir.h"

namespace velnari_test {
namespace {

using ::testing::HasSubstr;

// Resolver for sources that should need no include: it throws with the requested name, so a parse
// that asks for a file fails instead of passing unnoticed.
std::string NoInclude(const std::string& file) { throw engine::ShaderError(file); }

TEST(ShaderSource, PragmasSetTheStateAndAreRemoved) {
  const engine::ShaderSource s = engine::ParseShader("Test/Glass",
                                                     "#pragma queue 3000\n"
                                                     "  #pragma blend\n"
                                                     "#pragma zwrite off\n"
                                                     "#pragma cull off\n"
                                                     "#pragma outline\n"
                                                     "#pragma default _Color 1 0.5 0.25 1\n"
                                                     "#pragma default _Outline 0.004\n"
                                                     "#pragma default _MainTex clear\n"
                                                     "void main() {}\n",
                                                     NoInclude);
  EXPECT_EQ(s.state.queue, 3000);
  EXPECT_TRUE(s.state.blend);
  EXPECT_FALSE(s.state.depthWrite);
  EXPECT_TRUE(s.state.depthTest);
  EXPECT_EQ(s.state.cull, engine::CullMode::kOff);
  EXPECT_TRUE(s.state.outline);
  // 0.5 and 0.25 are exact in binary, so the vectors can be compared with ==. The outline width
  // 0.004 is not, hence the tolerant comparison below.
  EXPECT_EQ(*s.defaults.at("_Color").value, glm::vec4(1, 0.5f, 0.25f, 1));
  EXPECT_FLOAT_EQ(s.defaults.at("_Outline").value->x, 0.004f);
  EXPECT_EQ(s.defaults.at("_MainTex").texture, "clear");
  EXPECT_THAT(s.body, ::testing::Not(HasSubstr("#pragma")));
  // GLSL wants the #version line before anything else, so the stage and variant defines must come
  // after it and before the body.
  EXPECT_THAT(engine::StageText(s, "VERTEX", engine::kVariantSkinned),
              ::testing::StartsWith("#version 300 es\n#define VERTEX 1\n#define SKINNED 1\n"));
}

TEST(ShaderSource, BadPragmasNameTheShader) {
  for (const char* line : {"#pragma queue", "#pragma cull sideways", "#pragma glow", "#pragma default _Color a b c d"}) {
    try {
      std::string text = line;
      text += '\n';
      engine::ParseShader("Test/Bad", text, NoInclude);
      // Reached only when the parser accepted the line, as each of these must throw.
      ADD_FAILURE() << line;
    } catch (const engine::ShaderError& e) {
      EXPECT_THAT(e.what(), HasSubstr("\"Test/Bad\"")) << line;
    }
  }
}

TEST(ShaderSource, AFolderRegistersShadersByPathWithIncludes) {
  TempDir dir;
  dir.Write("include/common.glsl", "#include \"deeper.glsl\"\nfloat common_value;\n");
  dir.Write("include/deeper.glsl", "#pragma queue 2600\n");
  // The include is named without its folder, yet the file lies in include/, so names must be
  // looked up there.
  dir.Write("Velnari/Body.glsl", "#include \"common.glsl\"\nvoid main() {}\n");
  dir.Write("Plain.glsl", "void main() {}\n");
  dir.Write("Velnari/notes.txt", "not a shader");
  std::vector<engine::ShaderSource> shaders = engine::LoadShaderFolder(dir.path());
  // The test relies on no load order, so it sorts by name before indexing.
  std::sort(shaders.begin(), shaders.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  // Five files were written but only two become shaders: those under include/ serve other shaders,
  // and the .txt is passed over.
  ASSERT_EQ(shaders.size(), 2u);
  EXPECT_EQ(shaders[0].name, "Plain");
  EXPECT_EQ(shaders[1].name, "Velnari/Body");
  EXPECT_THAT(shaders[1].body, HasSubstr("float common_value;"));
  EXPECT_EQ(shaders[1].state.queue, 2600) << "a pragma in an include counts";

  dir.Write("Loop.glsl", "#include \"loop.glsl\"\n");
  // This file includes itself, so expansion without a cycle check would never end. The load must
  // throw instead.
  dir.Write("include/loop.glsl", "#include \"loop.glsl\"\n");
  EXPECT_THROW(engine::LoadShaderFolder(dir.path()), engine::ShaderError);
}

TEST(BlendShapes, EveryNonZeroWeightIsAppliedWhateverTheCount) {
  constexpr int kShapes = 300;
  engine::Mesh mesh("many");
  mesh.positions.assign(kShapes, glm::vec3(0));
  mesh.normals.assign(kShapes, glm::vec3(0, 0, -1));
  for (int s = 0; s < kShapes; ++s) {
    // The position deltas start at zero, one for each vertex, and the list of normal deltas is
    // left empty, which Apply must accept.
    engine::BlendShape shape{std::to_string(s), std::vector<glm::vec3>(kShapes), {}};
    shape.deltaPositions[s] = {1, 0, 0};  // each shape moves its own vertex
    mesh.blendShapes.push_back(shape);
  }
  const engine::BlendShapeSet set(mesh);
  // Weights are percentages: 100 adds the whole delta of 1, and the 50 given to shape 8 moves its
  // vertex to 0.5.
  std::vector<float> weights(kShapes, 100);
  weights[7] = 0;
  weights[8] = 50;
  std::vector<glm::vec3> positions, normals;
  set.Apply(mesh.positions, mesh.normals, weights, positions, normals);
  EXPECT_EQ(positions[0].x, 1);
  // The last vertex moves only if shape 299 was applied, so a cap on the number of active shapes
  // would show here.
  EXPECT_EQ(positions[kShapes - 1].x, 1);
  EXPECT_EQ(positions[7].x, 0);
  EXPECT_EQ(positions[8].x, 0.5f);
  EXPECT_EQ(normals[8], glm::vec3(0, 0, -1)) << "no normal deltas: normals stay";
}

}  // namespace
}  // namespace velnari_test
