#pragma once

namespace engine {
class Texture;
}

namespace Velnari::Utils {

/// Lays one picture over another's lower-left corner.
class Watermark {
 public:
  /// Over the block as wide and as high as the smaller of the two, each
  /// target colour channel becomes watermark × watermark alpha + target ×
  /// (1 − watermark alpha), and its alpha wa + ta × (1 − wa) ("over").
  /// Textures without pixels (GPU-only) are left alone.
  static void Combine(const engine::Texture& watermark, engine::Texture& target);
};

}  // namespace Velnari::Utils
