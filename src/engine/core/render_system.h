#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// What draws the cameras. The app installs one in the running engine; the
/// engine owns it, calls `Render` at step 8 of every frame and destroys it
/// after everything else it holds. The engine core knows nothing more of
/// drawing than this.
class RenderSystem {
 public:
  virtual ~RenderSystem() = default;

  /// Step 8: draws every camera that must draw in this frame.
  virtual void Render() = 0;

  /// Copies the screen as drawn after the last frame into `rgba`, 4 bytes a
  /// pixel, top row first; drawing it first when it is not yet drawn.
  /// Throws std::invalid_argument when `size` is below width * height * 4.
  virtual void ReadScreen(std::uint8_t* rgba, std::size_t size) = 0;
};

}  // namespace engine
