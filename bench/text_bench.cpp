// Laying out a phone screen of text (1080 x 1920 pixels, 36 pixels to the
// em, English and Chinese in turn, wrapped): with every glyph still to
// rasterise into a fresh atlas, with the glyphs cached but the text shaped
// again (a label's text changed), and laid out again from its shaping (its
// rectangle changed); and one new glyph on a page of the largest size.

#include <string>

#include <benchmark/benchmark.h>

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace {

constexpr float kFontSize = 36;
constexpr glm::vec4 kScreen{0, 0, 1080, 1920};
constexpr int kParagraphs = 24;

const std::shared_ptr<const engine::Font>& BenchFont() {
  static const std::shared_ptr<const engine::Font> font = engine::Font::Open(VELNARI_BENCH_FONT, 2);
  return font;
}

/// 24 paragraphs, which wrap onto 37 lines: the screen's height.
std::string Screenful() {
  const char* english = "Tap the button and hold it to record a greeting for your friends. ";
  const char* chinese = "点击按钮并按住即可为你的朋友录制一段问候语，松开手指后自动保存到相册里面。";
  std::string text;
  for (int i = 0; i < kParagraphs; ++i) text += std::string(i % 2 ? chinese : english) + "\n";
  return text;
}

engine::TextStyle Style() {
  engine::TextStyle style;
  style.fontSize = kFontSize;
  return style;
}

void ScreenfulIntoAFreshAtlas(benchmark::State& state) {
  const std::string text = Screenful();
  engine::TextLayout layout;
  std::size_t glyphs = 0;
  for (auto _ : state) {
    engine::GlyphAtlas atlas;
    layout = engine::LayOutText(BenchFont(), atlas, text, Style(), kScreen);
    glyphs = atlas.glyphCount();
  }
  state.counters["lines"] = double(layout.lines.size());
  state.counters["quads"] = double(layout.quads.size());
  state.counters["glyphs"] = double(glyphs);
}
BENCHMARK(ScreenfulIntoAFreshAtlas)->Unit(benchmark::kMillisecond);

void ScreenfulShapedAndLaidOut(benchmark::State& state) {
  const std::string text = Screenful();
  engine::GlyphAtlas atlas;
  engine::LayOutText(BenchFont(), atlas, text, Style(), kScreen);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::LayOutText(BenchFont(), atlas, text, Style(), kScreen).quads.data());
}
BENCHMARK(ScreenfulShapedAndLaidOut)->Unit(benchmark::kMillisecond);

void ScreenfulLaidOutFromItsShaping(benchmark::State& state) {
  const engine::ShapedText shaped = engine::ShapeText(BenchFont(), Screenful());
  engine::GlyphAtlas atlas;
  engine::LayOutText(shaped, atlas, Style(), kScreen);
  for (auto _ : state) benchmark::DoNotOptimize(engine::LayOutText(shaped, atlas, Style(), kScreen).quads.data());
}
BENCHMARK(ScreenfulLaidOutFromItsShaping)->Unit(benchmark::kMillisecond);

/// A label that shows a new ideograph each time, on a page of the largest
/// size: rasterising one glyph and handing the whole page to its texture.
void NewGlyphOnALargestPage(benchmark::State& state) {
  engine::GlyphAtlas atlas({2048, 2048, 1});
  char32_t next = U'\u4E00';
  for (auto _ : state) {
    const char32_t c = next++;
    const std::string utf8 = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    benchmark::DoNotOptimize(engine::LayOutText(BenchFont(), atlas, utf8, Style(), kScreen).quads.data());
  }
}
BENCHMARK(NewGlyphOnALargestPage)->Unit(benchmark::kMillisecond);

}  // namespace
