#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace engine {

/// A font file could not be opened: missing, not a font, no such face, or
/// without outlines. The text names the file.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The glyph id every font gives a character it has no glyph for.
inline constexpr std::uint32_t kMissingGlyph = 0;

/// A font's vertical measures, in ems (fractions of the font size): the
/// ascender above the baseline (positive), the descender below it
/// (negative) and the gap the font asks for between lines.
struct FontMetrics {
  float ascender = 0;
  float descender = 0;
  float lineGap = 0;
  float lineHeight() const { return ascender - descender + lineGap; }
};

/// One glyph of shaped text, in ems: how far the pen moves after it and
/// where it sits from the pen. `cluster` is the index of the first
/// character it stands for in the text that was shaped.
struct ShapedGlyph {
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;
  float advance = 0;
  float xOffset = 0;
  float yOffset = 0;
};

/// A glyph's coverage at one pixel size: `width` x `height` bytes, top row
/// first, 0 (clear) to 255 (covered); `left` and `top` place its top-left
/// corner from the pen on the baseline, in pixels (top is upwards). Empty
/// for a glyph with no outline (a space) or one the font cannot draw.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> coverage;
};

/// One face of a font file (TrueType or OpenType, or one face of a
/// collection), with its shaper. Opened whole and kept open; the file must
/// stay in place while the font lives. Not for use on two threads at once.
/// Copies share nothing: a Font is held by shared pointer.
class Font : public Asset {
 public:
  /// Opens face `face` (from 0) of the file; throws FontError.
  static std::shared_ptr<Font> Open(const std::filesystem::path& file, int face = 0);
  /// As Open, over the bytes of a font file kept by the font.
  static std::shared_ptr<Font> FromBytes(std::string name, std::vector<std::uint8_t> bytes, int face = 0);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Different for every font opened in this process, for caches that
  /// must tell fonts apart after one is gone.
  std::uint64_t serial() const;
  int face() const;
  /// How many faces the file holds (1 for a plain font file).
  int faceCount() const;
  std::string familyName() const;
  const FontMetrics& metrics() const;

  /// The font's glyph for a character; kMissingGlyph when it has none.
  std::uint32_t GlyphFor(char32_t character) const;
  /// Shapes one line's worth of characters, left to right, with the font's
  /// kerning and ligatures. Every character maps to a glyph (or is folded
  /// into its cluster's glyph); a character the font lacks maps to
  /// kMissingGlyph.
  std::vector<ShapedGlyph> Shape(std::span<const char32_t> text) const;
  /// Draws a glyph `pixels` pixels to the em (1 to kMaxGlyphPixels),
  /// hinted vertically only so that stems stay sharp and advances match
  /// the shaper's.
  GlyphBitmap Rasterize(std::uint32_t glyph, int pixels) const;
  static constexpr int kMaxGlyphPixels = 256;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
