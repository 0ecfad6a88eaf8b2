#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// A shader file could not be read or compiled; the text names the shader.
class ShaderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class CullMode { kBack, kFront, kOff };

/// How the renderer draws with a shader, from the `#pragma` lines of its file.
struct ShaderState {
  int queue = 2000;        // below 2500 opaque, from 2500 up blended and sorted back to front
  bool blend = false;      // "over": colour by source alpha, alpha as a + d * (1 - a)
  bool depthWrite = true;
  bool depthTest = true;
  CullMode cull = CullMode::kBack;
  bool outline = false;    // a second pass draws the hull "_Outline" units out
};

/// A material property's value when the material has none: a number, a
/// colour, or a texture named "white", "black" (opaque) or "clear".
struct ShaderDefault {
  std::optional<glm::vec4> value;
  std::string texture;
};

/// Optional textures a shader may name (`#pragma layer`), at most.
constexpr std::size_t kMaxShaderLayers = 8;

/// One shader file: GLSL ES 3.00 for both stages, the vertex stage inside
/// `#ifdef VERTEX` and the fragment stage inside `#ifdef FRAGMENT`, with
/// `#include "file"` taken from the include folder and these lines, which
/// are removed before compiling:
///   #pragma queue N | blend | zwrite off | ztest off | cull back|front|off | outline
///   #pragma default NAME x [y z w] | #pragma default NAME white|black|clear
///   #pragma layer NAME: the texture NAME is read only inside `#ifdef HAS<NAME>`,
///     which is defined when the material has a texture there that shows
///     (not clear everywhere where the default is clear); else the default shows
///   #pragma alpha_from NAME...: a blended shader's alpha is the product of
///     these textures' and colours' alphas, so a draw where one is zero
///     everywhere changes nothing and is skipped
struct ShaderSource {
  std::string name;
  std::string body;  // with includes expanded and pragmas removed
  ShaderState state;
  std::map<std::string, ShaderDefault> defaults;
  std::vector<std::string> layers;     // in variant bit order
  std::vector<std::string> alphaFrom;  // texture and colour properties
};

/// Reads one shader's text; `include` returns an included file's text or
/// throws. Throws ShaderError for a pragma it does not know.
ShaderSource ParseShader(const std::string& name, const std::string& text,
                         const std::function<std::string(const std::string&)>& include);

/// Variants the renderer compiles a shader in: skinned or not, the outline
/// pass or not, and a bit from kVariantFirstLayer up for each layer shown.
enum ShaderVariant : unsigned { kVariantSkinned = 1, kVariantOutline = 2, kVariantFirstLayer = 4 };

/// The text compiled for one stage ("VERTEX" or "FRAGMENT") of one variant.
std::string StageText(const ShaderSource& shader, const char* stage, unsigned variant);

/// Every `*.glsl` file below `folder`, outside its `include/` folder, named
/// by its path without the extension ("Velnari/Body"). Throws ShaderError.
std::vector<ShaderSource> LoadShaderFolder(const std::filesystem::path& folder);

}  // namespace engine
