#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "support/render_fixture.h"
#include "support/images.h"

namespace velnari_test {

/// A render test on a screen of the given size, with helpers to build an
/// interface in code.
class UiTest : public RenderTest {
 protected:
  UiTest(int width, int height) : RenderTest(width, height) {}

  /// A root overlay canvas (scale factor 1).
  engine::Canvas& AddCanvas(const std::string& name = "Canvas");
  /// An element below `parent`, anchored at its centre.
  engine::RectTransform& Element(const std::string& name, engine::Object& parent, glm::vec2 position, glm::vec2 size);
  /// An element with an image of `color`.
  engine::Image& ImageAt(const std::string& name, engine::Object& parent, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color = {1, 1, 1, 1});
  /// An image of `size` at `position` with a button that counts its clicks.
  engine::Button& ButtonAt(const std::string& name, engine::Object& parent, glm::vec2 position, glm::vec2 size,
                           int& clicks);
  /// A finger report, taken at the next frame.
  void Touch(int finger, engine::TouchPhase phase, glm::vec2 at);
  /// A tap: down in one frame, up in the next.
  void Tap(glm::vec2 at, int finger = 0);
};

/// A texture in code, bottom row first, one colour per texel from `texel(x, y)`.
template <class F>
std::shared_ptr<engine::Texture> TextureOf(int width, int height, F texel) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const glm::u8vec4 c = texel(x, y);
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  auto texture = std::make_shared<engine::Texture>("made", width, height, std::move(rgba));
  texture->mipmaps = false;
  texture->wrap = engine::TextureWrap::kClamp;
  return texture;
}

}  // namespace velnari_test
