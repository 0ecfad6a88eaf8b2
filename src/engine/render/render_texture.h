#pragma once

#include <string>

#include "engine/assets/texture.h"

namespace engine {

/// A texture that cameras draw into: colour with 8 bits a channel and a
/// 24-bit depth buffer, drawn `antiAliasing` samples a pixel (4 or 1) and
/// resolved after each camera, so that materials can use it as a texture.
/// It lives on the GPU only; read it back with `Renderer::ReadPixels`.
/// Any size from 1 to `Renderer::maxTargetSize()` a side.
class RenderTexture : public Texture {
 public:
  static constexpr int kDepthBits = 24;
  static constexpr int kDefaultSamples = 4;

  RenderTexture(std::string name, int width, int height, int antiAliasing = kDefaultSamples)
      : Texture(std::move(name), width, height), antiAliasing_(antiAliasing > 1 ? kDefaultSamples : 1) {
    mipmaps = false;
    wrap = TextureWrap::kClamp;
  }

  int depthBits() const { return kDepthBits; }
  int antiAliasing() const { return antiAliasing_; }
  /// A new size; the contents are lost.
  void SetSize(int width, int height) { SetPixels(width, height, {}); }

 private:
  int antiAliasing_;
};

}  // namespace engine
