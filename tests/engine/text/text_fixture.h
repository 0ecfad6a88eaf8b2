#pragma once

#include <memory>

#include "engine/text/font.h"

namespace velnari_test {

/// The packaged font's Simplified Chinese face, opened once for the tests.
inline const std::shared_ptr<const engine::Font>& PackagedCjkFont() {
  static const std::shared_ptr<const engine::Font> font = engine::Font::Open(VELNARI_TEST_FONT, 2);
  return font;
}

}  // namespace velnari_test
