#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_components.h"
#include "support/engine_fixture.h"
#include "support/images.h"

namespace velnari_test {

/// An engine with a renderer over the built shaders, a screen of
/// `kScreen` pixels a side (or of the size given) and an active scene to put
/// objects in.
class RenderTest : public EngineTest {
 protected:
  static constexpr int kScreen = 64;

  RenderTest() : RenderTest(kScreen, kScreen) {}
  RenderTest(int width, int height);

  engine::Renderer& renderer() { return engine::Renderer::Current(); }
  /// A camera at `position` looking along +z.
  engine::Camera& AddCamera(const std::string& name, const glm::dvec3& position);
  /// A renderer of `mesh` with one material a sub-mesh on a new object.
  engine::MeshRenderer& AddRenderer(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                    std::shared_ptr<engine::Material> material, const glm::dvec3& position);
  /// The screen as the host reads it.
  Image Screen();
  /// A target's pixels, top row first.
  Image Read(engine::RenderTexture& target);
  /// Console lines so far, joined.
  std::string ConsoleText() const;

 private:
  int width_, height_;
};

/// A flat-coloured material of `shader` ("_Color" set).
std::shared_ptr<engine::Material> Flat(const glm::vec4& color, const std::string& shader = "Unlit/Transparent");
/// An opaque, lit Velnari/Body material of `color`, with an outline
/// `outline` units wide (0: none).
std::shared_ptr<engine::Material> Lit(const glm::vec4& color, float outline = 0);

}  // namespace velnari_test
