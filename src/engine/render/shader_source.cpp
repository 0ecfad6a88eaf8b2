#include "engine/render/shader_source.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr int kMaxIncludeDepth = 8;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

void ReadPragma(ShaderSource& shader, const std::vector<std::string>& w) {
  auto fail = [&] {
    std::string text;
    for (const auto& word : w) text += " " + word;
    throw ShaderError(fmt::format("shader \"{}\": unknown pragma:{}", shader.name, text));
  };
  if (w.size() < 2) fail();
  const std::string& key = w[1];
  if (key == "queue" && w.size() == 3) {
    shader.state.queue = std::stoi(w[2]);
  } else if (key == "blend" && w.size() == 2) {
    shader.state.blend = true;
  } else if (key == "zwrite" && w.size() == 3 && w[2] == "off") {
    shader.state.depthWrite = false;
  } else if (key == "ztest" && w.size() == 3 && w[2] == "off") {
    shader.state.depthTest = false;
  } else if (key == "cull" && w.size() == 3) {
    if (w[2] == "back") shader.state.cull = CullMode::kBack;
    else if (w[2] == "front") shader.state.cull = CullMode::kFront;
    else if (w[2] == "off") shader.state.cull = CullMode::kOff;
    else fail();
  } else if (key == "outline" && w.size() == 2) {
    shader.state.outline = true;
  } else if (key == "default" && (w.size() == 4 || w.size() == 7)) {
    ShaderDefault value;
    // A single value is tried as a texture name first and otherwise read as a number for all four
    // components: "0.5" gives (0.5, 0.5, 0.5, 0.5).
    if (w.size() == 4 && (w[3] == "white" || w[3] == "black" || w[3] == "clear")) {
      value.texture = w[3];
    } else if (w.size() == 4) {
      value.value = glm::vec4(std::stof(w[3]));
    } else {
      value.value = glm::vec4(std::stof(w[3]), std::stof(w[4]), std::stof(w[5]), std::stof(w[6]));
    }
    shader.defaults[w[2]] = value;
  } else if (key == "layer" && w.size() == 3) {
    if (shader.layers.size() == kMaxShaderLayers)
      throw ShaderError(fmt::format("shader \"{}\": more than {} layers", shader.name, kMaxShaderLayers));
    shader.layers.push_back(w[2]);
  } else if (key == "alpha_from" && w.size() >= 3) {
    shader.alphaFrom.insert(shader.alphaFrom.end(), w.begin() + 2, w.end());
  } else {
    fail();
  }
}

std::string Expand(ShaderSource& shader, const std::string& text,
                   const std::function<std::string(const std::string&)>& include, int depth) {
  // The shader's own text is depth 0, so eight nested includes pass and the ninth throws; this is
  // also what ends a file that includes itself.
  if (depth > kMaxIncludeDepth) throw ShaderError(fmt::format("shader \"{}\": includes nest too deep", shader.name));
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(" \t");
    const std::string trimmed = first == std::string::npos ? "" : line.substr(first);
    if (trimmed.rfind("#pragma", 0) == 0) {
      // std::stoi and std::stof report unreadable or out-of-range numbers as logic errors.
      // ShaderError is a runtime error, so one thrown by ReadPragma passes through with its own
      // text.
      try {
        ReadPragma(shader, Words(trimmed));
      } catch (const std::logic_error&) {  // a number that does not read
        throw ShaderError(fmt::format("shader \"{}\": bad pragma: {}", shader.name, trimmed));
      }
      out += "\n";
    } else if (trimmed.rfind("#include", 0) == 0) {
      const auto open = trimmed.find('"'), close = trimmed.rfind('"');
      if (open == std::string::npos || close <= open)
        throw ShaderError(fmt::format("shader \"{}\": bad include: {}", shader.name, trimmed));
      out += Expand(shader, include(trimmed.substr(open + 1, close - open - 1)), include, depth + 1);
    } else if (trimmed.rfind("#version", 0) == 0) {
      out += "\n";  // every stage gets its own version line
    } else {
      out += line + "\n";
    }
  }
  return out;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ShaderError(fmt::format("cannot read the shader file {}", file.filename().string()));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ShaderSource ParseShader(const std::string& name, const std::string& text,
                         const std::function<std::string(const std::string&)>& include) {
  ShaderSource shader;
  shader.name = name;
  shader.body = Expand(shader, text, include, 0);
  return shader;
}

std::string StageText(const ShaderSource& shader, const char* stage, unsigned variant) {
  std::string text = fmt::format("#version 300 es\n#define {} 1\n", stage);
  if (variant & kVariantSkinned) text += "#define SKINNED 1\n";
  if (variant & kVariantOutline) text += "#define OUTLINE_PASS 1\n";
  // Layer i owns bit 4 << i: variant 9 is skinned with layer 1 shown, as 9 = 1 + 8 and 8 = 4 << 1.
  for (std::size_t i = 0; i < shader.layers.size(); ++i)
    if (variant & (kVariantFirstLayer << i)) text += fmt::format("#define HAS{} 1\n", shader.layers[i]);
  text += "precision highp float;\nprecision highp int;\n";
  // Restarts the line count, so compiler messages count lines of the expanded body and not the
  // lines added above.
  text += "#line 1\n";
  return text + shader.body;
}

std::vector<ShaderSource> LoadShaderFolder(const std::filesystem::path& folder) {
  std::vector<ShaderSource> shaders;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return shaders;
  const auto include_folder = folder / "include";
  // Names resolve against the include folder even when the include stands in an included file.
  auto include = [&](const std::string& file) { return ReadFile(include_folder / file); };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".glsl") continue;
    const auto relative = std::filesystem::relative(entry.path(), folder);
    if (*relative.begin() == "include") continue;
    std::string name = relative.parent_path().generic_string();
    name = (name.empty() ? "" : name + "/") + relative.stem().string();
    shaders.push_back(ParseShader(name, ReadFile(entry.path()), include));
  }
  return shaders;
}

}  // namespace engine
