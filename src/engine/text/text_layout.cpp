#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/text/glyph_atlas.h"
#include "engine/text/line_breaking.h"
#include "engine/text/utf8.h"

namespace engine {
namespace {

constexpr float kMinFontSize = 1;
constexpr float kMaxFontSize = 1000;
constexpr float kMaxLineSpacing = 10;
constexpr float kMinPixelsPerUnit = 1e-3f;
constexpr float kMaxPixelsPerUnit = 1e3f;
// How far a block may pass its rectangle's height and still count as
// fitting, against rounding in the sums of line heights.
constexpr float kFitTolerance = 1e-3f;

bool IsParagraphBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029'; }

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

/// The lines of a text at one size, before they are placed.
struct Measured {
  float fontSize = 0;
  std::vector<TextLine> lines;  // baseline and left still 0
  std::vector<std::size_t> paragraphOf;  // each line's paragraph
  float ascender = 0;
  float descender = 0;
  float lineStep = 0;
  float widest = 0;

  float HeightOf(std::size_t count) const {
    return count == 0 ? 0 : ascender - descender + float(count - 1) * lineStep;
  }
};

Measured Measure(const ShapedText& text, const TextStyle& style, float width, float size) {
  Measured m;
  m.fontSize = size;
  const FontMetrics& metrics = text.font->metrics();
  m.ascender = metrics.ascender * size;
  m.descender = metrics.descender * size;
  m.lineStep = metrics.lineHeight() * size * std::clamp(Finite(style.lineSpacing, 1), 0.0f, kMaxLineSpacing);
  const float wrap_width = style.wrap ? width : std::numeric_limits<float>::infinity();
  std::vector<float> advances;
  for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
    const ShapedText::Paragraph& paragraph = text.paragraphs[p];
    advances.resize(paragraph.advances.size());
    std::transform(paragraph.advances.begin(), paragraph.advances.end(), advances.begin(),
                   [size](float em) { return em * size; });
    const std::span<const char32_t> characters(text.characters.data() + paragraph.begin,
                                               paragraph.end - paragraph.begin);
    for (const LineSpan& span : BreakLines(characters, advances, wrap_width)) {
      m.lines.push_back({paragraph.begin + span.begin, paragraph.begin + span.end, 0, 0, span.width});
      m.paragraphOf.push_back(p);
      m.widest = std::max(m.widest, span.width);
    }
  }
  return m;
}

bool Fits(const Measured& m, glm::vec4 rect) {
  return m.widest <= rect.z * (1 + kFitTolerance) + kFitTolerance &&
         m.HeightOf(m.lines.size()) <= rect.w + kFitTolerance;
}

/// The largest whole size in the style's best-fit range at which `text`
/// fits, by bisection (a larger size never fits better, give or take a
/// wrap); the smallest when none does.
Measured MeasureBestFit(const ShapedText& text, const TextStyle& style, glm::vec4 rect) {
  float low = std::round(std::clamp(Finite(style.minFontSize, kMinFontSize), kMinFontSize, kMaxFontSize));
  float high = std::round(std::clamp(Finite(style.maxFontSize, kMaxFontSize), low, kMaxFontSize));
  Measured best = Measure(text, style, rect.z, low);
  if (!Fits(best, rect)) return best;
  while (low < high) {
    const float middle = std::ceil((low + high) / 2);
    Measured trial = Measure(text, style, rect.z, middle);
    if (Fits(trial, rect)) {
      low = middle;
      best = std::move(trial);
    } else {
      high = middle - 1;
    }
  }
  return best;
}

struct Placed {
  AtlasGlyph glyph;
  GlyphQuad quad;
  std::uint64_t emptyings = 0;  // the atlas's count when the glyph was found
};

/// Finds every shown glyph in the atlas and places its quad. Places found
/// before the atlas empties are stale, and those quads are marked so.
std::vector<Placed> PlaceGlyphs(const ShapedText& text, GlyphAtlas& atlas, const Measured& m,
                                const std::vector<TextLine>& lines, float pixels_per_unit) {
  const float em_pixels = m.fontSize * pixels_per_unit;
  const int raster_pixels = std::clamp(int(std::lround(em_pixels)), 1, Font::kMaxGlyphPixels);
  const float stretch = em_pixels / float(raster_pixels);  // 1 unless the size is past what is rasterised
  std::vector<Placed> placed;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const TextLine& line = lines[l];
    const std::vector<ShapedGlyph>& glyphs = text.paragraphs[m.paragraphOf[l]].glyphs;
    // Left to right, clusters never fall: the line's glyphs are one run.
    auto shaped = std::partition_point(glyphs.begin(), glyphs.end(),
                                       [&](const ShapedGlyph& g) { return g.cluster < line.begin; });
    const float baseline_pixels = std::round(line.baseline * pixels_per_unit);
    float pen = line.left;
    for (; shaped != glyphs.end() && shaped->cluster < line.end; ++shaped) {
      const AtlasGlyph glyph = atlas.Find(*text.font, shaped->glyph, raster_pixels);
      if (glyph.drawn()) {
        const float x = std::round((pen + shaped->xOffset * m.fontSize) * pixels_per_unit) + glyph.left * stretch;
        const float top = baseline_pixels + std::round(shaped->yOffset * em_pixels) + glyph.top * stretch;
        GlyphQuad quad;
        quad.min = glm::vec2(x, top - glyph.height * stretch) / pixels_per_unit;
        quad.max = glm::vec2(x + glyph.width * stretch, top) / pixels_per_unit;
        quad.page = glyph.page;
        quad.character = shaped->cluster;
        placed.push_back({glyph, quad, atlas.emptyings()});
      }
      pen += shaped->advance * m.fontSize;
    }
  }
  return placed;
}

/// Sets each line's baseline and left edge by the alignments; returns the
/// extent of the lines.
glm::vec4 PlaceLines(const Measured& m, const TextStyle& style, glm::vec4 rect, float ppu, std::vector<TextLine>& lines) {
  const float height = m.HeightOf(lines.size());
  const float top = style.vertical == VerticalAlignment::kUpper    ? rect.y + rect.w
                    : style.vertical == VerticalAlignment::kMiddle ? rect.y + (rect.w + height) / 2
                                                                   : rect.y + height;
  float left_most = std::numeric_limits<float>::infinity(), right_most = -left_most;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TextLine& line = lines[i];
    line.baseline = std::round((top - m.ascender - float(i) * m.lineStep) * ppu) / ppu;
    const float room = rect.z - line.width;
    line.left = rect.x + (style.horizontal == HorizontalAlignment::kLeft     ? 0
                          : style.horizontal == HorizontalAlignment::kCenter ? room / 2
                                                                             : room);
    left_most = std::min(left_most, line.left);
    right_most = std::max(right_most, line.left + line.width);
  }
  if (lines.empty()) left_most = right_most = rect.x;
  return {left_most, top - height, right_most - left_most, height};
}

/// The quads of the lines, their glyphs found in the atlas and its pages
/// uploaded.
std::vector<GlyphQuad> QuadsOf(const ShapedText& text, GlyphAtlas& atlas, const Measured& m,
                               const std::vector<TextLine>& lines, float ppu) {
  // Two tries: a text that empties the atlas part way makes stale the
  // places found before, and the second try finds them again. Only a text
  // of more glyphs than the whole atlas holds empties it again; it then
  // shows the glyphs found since.
  std::vector<Placed> placed;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint64_t emptyings = atlas.emptyings();
    placed = PlaceGlyphs(text, atlas, m, lines, ppu);
    if (atlas.emptyings() == emptyings) break;
  }
  const std::uint64_t current = atlas.emptyings();
  std::erase_if(placed, [current](const Placed& p) { return p.emptyings != current; });
  std::vector<GlyphQuad> quads;
  quads.reserve(placed.size());
  for (Placed& p : placed) {
    p.quad.uv = atlas.Uv(p.glyph);  // after every glyph is in: a page that grew has its last size
    quads.push_back(p.quad);
  }
  atlas.Upload();
  return quads;
}

}  // namespace

ShapedText ShapeText(std::shared_ptr<const Font> font, std::string_view utf8) {
  ShapedText text;
  text.font = std::move(font);
  text.characters = DecodeUtf8(utf8);
  const std::u32string& characters = text.characters;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= characters.size(); ++i) {
    if (i < characters.size() && !IsParagraphBreak(characters[i])) continue;
    ShapedText::Paragraph paragraph;
    paragraph.begin = begin;
    paragraph.end = i;
    paragraph.advances.assign(i - begin, 0.0f);
    // A tab is as wide as a space: fonts seldom draw one.
    std::u32string run = characters.substr(begin, i - begin);
    std::replace(run.begin(), run.end(), U'\t', U' ');
    paragraph.glyphs = text.font->Shape(run);
    for (ShapedGlyph& glyph : paragraph.glyphs) {
      paragraph.advances[glyph.cluster] += glyph.advance;
      if (glyph.glyph == kMissingGlyph) ++text.missingGlyphs;
      glyph.cluster += static_cast<std::uint32_t>(begin);
    }
    text.paragraphs.push_back(std::move(paragraph));
    if (i + 1 < characters.size() && characters[i] == U'\r' && characters[i + 1] == U'\n') ++i;
    begin = i + 1;
  }
  return text;
}

TextLayout LayOutText(const ShapedText& text, GlyphAtlas& atlas, const TextStyle& style, glm::vec4 rect,
                      float pixelsPerUnit) {
  const float ppu = std::clamp(Finite(pixelsPerUnit, 1), kMinPixelsPerUnit, kMaxPixelsPerUnit);
  const float size = std::clamp(Finite(style.fontSize, kMinFontSize), kMinFontSize, kMaxFontSize);
  const Measured m = style.bestFit ? MeasureBestFit(text, style, rect) : Measure(text, style, rect.z, size);

  TextLayout layout;
  layout.fontSize = m.fontSize;
  layout.missingGlyphs = text.missingGlyphs;
  std::size_t shown = m.lines.size();
  if (style.verticalOverflow == VerticalOverflow::kTruncate)
    while (shown > 0 && m.HeightOf(shown) > rect.w + kFitTolerance) --shown;
  layout.lines.assign(m.lines.begin(), m.lines.begin() + std::ptrdiff_t(shown));
  layout.extent = PlaceLines(m, style, rect, ppu, layout.lines);
  layout.quads = QuadsOf(text, atlas, m, layout.lines, ppu);
  layout.atlasGeneration = atlas.generation();
  return layout;
}

TextLayout LayOutText(std::shared_ptr<const Font> font, GlyphAtlas& atlas, std::string_view utf8,
                      const TextStyle& style, glm::vec4 rect, float pixelsPerUnit) {
  return LayOutText(ShapeText(std::move(font), utf8), atlas, style, rect, pixelsPerUnit);
}

}  // namespace engine
