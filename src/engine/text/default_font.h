#pragma once

#include <memory>

namespace engine {

class Font;
class GlyphAtlas;

/// The font text uses unless told otherwise, in the packaged data: Noto
/// Sans CJK, whose face 2 (Simplified Chinese) covers Latin too.
inline constexpr const char* kDefaultFontFile = "fonts/NotoSansCJK-Regular.ttc";
inline constexpr int kDefaultFontFace = 2;

/// The running engine's default font, opened on first ask. A failure (the
/// file missing, say) is remembered for the run and thrown again as the
/// same FontError at every ask, without trying the file again. Engine
/// thread only.
std::shared_ptr<const Font> DefaultFont();

/// The glyph atlas that all text of the running engine shares, with the
/// default settings. Engine thread only.
GlyphAtlas& RunGlyphAtlas();

}  // namespace engine
