/*
 * Opens a font face, shapes text with HarfBuzz and draws glyphs with FreeType, both working on the
 * same loaded face. All that belongs to the face sits in one object that is filled before the Font
 * owning it is built, so a Font exists only after a load has succeeded. Shaping gives positions in
 * ems, whatever the pixel size, while drawing takes a size per call, so a caller scales the shaped
 * positions itself.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include "engine/text/text_texts.h"

namespace engine {
namespace {

std::atomic<std::uint64_t> g_next_serial{1};

// FreeType's error for a file that cannot be opened at all.
constexpr FT_Error kCannotOpenResource = 0x01;
// A face index that asks FreeType only how many faces the file holds.
constexpr FT_Long kCountFaces = -1;
constexpr int kGreyLevels = 256;

}  // namespace

struct Font::Impl {
  // Also runs for a half-loaded font when Load throws, hence the checks. The shaper holds a
  // reference to the face, and the face belongs to the library, so they are released in that
  // order.
  ~Impl() {
    if (shaper) hb_font_destroy(shaper);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  std::string source;                // the file, for error texts
  // FreeType reads from this buffer without copying it, so it is filled before Load and must stay
  // unchanged for as long as `face` lives.
  std::vector<std::uint8_t> bytes;   // the file's bytes, for a font opened from memory
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  hb_language_t language = nullptr;
  std::uint64_t serial = 0;
  int face_index = 0;
  int face_count = 0;
  float units_per_em = 1;
  FontMetrics metrics;

  // An empty path means the font came from memory, even if `bytes` is empty, so no file is tried
  // then.
  FT_Error OpenFace(FT_Long index, FT_Face* out, const std::filesystem::path& file) const {
    if (!bytes.empty() || file.empty())
      return FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, out);
    return FT_New_Face(library, file.c_str(), index, out);
  }

  /// Opens face `index` of the file or of `bytes`; throws FontError.
  void Load(const std::filesystem::path& file, int index) {
    if (const FT_Error error = FT_Init_FreeType(&library))
      throw FontError(fmt::format(fmt::runtime(TextTexts::kNoFreeType), error));
    // The probe only learns how many faces there are, so that a bad index gets an error of its
    // own: with 10 faces, 0 to 9 pass.
    FT_Face probe = nullptr;
    if (const FT_Error error = OpenFace(kCountFaces, &probe, file)) {
      if (error == kCannotOpenResource) throw FontError(fmt::format(fmt::runtime(TextTexts::kCannotRead), source));
      throw FontError(fmt::format(fmt::runtime(TextTexts::kNotAFont), source, error));
    }
    face_count = static_cast<int>(probe->num_faces);
    FT_Done_Face(probe);
    if (index < 0 || index >= face_count)
      throw FontError(fmt::format(fmt::runtime(TextTexts::kNoSuchFace), source, face_count, face_count - 1, index));
    if (const FT_Error error = OpenFace(index, &face, file))
      throw FontError(fmt::format(fmt::runtime(TextTexts::kNotAFont), source, error));
    // The metrics and Shape divide by the em size, which a font made only of bitmaps does not
    // have.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
      throw FontError(fmt::format(fmt::runtime(TextTexts::kNotScalable), source, index));
    face_index = index;
    units_per_em = face->units_per_EM;

    // The shaper reads the face's tables through FreeType, so the file is
    // opened once. It works in font units: shaping does not depend on the
    // size, so text is shaped once and laid out at any size.
    hb_face_t* tables = hb_ft_face_create_referenced(face);
    shaper = hb_font_create(tables);
    hb_face_destroy(tables);
    if (!shaper || hb_font_get_empty() == shaper)
      throw FontError(fmt::format(fmt::runtime(TextTexts::kNoShaping), source, index));
    // Advances come from the font's own tables, so the pixel size that Rasterize sets on the
    // shared face does not reach them.
    hb_ot_font_set_funcs(shaper);
    hb_font_set_scale(shaper, face->units_per_EM, face->units_per_EM);
    // No language: the face's own forms, whatever the process's locale.
    language = hb_language_from_string("und", -1);

    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(shaper, &extents) && extents.ascender > extents.descender) {
      metrics = {extents.ascender / units_per_em, extents.descender / units_per_em, extents.line_gap / units_per_em};
    } else {
      // Without usable horizontal extents, the gap is what the line height leaves over: a height
      // of 1200 with ascender 900 and descender -200 gives 100 units, or 0.1 at 1000 units per em.
      metrics = {face->ascender / units_per_em, face->descender / units_per_em,
                 (face->height - face->ascender + face->descender) / units_per_em};
    }
    serial = g_next_serial++;
  }
};

// The base is built before `impl_`, so `impl->source` is read before the move empties `impl`.
Font::Font(std::unique_ptr<Impl> impl) : Asset(impl->source), impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Open(const std::filesystem::path& file, int face) {
  auto impl = std::make_unique<Impl>();
  impl->source = file.string();
  impl->Load(file, face);
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::FromBytes(std::string name, std::vector<std::uint8_t> bytes, int face) {
  auto impl = std::make_unique<Impl>();
  impl->source = std::move(name);
  impl->bytes = std::move(bytes);
  impl->Load({}, face);
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::uint64_t Font::serial() const { return impl_->serial; }
int Font::face() const { return impl_->face_index; }
int Font::faceCount() const { return impl_->face_count; }
std::string Font::familyName() const { return impl_->face->family_name ? impl_->face->family_name : ""; }
const FontMetrics& Font::metrics() const { return impl_->metrics; }

// Looks the character up by itself, without substitutions, so Shape may pick another glyph for it
// in context.
std::uint32_t Font::GlyphFor(char32_t character) const {
  hb_codepoint_t glyph = kMissingGlyph;
  return hb_font_get_nominal_glyph(impl_->shaper, character, &glyph) ? glyph : kMissingGlyph;
}

// Clusters in the result are indices into `text`, and advances and offsets are in ems: 500 units
// at 1000 per em become 0.5.
std::vector<ShapedGlyph> Font::Shape(std::span<const char32_t> text) const {
  std::vector<ShapedGlyph> shaped;
  if (text.empty()) return shaped;
  hb_buffer_t* buffer = hb_buffer_create();
  const auto length = static_cast<int>(text.size());
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), length, 0, length);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_language(buffer, impl_->language);
  // Fills in only what is still unset, here the script, so direction and language have to be set
  // before it.
  hb_buffer_guess_segment_properties(buffer);
  // Clusters stay one character each where no ligature joins them, so a
  // line may break between any two characters.
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  hb_shape(impl_->shaper, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  const float em = impl_->units_per_em;
  shaped.reserve(count);
  for (unsigned i = 0; i < count; ++i)
    shaped.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance / em, positions[i].x_offset / em,
                      positions[i].y_offset / em});
  hb_buffer_destroy(buffer);
  return shaped;
}

// Returns an empty bitmap both for a glyph with nothing to draw, such as a space, and for one that
// fails to load or render. A call changes the face's size and its single glyph slot, so calls on
// one font must not overlap.
GlyphBitmap Font::Rasterize(std::uint32_t glyph, int pixels) const {
  GlyphBitmap bitmap;
  FT_Face face = impl_->face;
  pixels = std::clamp(pixels, 1, kMaxGlyphPixels);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels))) return bitmap;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP)) return bitmap;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT)) return bitmap;
  const FT_Bitmap& drawn = face->glyph->bitmap;
  const bool grey = drawn.pixel_mode == FT_PIXEL_MODE_GRAY && drawn.num_grays == kGreyLevels;
  const bool mono = drawn.pixel_mode == FT_PIXEL_MODE_MONO;
  if ((!grey && !mono) || drawn.width == 0 || drawn.rows == 0) return bitmap;

  bitmap.width = static_cast<int>(drawn.width);
  bitmap.height = static_cast<int>(drawn.rows);
  bitmap.left = face->glyph->bitmap_left;
  bitmap.top = face->glyph->bitmap_top;
  bitmap.coverage.resize(std::size_t(bitmap.width) * bitmap.height);
  // A negative pitch stores the rows bottom first, from the buffer's start.
  const unsigned char* top_row =
      drawn.pitch < 0 ? drawn.buffer + std::ptrdiff_t(-drawn.pitch) * (bitmap.height - 1) : drawn.buffer;
  for (int y = 0; y < bitmap.height; ++y) {
    const unsigned char* row = top_row + std::ptrdiff_t(drawn.pitch) * y;
    std::uint8_t* out = &bitmap.coverage[std::size_t(y) * bitmap.width];
    if (grey) {
      // Rows are copied singly because FreeType may pad them, while `coverage` is packed.
      std::memcpy(out, row, std::size_t(bitmap.width));
    } else {
      // Eight pixels share a byte, the leftmost in the highest bit: x = 10 tests 0x80 >> 2 = 0x20
      // of byte 1.
      for (int x = 0; x < bitmap.width; ++x) out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    }
  }
  return bitmap;
}

}  // namespace engine
