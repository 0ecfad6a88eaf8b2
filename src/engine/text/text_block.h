#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/text/text_layout.h"

namespace engine {

class GlyphAtlas;

/// The layout of one text element, kept between frames and made again only
/// when something it depends on changed: the text or the font (shaped
/// again), the style, the rectangle or the scale, or the atlas (its
/// generation moved on: a page grew or it emptied). An element calls
/// Update whenever it draws and refills its quads when it returns true.
class TextBlock {
 public:
  /// Lays the text out if it is not laid out for exactly these; true when
  /// `layout()` changed. A null font clears the layout.
  bool Update(const std::shared_ptr<const Font>& font, GlyphAtlas& atlas, std::string_view utf8,
              const TextStyle& style, glm::vec4 rect, float pixelsPerUnit = 1);
  const TextLayout& layout() const { return layout_; }
  /// Forgets the layout, so the next Update makes it again.
  void Invalidate() { laid_out_ = false; }

 private:
  std::string utf8_;
  ShapedText shaped_;
  bool shaped_valid_ = false;
  const GlyphAtlas* atlas_ = nullptr;
  TextStyle style_;
  glm::vec4 rect_{0};
  float pixels_per_unit_ = 1;
  bool laid_out_ = false;
  TextLayout layout_;
};

}  // namespace engine
