// Text elements and screen labels: both languages set and drawn sharp, text
// spread over several atlas pages, text left behind by a later one that
// grew the atlas, and labels that show for the frame they are given in.

#include <filesystem>
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/text/default_font.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/screen_labels.h"
#include "engine/ui/text.h"
#include "support/golden.h"
#include "ui_fixture.h"

namespace velnari_test {
namespace {

using engine::TextAnchor;

/// Pixels of `image` inside the box (x, y from the top left, width,
/// height) that are brighter than the black screen.
int InkIn(const Image& image, glm::ivec4 box) {
  int ink = 0;
  for (int y = box.y; y < box.y + box.w; ++y)
    for (int x = box.x; x < box.x + box.z; ++x)
      if (image.at(x, y)[0] + image.at(x, y)[1] + image.at(x, y)[2] > 60) ++ink;
  return ink;
}

class TextTest : public UiTest {
 protected:
  explicit TextTest(int width = 320, int height = 160) : UiTest(width, height) {
    std::filesystem::create_directory_symlink(std::filesystem::path(VELNARI_TEST_PACKAGED_DIR) / "fonts",
                                              dir() / "packaged" / "fonts");
  }
  engine::Text& TextAt(const std::string& name, engine::Object& parent, glm::vec2 position, glm::vec2 size,
                       const std::string& text, int fontSize, TextAnchor alignment = TextAnchor::kUpperLeft) {
    auto& t = Element(name, parent, position, size).object().AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    return t;
  }
  engine::Canvas& canvas_ = AddCanvas();
};

TEST_F(TextTest, LabelsInBothLanguagesMatchTheirGolden) {
  // Screen 320 x 160, the canvas's origin at its centre.
  TextAt("Title", canvas_.object(), {0, 50}, {300, 40}, "Record 点击录音", 24, TextAnchor::kMiddleCenter);
  TextAt("Left", canvas_.object(), {-5, 0}, {290, 40}, "Tap to start. 轻触开始。", 16);
  TextAt("Right", canvas_.object(), {0, -30}, {300, 24}, "右对齐 right", 14, TextAnchor::kLowerRight).color = {
      1, 0.8f, 0.2f, 1};
  engine::Text& fit = TextAt("Fit", canvas_.object(), {0, -60}, {120, 30}, "Best fit 最合适", 40, TextAnchor::kMiddleCenter);
  fit.resizeTextForBestFit = true;
  fit.resizeTextMaxSize = 40;
  Frames(1);
  EXPECT_TRUE(MatchesGolden("ui_texts", Screen()));
  EXPECT_GT(fit.layout().fontSize, 10);
  EXPECT_LT(fit.layout().fontSize, 40) << "best fit shrinks a text too wide for its box";
  EXPECT_EQ(fit.layout().missingGlyphs, 0);
}

TEST_F(TextTest, TheDefaultFontHasAGlyphForEachCharacterOfTheRecordLabel) {
  for (char32_t c : std::u32string(U"点击录音"))
    EXPECT_NE(engine::DefaultFont()->GlyphFor(c), engine::kMissingGlyph) << std::uint32_t(c);
}

class LargeText : public TextTest {
 protected:
  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 400;
  LargeText() : TextTest(kWidth, kHeight) {}
};

TEST_F(LargeText, ATextOverSeveralAtlasPagesDrawsEveryGlyph) {
  // Large glyphs fill the first page (2048 texels a side holds at most 49
  // glyphs a full em of 280 px wide and high, more of the simpler ones), so
  // the later ones go onto a second: one draw a page.
  std::u32string many;
  for (char32_t c = U'一'; many.size() < 200; ++c) many.push_back(c);
  std::string utf8;
  for (char32_t c : many) {
    // Plain UTF-8 of a character of the Basic Multilingual Plane.
    utf8 += char(0xE0 | (c >> 12));
    utf8 += char(0x80 | ((c >> 6) & 0x3F));
    utf8 += char(0x80 | (c & 0x3F));
  }
  engine::Text& hidden = TextAt("Filler", canvas_.object(), {-200000, 0}, {100000, 1000}, utf8, 280);
  hidden.horizontalOverflow = engine::HorizontalWrapMode::kOverflow;
  // On screen: the first character (on page 0) and three of the last (on page 1).
  const std::string shown = utf8.substr(0, 3) + utf8.substr(utf8.size() - 9);
  // The same glyphs at the same size as the filler's: the shown text draws
  // from both pages.
  engine::Text& text = TextAt("Shown", canvas_.object(), {0, 0}, {4 * 280, 300}, shown, 280, TextAnchor::kMiddleCenter);
  text.verticalOverflow = engine::VerticalWrapMode::kOverflow;
  Frames(1);
  const Image screen = Screen();
  std::set<int> pages;
  for (const auto& q : text.layout().quads) pages.insert(q.page);

  ASSERT_EQ(pages.size(), 2u) << "the first glyph on one page, the last ones on another";
  EXPECT_EQ(text.drawCount(), 2u);
  for (const auto& q : text.layout().quads) {
    const glm::vec4 at = glm::vec4(q.min, q.max) + glm::vec4(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2);
    const glm::ivec4 box(int(at.x), kHeight - int(at.w), int(at.z - at.x), int(at.w - at.y));
    EXPECT_GT(InkIn(screen, box), box.z * box.w / 10) << "the glyph on page " << q.page;
  }
}

TEST_F(TextTest, ATextLaidOutBeforeTheAtlasGrewIsRedrawnTheSameFrame) {
  engine::Text& early = TextAt("Early", canvas_.object(), {0, 40}, {300, 40}, "early text 早", 20);
  // Later in the hierarchy: enough large glyphs to grow the first page
  // (256 texels a side holds about 16 of 64 px), running off the screen.
  TextAt("Late", canvas_.object(), {0, -30}, {320, 100}, "一二三四五六七八九十百千万亿甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥", 64)
      .horizontalOverflow = engine::HorizontalWrapMode::kOverflow;
  const std::uint64_t before = engine::RunGlyphAtlas().generation();
  Frames(1);
  const Image first = Screen();
  ASSERT_GT(engine::RunGlyphAtlas().generation(), before);
  EXPECT_EQ(early.layout().atlasGeneration, engine::RunGlyphAtlas().generation());
  Frames(1);
  EXPECT_EQ(first.rgba, Screen().rgba) << "the first frame already shows what every later one does";
}

/// Shows a green readout at the top left every frame while enabled.
class Readout : public engine::Component {
 public:
  void Update() override { engine::DrawLabel({10, 4, 300, 20}, "42.0 FPS 帧", 20, {0, 1, 0, 1}); }
  static void Describe(engine::Describer<Readout>&) {}
};

TEST_F(TextTest, AScreenLabelShowsForTheFramesItIsGivenIn) {
  engine().registry().Register<Readout>("Readout");
  auto& readout = engine::Object::Create("Readout").AddComponent<Readout>();
  Frames(1);
  Image screen = Screen();
  EXPECT_GT(InkIn(screen, {10, 4, 150, 24}), 100);
  EXPECT_EQ(InkIn(screen, {10, 40, 300, 100}), 0) << "nothing below its rectangle";
  const std::uint8_t* green = nullptr;
  for (int x = 10; x < 160 && !green; ++x)
    for (int y = 4; y < 28 && !green; ++y)
      if (screen.at(x, y)[1] > 200) green = screen.at(x, y);
  ASSERT_NE(green, nullptr);
  EXPECT_LT(green[0], 40);
  readout.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(InkIn(Screen(), {0, 0, 320, 160}), 0) << "a label not given again is gone";
}

}  // namespace
}  // namespace velnari_test
