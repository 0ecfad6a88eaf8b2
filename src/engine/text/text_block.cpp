/*
 * Keeps shaping and layout as two separate stages, so a moved rectangle or a changed atlas reuses
 * the shaped text, while new text or a new font redoes both.
 */
#include "engine/text/text_block.h"

#include "engine/text/glyph_atlas.h"

namespace engine {

bool TextBlock::Update(const std::shared_ptr<const Font>& font, GlyphAtlas& atlas, std::string_view utf8,
                       const TextStyle& style, glm::vec4 rect, float pixelsPerUnit) {
  if (!font) {
    // Read before the reset, so a second null font reports no change; the quads count too, because
    // Invalidate clears only the flag.
    const bool had = laid_out_ || !layout_.quads.empty();
    shaped_valid_ = laid_out_ = false;
    shaped_ = {};
    layout_ = {};
    return had;
  }
  if (!shaped_valid_ || shaped_.font != font || utf8_ != utf8) {
    utf8_ = utf8;
    shaped_ = ShapeText(font, utf8);
    shaped_valid_ = true;
    laid_out_ = false;
  }
  if (laid_out_ && atlas_ == &atlas && layout_.atlasGeneration == atlas.generation() && style_ == style &&
      rect_ == rect && pixels_per_unit_ == pixelsPerUnit)
    return false;
  layout_ = LayOutText(shaped_, atlas, style, rect, pixelsPerUnit);
  atlas_ = &atlas;
  style_ = style;
  rect_ = rect;
  pixels_per_unit_ = pixelsPerUnit;
  laid_out_ = true;
  return true;
}

}  // namespace engine
