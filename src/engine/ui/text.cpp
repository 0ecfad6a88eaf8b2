/*
 * Turns a label's fields into positioned glyph quads and hands them to the interface mesh. Prepare
 * lays the text out through block_ and works out a pixel shift, so it has to run before
 * PopulateMesh, which reads both. Style feeds that layout with clamped values. The glyph atlas is
 * shared by the run, so BuiltStale compares its generation with the one the layout was made for.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/text/default_font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/ui_texts.h"

namespace engine {

TextStyle Text::Style() const {
  constexpr int kFontSizes[] = {1, 1000};  // the range a text style takes
  // The enum counts row by row, three to a row: kLowerCenter is 7, so row 2 (lower) and column 1
  // (centre).
  const int row = static_cast<int>(alignment) / 3;
  const int column = static_cast<int>(alignment) % 3;
  TextStyle style;
  style.fontSize = float(std::clamp(fontSize, kFontSizes[0], kFontSizes[1]));
  style.lineSpacing = std::clamp(lineSpacing, 0.0f, 10.0f);
  style.horizontal = column == 0 ? HorizontalAlignment::kLeft
                     : column == 1 ? HorizontalAlignment::kCenter
                                   : HorizontalAlignment::kRight;
  style.vertical = row == 0 ? VerticalAlignment::kUpper : row == 1 ? VerticalAlignment::kMiddle : VerticalAlignment::kLower;
  style.wrap = horizontalOverflow == HorizontalWrapMode::kWrap;
  style.verticalOverflow =
      verticalOverflow == VerticalWrapMode::kTruncate ? VerticalOverflow::kTruncate : VerticalOverflow::kKeep;
  style.bestFit = resizeTextForBestFit;
  style.minFontSize = float(std::clamp(resizeTextMinSize, kFontSizes[0], kFontSizes[1]));
  // The upper bound is never below the lower one: a minimum of 50 with a maximum of 40 gives 50
  // for both.
  style.maxFontSize = float(std::clamp(resizeTextMaxSize, int(style.minFontSize), kFontSizes[1]));
  return style;
}

void Text::Prepare(const UiRect& rect, const Placement& placement) {
  std::shared_ptr<const Font> font;
  try {
    font = DefaultFont();
  } catch (const FontError& e) {
    if (!font_failed_) Engine::Current().console().Error(fmt::format(ui_text::kTextWithoutFont, object().name(), e.what()));
    font_failed_ = true;
  }
  const glm::mat4& to_view = placement.toView;
  // The pixels a unit covers: glyphs are rasterised at their size on screen.
  const float scale = glm::length(glm::vec2(to_view[0]));
  block_.Update(font, RunGlyphAtlas(), text, Style(), {rect.min, rect.size}, scale > 0 ? scale : 1);

  // The layout keeps glyphs on whole pixels from the rectangle's corner;
  // the corner itself may lie between pixels.
  shift_ = glm::vec2(0);
  const TextLayout& laid = block_.layout();
  if (placement.upright() && !laid.quads.empty()) {
    const glm::vec2 at(to_view * glm::vec4(laid.quads.front().min, 0, 1));
    // Dividing by the view's scale turns pixels back into units: a corner at 10.6 under scale 2
    // rounds to 11, so the shift is 0.4 / 2 = 0.2 units.
    shift_ = (glm::round(at) - at) / glm::vec2(to_view[0][0], to_view[1][1]);
  }
}

std::shared_ptr<Texture> Text::SlotTexture(int slot) const {
  const GlyphAtlas& atlas = RunGlyphAtlas();
  return slot >= 0 && slot < atlas.pageCount() ? atlas.page(slot) : nullptr;
}

void Text::PopulateMesh(UiMeshBuilder& mesh, const UiRect& /*rect*/, const glm::vec4& c) const {
  for (const GlyphQuad& q : block_.layout().quads) {
    mesh.slot = q.page;
    mesh.Quad(q.min + shift_, q.max + shift_, {q.uv.x, q.uv.y}, {q.uv.z, q.uv.w}, c);
  }
  mesh.slot = 0;
}

bool Text::BuiltStale() const {
  return !block_.layout().quads.empty() && block_.layout().atlasGeneration != RunGlyphAtlas().generation();
}

}  // namespace engine
