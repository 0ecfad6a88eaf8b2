#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/texture.h"

namespace engine {

class Font;

/// How large an atlas's pages are: each page begins `firstPageSize`
/// texels a side and doubles, up to `largestPageSize`, as glyphs fill it;
/// a full page of the largest size is followed by a new one, up to
/// `maxPages`, after which the atlas empties and begins again. Sizes are
/// powers of two from 16.
struct GlyphAtlasSettings {
  int firstPageSize = 256;
  int largestPageSize = 2048;
  int maxPages = 4;
};

/// Where a glyph lies in the atlas: texels of page `page` from its bottom
/// left, its bitmap only (a clear texel of padding surrounds it), and where
/// that bitmap sits from the pen on the baseline, in pixels (`top` upwards).
/// A glyph without pixels (a space, or one larger than a page) has page -1.
struct AtlasGlyph {
  int page = -1;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  bool drawn() const { return page >= 0; }
};

/// The glyphs that text has drawn, each rasterised once per font, glyph id
/// and pixel size, packed into RGBA textures (white, the coverage in alpha,
/// so a material's colour tints them; no mip levels, clamped, bilinear).
/// Every glyph is surrounded by clear texels, so bilinear sampling inside a
/// glyph's rectangle never reaches a neighbour. Growing a page changes its
/// size and so every uv on it, and emptying the atlas changes every place:
/// both bump `generation()`, and a layout made before is laid out again.
/// Engine-thread work: not for use on two threads at once. Throws
/// std::invalid_argument for settings outside their ranges.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(GlyphAtlasSettings settings = {});

  /// The glyph's place, rasterised and packed on first ask. Its pixels
  /// reach the page's texture at the next Upload.
  AtlasGlyph Find(const Font& font, std::uint32_t glyph, int pixels);
  /// The glyph's rectangle on its page, as texture coordinates of the
  /// page's size after the next Upload: u0, v0 (bottom left), u1, v1.
  glm::vec4 Uv(const AtlasGlyph& glyph) const;
  /// Hands the pages changed since the last call to their textures.
  void Upload();

  int pageCount() const { return static_cast<int>(pages_.size()); }
  /// Page `index`'s texture: the same texture while the page lives (it
  /// grows in place); the pages after an emptying are new ones.
  const std::shared_ptr<Texture>& page(int index) const { return pages_.at(std::size_t(index)).texture; }
  std::uint64_t generation() const { return generation_; }
  /// How many times the atlas has emptied.
  std::uint64_t emptyings() const { return emptyings_; }
  std::size_t glyphCount() const { return glyphs_.size(); }
  const GlyphAtlasSettings& settings() const { return settings_; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int used = 0;  // texels taken from the left
  };
  struct Page {
    std::shared_ptr<Texture> texture;
    int size = 0;
    std::vector<Shelf> shelves;
    int shelvesTop = 0;               // the first row above every shelf
    std::vector<std::uint8_t> edits;  // the page's pixels while changed since Upload
  };
  struct Key {
    std::uint64_t font;
    std::uint32_t glyph;
    int pixels;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  bool Place(Page& page, int width, int height, int& x, int& y);
  void Grow(Page& page);
  void AddPage();
  void Empty();
  std::vector<std::uint8_t>& Edit(Page& page);

  GlyphAtlasSettings settings_;
  std::vector<Page> pages_;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  std::uint64_t generation_ = 0;
  std::uint64_t emptyings_ = 0;
};

}  // namespace engine
