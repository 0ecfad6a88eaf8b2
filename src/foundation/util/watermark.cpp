#include "foundation/util/watermark.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/assets/texture.h"

namespace Velnari::Utils {
namespace {

constexpr int kChannels = 4;
constexpr float kMax = 255.0f;

std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, kMax))); }

}  // namespace

void Watermark::Combine(const engine::Texture& watermark, engine::Texture& target) {
  const auto& mark = watermark.pixels();
  if (mark.empty() || target.pixels().empty()) return;
  std::vector<std::uint8_t> pixels = target.pixels();
  const int width = std::min(watermark.width(), target.width());
  const int height = std::min(watermark.height(), target.height());
  // Pixel rows run from the bottom, so the lower-left block is the first rows.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t w = (static_cast<std::size_t>(y) * watermark.width() + x) * kChannels;
      const std::size_t t = (static_cast<std::size_t>(y) * target.width() + x) * kChannels;
      const float wa = mark[w + 3] / kMax;
      for (int c = 0; c < 3; ++c) pixels[t + c] = ToByte(mark[w + c] * wa + pixels[t + c] * (1 - wa));
      pixels[t + 3] = ToByte(kMax * (wa + pixels[t + 3] / kMax * (1 - wa)));
    }
  target.SetPixels(target.width(), target.height(), std::move(pixels));
}

}  // namespace Velnari::Utils
