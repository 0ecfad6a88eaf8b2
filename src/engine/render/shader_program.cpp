/*
 * Builds shader programs one variant at a time, on first request, and records where their uniforms
 * are. Shader::Program looks among the finished programs, then among the remembered failures, and
 * only then compiles both stages, links them and lets FindUniforms fill in the locations. Either
 * outcome is kept by variant, so it isn't worked out twice. The GL calls need the context to be
 * current on the calling thread.
 */
#include "engine/render/shader_program.h"

#include <fmt/format.h>

#include "engine/render/gpu_objects.h"

namespace engine {
namespace {

// GL's length counts the closing zero and is 0 when there is no log. The buffer therefore holds at
// least one character, and the loop strips trailing zeros and newlines, so no log gives an empty
// string.
std::string Log(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

// The caller owns the returned shader and must delete it.
GLuint Compile(const std::string& name, GLenum stage, const std::string& text) {
  GLuint shader = glCreateShader(stage);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log has to be read before the shader is deleted.
    const std::string log = Log(shader, false);
    glDeleteShader(shader);
    throw ShaderError(fmt::format("shader \"{}\" ({} stage): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
  }
  return shader;
}

void FindUniforms(ShaderProgram& p) {
  GLint count = 0;
  glGetProgramiv(p.program, GL_ACTIVE_UNIFORMS, &count);
  int unit = kFirstMaterialUnit;
  // glUniform1i writes to the program in use, so this must come before the sampler units are set.
  // The program stays in use afterwards.
  glUseProgram(p.program);
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    const std::string n = name;
    // Names starting with "vl_" aren't listed as properties; the ones used here are looked up by
    // name below.
    if (n.rfind("vl_", 0) == 0) continue;
    if (type != GL_FLOAT && type != GL_FLOAT_VEC4 && type != GL_SAMPLER_2D) continue;
    ShaderProgram::Property property{n, type, glGetUniformLocation(p.program, name), 0};
    if (type == GL_SAMPLER_2D) {
      // Samplers take consecutive units in the order GL lists them. The unit is stored in the
      // program, so setting it once here is enough.
      property.unit = unit++;
      glUniform1i(property.location, property.unit);
    }
    p.properties.push_back(property);
  }
  // A uniform that the program lacks, or that the linker dropped, gets location -1.
  auto at = [&](const char* uniform) { return glGetUniformLocation(p.program, uniform); };
  p.model = at("vl_Model");
  p.view = at("vl_View");
  p.projection = at("vl_Projection");
  p.normalMatrix = at("vl_NormalMatrix");
  p.meshHeight = at("vl_MeshHeight");
  p.lightDirection = at("vl_LightDirection");
  p.lightColor = at("vl_LightColor");
  p.lightCount = at("vl_LightCount");
  p.bones = at("vl_Bones");
  if (p.bones >= 0) glUniform1i(p.bones, kBoneTextureUnit);
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program) glDeleteProgram(program);
}

const ShaderProgram& Shader::Program(unsigned variant) {
  if (auto it = programs_.find(variant); it != programs_.end()) return *it->second;
  // A variant that failed throws the same message again without another compile.
  if (auto it = failures_.find(variant); it != failures_.end()) throw ShaderError(it->second);
  try {
    const GLuint vertex = Compile(source_.name, GL_VERTEX_SHADER, StageText(source_, "VERTEX", variant));
    GLuint fragment = 0;
    try {
      fragment = Compile(source_.name, GL_FRAGMENT_SHADER, StageText(source_, "FRAGMENT", variant));
    } catch (...) {
      // Nothing else owns the vertex shader yet, so it is deleted here whatever was thrown,
      // StageText's errors included.
      glDeleteShader(vertex);
      throw;
    }
    // From here the program has an owner, so a throw on a failed link also deletes it.
    auto made = std::make_unique<ShaderProgram>();
    made->program = glCreateProgram();
    glAttachShader(made->program, vertex);
    glAttachShader(made->program, fragment);
    // Attribute bindings take effect only at linking, so they must all precede glLinkProgram.
    // Fixed locations let one vertex layout serve every program.
    glBindAttribLocation(made->program, kAttrPosition, "vl_Position");
    glBindAttribLocation(made->program, kAttrNormal, "vl_Normal");
    glBindAttribLocation(made->program, kAttrUv0, "vl_Uv0");
    glBindAttribLocation(made->program, kAttrColor, "vl_Color");
    glBindAttribLocation(made->program, kAttrBoneIndex, "vl_BoneIndex");
    glBindAttribLocation(made->program, kAttrBoneWeight, "vl_BoneWeight");
    glBindAttribLocation(made->program, kAttrUv1, "vl_Uv1");
    glBindAttribLocation(made->program, kAttrTangent, "vl_Tangent");
    glLinkProgram(made->program);
    // While attached, the shaders are only marked for deletion; GL frees them along with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(made->program, GL_LINK_STATUS, &ok);
    if (!ok) throw ShaderError(fmt::format("shader \"{}\" does not link: {}", source_.name, Log(made->program, true)));
    FindUniforms(*made);
    CheckGl("preparing a shader");
    return *programs_.emplace(variant, std::move(made)).first->second;
  } catch (const ShaderError& e) {
    // Only a ShaderError is remembered; after any other exception the next call tries again.
    failures_[variant] = e.what();
    throw;
  }
}

}  // namespace engine
