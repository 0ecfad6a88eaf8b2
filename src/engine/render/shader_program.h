#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/shader_source.h"

namespace engine {

/// One compiled variant of a shader: its program, the locations of the
/// uniforms the renderer sets ("vl_" names) and the material properties it
/// reads (every other uniform: numbers, colours and 2D textures).
struct ShaderProgram {
  struct Property {
    std::string name;
    GLenum type = GL_FLOAT;
    GLint location = -1;
    int unit = 0;  // for textures
  };

  ~ShaderProgram();

  GLuint program = 0;
  GLint model = -1, view = -1, projection = -1, normalMatrix = -1, meshHeight = -1;
  GLint lightDirection = -1, lightColor = -1, lightCount = -1, bones = -1;
  std::vector<Property> properties;
};

/// A registered shader and its variants, compiled on first use.
class Shader {
 public:
  explicit Shader(ShaderSource source) : source_(std::move(source)) {}

  const ShaderSource& source() const { return source_; }
  const ShaderState& state() const { return source_.state; }
  /// The variant's program; throws ShaderError with the compiler's words.
  /// A variant that failed once is not tried again.
  const ShaderProgram& Program(unsigned variant);

 private:
  ShaderSource source_;
  std::map<unsigned, std::unique_ptr<ShaderProgram>> programs_;
  std::map<unsigned, std::string> failures_;
};

/// Texture units: the bone matrices use unit 0, material textures the rest.
constexpr int kBoneTextureUnit = 0;
constexpr int kFirstMaterialUnit = 1;

}  // namespace engine
