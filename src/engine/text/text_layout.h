#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/text/font.h"

namespace engine {

class GlyphAtlas;

enum class HorizontalAlignment { kLeft, kCenter, kRight };
enum class VerticalAlignment { kUpper, kMiddle, kLower };
/// What becomes of lines below the rectangle: drawn all the same, or left
/// out (whole lines only: a line shows whole or not at all).
enum class VerticalOverflow { kKeep, kTruncate };

/// How text is set. Sizes are in the units of the rectangle it is laid out
/// in (an interface element's, before its canvas scales it). `fontSize` is
/// the em (1 to 1000); `lineSpacing` multiplies the font's line height
/// (0 to 10). Without `wrap`, lines break only where the text breaks them
/// and may run past the sides. With `bestFit`, `fontSize` is ignored and
/// the largest whole size from `minFontSize` to `maxFontSize` at which
/// every line fits is taken (the smallest when none fits).
struct TextStyle {
  float fontSize = 14;
  float lineSpacing = 1;
  HorizontalAlignment horizontal = HorizontalAlignment::kLeft;
  VerticalAlignment vertical = VerticalAlignment::kUpper;
  bool wrap = true;
  VerticalOverflow verticalOverflow = VerticalOverflow::kKeep;
  bool bestFit = false;
  float minFontSize = 10;
  float maxFontSize = 40;
  bool operator==(const TextStyle&) const = default;
};

/// Text decoded and shaped once, to be laid out at any size and width.
/// `characters` are the text's code points (malformed UTF-8 became U+FFFD);
/// each paragraph is the characters between line breaks ("\n", "\r\n",
/// "\r", U+2028, U+2029) with its glyphs and each character's advance, in
/// ems; a tab is shaped as a space. `missingGlyphs` counts the characters,
/// breaks aside, that the font has no glyph for (they show as its
/// missing-glyph box).
struct ShapedText {
  struct Paragraph {
    std::size_t begin = 0;  // characters [begin, end)
    std::size_t end = 0;
    std::vector<ShapedGlyph> glyphs;  // clusters count from the text's first character
    std::vector<float> advances;      // one a character of the paragraph
  };
  std::shared_ptr<const Font> font;
  std::u32string characters;
  std::vector<Paragraph> paragraphs;
  int missingGlyphs = 0;
};
ShapedText ShapeText(std::shared_ptr<const Font> font, std::string_view utf8);

/// One glyph to draw: its corners in the rectangle's space (y up), and its
/// texture coordinates on page `page` of the atlas. `character` is the
/// index in ShapedText::characters of the first character it draws.
struct GlyphQuad {
  glm::vec2 min{0};
  glm::vec2 max{0};
  glm::vec4 uv{0};  // u0, v0 (bottom left), u1, v1
  int page = 0;
  std::size_t character = 0;
};

/// One laid-out line: characters [begin, end), trailing spaces included;
/// its baseline's height, its left edge and its width without trailing
/// spaces.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  float baseline = 0;
  float left = 0;
  float width = 0;
};

/// Text laid out in a rectangle, in the rectangle's space. `extent` is the
/// box of the lines shown, from the lowest descender to the highest
/// ascender and across the widest line: x, y (bottom left), width, height.
/// `quads` run in reading order and leave out glyphs without pixels.
/// `atlasGeneration` is the atlas's generation the uvs belong to: once the
/// atlas's moves on, lay the text out again.
struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  glm::vec4 extent{0};
  float fontSize = 0;
  int missingGlyphs = 0;
  std::uint64_t atlasGeneration = 0;
};

/// Lays shaped text out in `rect` (x, y of its bottom-left corner, width,
/// height), with glyphs drawn at `pixelsPerUnit` screen pixels to a unit
/// (a canvas's scale; 1 when the rectangle is in pixels). Baselines and
/// each glyph's left edge fall on whole pixels of that scale, so at a
/// whole-numbered scale every glyph maps texel to pixel. The glyphs go
/// into `atlas`, whose pages are uploaded before this returns.
TextLayout LayOutText(const ShapedText& text, GlyphAtlas& atlas, const TextStyle& style, glm::vec4 rect,
                      float pixelsPerUnit = 1);
/// ShapeText, then LayOutText.
TextLayout LayOutText(std::shared_ptr<const Font> font, GlyphAtlas& atlas, std::string_view utf8,
                      const TextStyle& style, glm::vec4 rect, float pixelsPerUnit = 1);

}  // namespace engine
