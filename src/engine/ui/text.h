#pragma once

#include <memory>
#include <string>

#include "engine/text/text_block.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Where a text's lines sit in its rectangle: rows upper, middle, lower;
/// columns left, centre, right.
enum class TextAnchor {
  kUpperLeft = 0,
  kUpperCenter = 1,
  kUpperRight = 2,
  kMiddleLeft = 3,
  kMiddleCenter = 4,
  kMiddleRight = 5,
  kLowerLeft = 6,
  kLowerCenter = 7,
  kLowerRight = 8,
};
/// Lines wrap at the rectangle's sides, or run past them.
enum class HorizontalWrapMode { kWrap = 0, kOverflow = 1 };
/// Lines below the rectangle are left out (whole lines), or drawn all the same.
enum class VerticalWrapMode { kTruncate = 0, kOverflow = 1 };

/// A label: UTF-8 `text` set in the run's default font (Latin and CJK) at
/// `fontSize` canvas units, tinted by its colour. Glyphs are rasterised at
/// the size they cover on the screen (the canvas's scale), so text stays
/// sharp at any scale, and an unrotated text's glyphs land on whole pixels.
/// It draws from the run's shared glyph atlas, one draw a page it uses.
/// With `resizeTextForBestFit` the largest size from `resizeTextMinSize`
/// to `resizeTextMaxSize` that fits is taken. A font that cannot be opened
/// is one console error, and the text draws nothing.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::kUpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::kWrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::kTruncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// How the text is set, from the fields above.
  TextStyle Style() const;
  /// The layout as last drawn, in the rectangle's space.
  const TextLayout& layout() const { return block_.layout(); }

  std::shared_ptr<Texture> SlotTexture(int slot) const override;
  void PopulateMesh(UiMeshBuilder& mesh, const UiRect& rect, const glm::vec4& color) const override;
  bool BuiltStale() const override;

  static void Describe(Describer<Text>& d) {
    DescribeGraphic(d);
    d.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
  }

 protected:
  void Prepare(const UiRect& rect, const Placement& placement) override;

 private:
  TextBlock block_;
  glm::vec2 shift_{0};  // moves the glyphs onto whole pixels of the view
  bool font_failed_ = false;
};

}  // namespace engine
