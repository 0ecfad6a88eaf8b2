#pragma once

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace Velnari {

/// The screen's size in pixels, as the host set it when it started the
/// engine. Throws std::logic_error when no engine runs.
inline glm::vec2 ScreenSize() {
  const engine::EngineSettings& settings = engine::Engine::Current().settings();
  return {static_cast<float>(settings.screen_width), static_cast<float>(settings.screen_height)};
}

}  // namespace Velnari
