/*
 * Checks that the default font and the glyph atlas belong to one run of the engine. Each test
 * starts an engine on a chosen packaged folder, asks the global accessors, then destroys that
 * engine and starts another. Within a run the first answer stands, be it a font or a failure; a
 * new run begins afresh.
 */
#include "engine/text/default_font.h"

#include <future>
#include <memory>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "support/temp_dir.h"

namespace {

std::unique_ptr<engine::Engine> StartWith(const std::filesystem::path& packaged, const velnari_test::TempDir& dir) {
  engine::EngineSettings settings;
  settings.packaged_data = packaged;
  settings.persistent_data = dir.path();
  return std::make_unique<engine::Engine>(settings);
}

TEST(DefaultFont, IsThePackagedChineseFaceOpenedOnceARun) {
  velnari_test::TempDir dir;
  auto engine = StartWith(VELNARI_TEST_PACKAGED_DIR, dir);
  const std::shared_ptr<const engine::Font> font = engine::DefaultFont();
  EXPECT_EQ(font->familyName(), "Noto Sans CJK SC");
  EXPECT_EQ(engine::DefaultFont(), font);
  engine::RunGlyphAtlas().Find(*font, font->GlyphFor(U'录'), 20);
  EXPECT_EQ(engine::RunGlyphAtlas().glyphCount(), 1u);
  // std::async with launch::async runs the call on another thread, and get() rethrows here what it
  // threw: the font may not be asked for there.
  EXPECT_THROW(std::async(std::launch::async, [] { engine::DefaultFont(); }).get(), std::logic_error);

  // The first engine must end before the next is built; assigning alone would have both alive at
  // once.
  engine.reset();
  engine = StartWith(VELNARI_TEST_PACKAGED_DIR, dir);
  EXPECT_EQ(engine::RunGlyphAtlas().glyphCount(), 0u) << "a new run, a new atlas";
  // The old font is still held here, so its serial can be compared with the new one's.
  EXPECT_NE(engine::DefaultFont()->serial(), font->serial());
}

TEST(DefaultFont, MissingFromThePackagedDataFailsTheSameWayAtEveryAsk) {
  velnari_test::TempDir dir;
  auto engine = StartWith(dir / "packaged", dir);
  EXPECT_THAT([] { engine::DefaultFont(); },
              testing::ThrowsMessage<engine::FontError>(testing::HasSubstr("NotoSansCJK-Regular.ttc: cannot be read")));
  // Put there now, it is still not tried again in this run.
  std::filesystem::create_directories(dir / "packaged" / "fonts");
  std::filesystem::copy_file(std::filesystem::path(VELNARI_TEST_PACKAGED_DIR) / engine::kDefaultFontFile,
                             dir / "packaged" / engine::kDefaultFontFile);
  EXPECT_THROW(engine::DefaultFont(), engine::FontError);
  engine.reset();
  engine = StartWith(dir / "packaged", dir);
  EXPECT_NO_THROW(engine::DefaultFont());
}

}  // namespace
