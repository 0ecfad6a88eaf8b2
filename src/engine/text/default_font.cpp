#include "engine/text/default_font.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_texts.h"

namespace engine {
namespace {

/// What text keeps for a run: the default font once opened (or why it
/// could not be), and the shared atlas.
struct RunText {
  std::shared_ptr<const Font> font;
  std::optional<std::string> failure;
  GlyphAtlas atlas;
};

RunText& Run() {
  Engine& engine = Engine::Current();
  if (!engine.OnEngineThread()) throw std::logic_error(TextTexts::kNotEngineThread);
  return engine.Local<RunText>();
}

}  // namespace

std::shared_ptr<const Font> DefaultFont() {
  RunText& run = Run();
  if (run.font) return run.font;
  if (run.failure) throw FontError(*run.failure);
  try {
    run.font = Font::Open(Engine::Current().settings().packaged_data / kDefaultFontFile, kDefaultFontFace);
  } catch (const FontError& e) {
    run.failure = e.what();
    throw;
  }
  return run.font;
}

GlyphAtlas& RunGlyphAtlas() { return Run().atlas; }

}  // namespace engine
