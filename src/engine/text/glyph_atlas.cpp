/*
 * Packs rasterised glyphs into square RGBA pages, shelf by shelf, and remembers where each one
 * went. Find answers from the map, or rasterises and asks Place for room on the last page, growing
 * it, adding another or emptying the atlas until Place succeeds. New pixels gather in a page's
 * edits and reach its texture in Upload, which therefore has to run before drawing. Uv divides by
 * the page's current size, so coordinates taken before a later Grow no longer match.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/text/font.h"
#include "engine/text/text_texts.h"

namespace engine {
namespace {

constexpr int kPadding = 1;  // clear texels on each side of a glyph
constexpr int kSmallestPage = 16;
constexpr int kChannels = 4;
constexpr std::uint8_t kWhite = 255;
// A shelf takes a glyph up to this much shorter than itself while a new
// shelf still fits, so small glyphs do not fill tall rows.
constexpr float kShelfWaste = 1.5f;

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

/// White everywhere and clear: bilinear sampling at a glyph's edge then
/// mixes in no dark colour, only less coverage.
std::vector<std::uint8_t> ClearPixels(int size) {
  std::vector<std::uint8_t> pixels(std::size_t(size) * size * kChannels, kWhite);
  for (std::size_t i = 3; i < pixels.size(); i += kChannels) pixels[i] = 0;
  return pixels;
}

}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<std::uint64_t>{}(key.font);
  // The glyph id is shifted clear of the pixel size, which stays below 16 bits for sizes up to
  // Font::kMaxGlyphPixels: glyph 5 at 32 pixels gives 5 * 65536 + 32.
  h ^= std::hash<std::uint64_t>{}((std::uint64_t(key.glyph) << 16) ^ std::uint64_t(key.pixels)) + 0x9e3779b97f4a7c15ULL +
       (h << 6) + (h >> 2);
  return h;
}

GlyphAtlas::GlyphAtlas(GlyphAtlasSettings settings) : settings_(settings) {
  // Powers of two let doubling land exactly on the largest size: 256, 512, 1024, 2048.
  if (!PowerOfTwo(settings.firstPageSize) || !PowerOfTwo(settings.largestPageSize) ||
      settings.firstPageSize < kSmallestPage || settings.firstPageSize > settings.largestPageSize)
    throw std::invalid_argument(
        fmt::format(fmt::runtime(TextTexts::kBadAtlasSize), settings.firstPageSize, settings.largestPageSize));
  if (settings.maxPages < 1)
    throw std::invalid_argument(fmt::format(fmt::runtime(TextTexts::kBadAtlasPages), settings.maxPages));
  // From here on pages_ holds at least one page, which the calls to pages_.back() rely on.
  AddPage();
}

AtlasGlyph GlyphAtlas::Find(const Font& font, std::uint32_t glyph, int pixels) {
  const Key key{font.serial(), glyph, pixels};
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

  const GlyphBitmap bitmap = font.Rasterize(glyph, pixels);
  AtlasGlyph placed;
  placed.left = bitmap.left;
  placed.top = bitmap.top;
  placed.width = bitmap.width;
  placed.height = bitmap.height;
  const int cell_width = bitmap.width + 2 * kPadding;
  const int cell_height = bitmap.height + 2 * kPadding;
  const bool fits = cell_width <= settings_.largestPageSize && cell_height <= settings_.largestPageSize;
  // Undrawn glyphs are stored too, with page -1, so a space is rasterised once. A cell taller than
  // the largest page must stop here: no page could take it, and the loop below would empty the
  // atlas without end.
  if (bitmap.coverage.empty() || !fits) return glyphs_.emplace(key, placed).first->second;

  int x = 0, y = 0;
  while (!Place(pages_.back(), cell_width, cell_height, x, y)) {
    if (pages_.back().size < settings_.largestPageSize) {
      Grow(pages_.back());
    } else if (pageCount() < settings_.maxPages) {
      AddPage();
    } else {
      Empty();
    }
  }
  placed.page = pageCount() - 1;
  placed.x = x + kPadding;
  placed.y = y + kPadding;

  // Taken only after the loop, since AddPage and Empty can move or destroy pages.
  Page& page = pages_.back();
  std::vector<std::uint8_t>& pixels_of_page = Edit(page);
  // The bitmap's top row goes highest: pages are stored bottom row first.
  for (int row = 0; row < bitmap.height; ++row) {
    // For a glyph 3 rows high at y 5, row 0 lands on texel row 7 and row 2 on 5.
    const int texel_row = placed.y + bitmap.height - 1 - row;
    std::uint8_t* out = &pixels_of_page[(std::size_t(texel_row) * page.size + placed.x) * kChannels];
    const std::uint8_t* in = &bitmap.coverage[std::size_t(row) * bitmap.width];
    for (int column = 0; column < bitmap.width; ++column) out[column * kChannels + 3] = in[column];
  }
  // Stored last, because Empty in the loop would have wiped an earlier entry.
  return glyphs_.emplace(key, placed).first->second;
}

glm::vec4 GlyphAtlas::Uv(const AtlasGlyph& glyph) const {
  if (!glyph.drawn()) return {0, 0, 0, 0};
  const auto size = static_cast<float>(pages_.at(std::size_t(glyph.page)).size);
  return {glyph.x / size, glyph.y / size, (glyph.x + glyph.width) / size, (glyph.y + glyph.height) / size};
}

void GlyphAtlas::Upload() {
  for (Page& page : pages_) {
    if (page.edits.empty()) continue;
    page.texture->SetPixels(page.size, page.size, std::move(page.edits));
    // Empty edits mean the texture is up to date, and a moved-from vector is not promised to be
    // empty.
    page.edits = {};
  }
}

bool GlyphAtlas::Place(Page& page, int width, int height, int& x, int& y) {
  const bool room_above = page.shelvesTop + height <= page.size;
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves) {
    if (shelf.height < height || page.size - shelf.used < width) continue;
    // A cell 14 high takes a shelf up to 21 high while a new shelf has room above; after that any
    // shelf tall enough will do, the shortest first.
    if (room_above && shelf.height > height * kShelfWaste) continue;
    if (!best || shelf.height < best->height) best = &shelf;
  }
  if (!best && room_above) {
    page.shelves.push_back({page.shelvesTop, height, 0});
    page.shelvesTop += height;
    best = &page.shelves.back();
  }
  if (!best) return false;
  x = best->used;
  y = best->y;
  best->used += width;
  return true;
}

void GlyphAtlas::Grow(Page& page) {
  const std::vector<std::uint8_t>& old = page.edits.empty() ? page.texture->pixels() : page.edits;
  const int old_size = page.size;
  std::vector<std::uint8_t> grown = ClearPixels(old_size * 2);
  // The old rows go to the bottom left of the new page at twice the stride, so glyphs and shelves
  // keep their texel positions and only the uvs change.
  for (int row = 0; row < old_size; ++row)
    std::copy_n(&old[std::size_t(row) * old_size * kChannels], std::size_t(old_size) * kChannels,
                &grown[std::size_t(row) * old_size * 2 * kChannels]);
  page.size = old_size * 2;
  page.edits = std::move(grown);
  ++generation_;
}

void GlyphAtlas::AddPage() {
  Page page;
  page.size = settings_.firstPageSize;
  page.texture = std::make_shared<Texture>(fmt::format("glyph atlas page {}", pages_.size()), page.size, page.size,
                                           ClearPixels(page.size));
  page.texture->mipmaps = false;
  page.texture->wrap = TextureWrap::kClamp;
  page.texture->filter = TextureFilter::kBilinear;
  pages_.push_back(std::move(page));
}

void GlyphAtlas::Empty() {
  pages_.clear();
  glyphs_.clear();
  AddPage();
  ++generation_;
  ++emptyings_;
}

std::vector<std::uint8_t>& GlyphAtlas::Edit(Page& page) {
  if (page.edits.empty()) page.edits = page.texture->pixels();
  return page.edits;
}

}  // namespace engine
