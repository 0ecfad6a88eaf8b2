#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/canvas.h"

namespace engine {

class Text;

/// Labels over the screen for one frame: code that shows a readout every
/// frame (a frame rate, the camera in use) calls DrawLabel each frame from
/// its Update or LateUpdate. `rect` is x and y from the screen's top left,
/// then width and height, in pixels; the text sits at its upper left in
/// `fontSize` pixels, wrapping at its width. The screen draws the frame's
/// labels after its overlay canvases, in the order given, and forgets them.
void DrawLabel(const glm::vec4& rect, std::string_view text, int fontSize, const glm::vec4& color);

/// The labels of the running engine, kept for its screen. The texts that
/// draw them are kept from frame to frame, so a label that shows the same
/// text again is not laid out again.
class ScreenLabels {
 public:
  ScreenLabels();
  ~ScreenLabels();
  static ScreenLabels& Current();

  void Add(const glm::vec4& rect, std::string_view text, int fontSize, const glm::vec4& color);
  /// The draws of this frame's labels on a screen of `screen` pixels (the
  /// view's pixels from its bottom left); the labels are then forgotten.
  const std::vector<CanvasDraw>& Take(const glm::ivec2& screen);
  /// The labels given this frame so far.
  std::size_t count() const;

 private:
  struct Label {
    glm::vec4 rect;
    std::string text;
    int fontSize;
    glm::vec4 color;
  };
  std::vector<Label> labels_;
  std::uint64_t frame_ = 0;  // the frame the labels were given in
  std::vector<std::unique_ptr<Text>> texts_;
  std::vector<CanvasDraw> draws_;
  bool font_failed_ = false;
};

}  // namespace engine
