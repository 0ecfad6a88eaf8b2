#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/render_system.h"

namespace engine {

class Camera;
class Material;
class RenderTexture;
class Texture;

/// How the renderer is made. Without `present` there is no window: the
/// screen is drawn only when something reads it. With it, the screen is
/// drawn at every frame and handed to `present` (RGBA, top row first, on the
/// engine's thread, at step 8).
struct RendererSettings {
  std::filesystem::path shaderFolder;  // every `*.glsl` below it is registered by name
  int screenWidth = 0;
  int screenHeight = 0;
  std::function<void(const std::uint8_t* rgba, int width, int height)> present;
};

/// Counters for tests and benchmarks.
/// What the drawing context says of itself.
struct GraphicsDevice {
  std::string vendor;
  std::string name;
  std::string api;        // the context's version text
  int shaderLevel = 0;    // 30 for OpenGL ES 3.0
  int memoryMB = 0;       // 0 when the driver does not say
};

struct RenderStats {
  std::uint64_t drawCalls = 0;       // since the renderer was made
  std::uint64_t screenDraws = 0;     // times the screen's cameras were drawn
  std::size_t liveTextures = 0;      // GL textures of engine textures and targets
  std::uint64_t liveTextureBytes = 0;  // their bytes: every level of a texture, a target's resolved colour
  std::uint64_t mipChainsMadeAtUpload = 0;  // textures whose levels the upload had to make
};

/// Draws the cameras of the loaded scenes with OpenGL ES 3.0 on a context of
/// its own, and owns the GPU copies of meshes, textures and render targets
/// (kept in the assets' `gpu` slots; an asset that goes frees them at the
/// next sweep, at the start of the next drawing). Shaders are registered by
/// name from the shader folder at start and compiled on first use.
/// Everything runs on the engine's thread.
///
/// Each frame it draws the cameras with a target texture, by depth, then,
/// with a window, the screen's cameras by depth. The screen is a
/// multisampled framebuffer of the screen size; its cameras draw over opaque
/// black. Inside the engine pixel rows run from the bottom.
class Renderer : public RenderSystem {
 public:
  /// Throws RenderError when no GL context can be had, ShaderError when a
  /// shader file cannot be read.
  static std::unique_ptr<Renderer> Create(RendererSettings settings);
  /// The running engine's renderer; throws std::logic_error when it has none.
  static Renderer& Current();
  static Renderer* TryCurrent();

  ~Renderer() override = default;

  /// Draws one camera now into its target or the screen.
  virtual void RenderCamera(Camera& camera) = 0;
  /// Pixels of a rectangle (x, y from the bottom left, width, height) of a
  /// target, or of the screen for nullptr, bottom row first. The screen is
  /// drawn first when it is not drawn since the last frame.
  virtual std::vector<std::uint8_t> ReadPixels(RenderTexture* target, const glm::ivec4& rect) = 0;
  /// Draws `source` through `material` over all of `destination` (its
  /// "_MainTex" is `source`). Onto itself, the pass reads the target as its
  /// camera left it, so repeating it gives the same image.
  virtual void Blit(RenderTexture& source, RenderTexture& destination, const Material& material) = 0;

  /// Whether a shader of this name is registered.
  virtual bool HasShader(const std::string& name) const = 0;
  /// Compiles every variant of every shader now; the failures, one a line.
  virtual std::vector<std::string> CompileAllShaders() = 0;

  /// A texture over a GL texture made elsewhere on this context; the
  /// renderer never changes or deletes it.
  virtual std::shared_ptr<Texture> WrapTexture(std::uint32_t glTexture, int width, int height) = 0;
  /// The GL name of a texture's GPU copy, made or updated now.
  virtual std::uint32_t GlTextureOf(Texture& texture) = 0;

  /// The largest side of a render target this context allows.
  virtual int maxTargetSize() const = 0;
  virtual glm::ivec2 screenSize() const = 0;
  virtual RenderStats stats() const = 0;
  virtual GraphicsDevice device() const = 0;
  /// Frees the GPU copies of assets that are gone (also done at each frame).
  virtual void Sweep() = 0;

 protected:
  Renderer() = default;
};

}  // namespace engine
