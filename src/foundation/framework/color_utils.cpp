/*
 * Converts one colour at a time between hue, saturation and brightness and red, green and blue,
 * without shared state. The two directions use different scales: RGB2HSB takes components up to
 * 255, while HSB2RGB gives them up to 1, so a round trip has to multiply by 255 in between.
 */
#include "foundation/framework/color_utils.h"

#include <algorithm>
#include <cmath>

namespace Velnari::DIradi {
namespace {

constexpr float kFullTurn = 360;
constexpr float kSectorDegrees = 60;
constexpr float kSectors = 6;
constexpr float kMaxComponent = 255;

bool Within(float value, float high) { return value >= 0 && value <= high; }  // false for NaN

}  // namespace

std::optional<std::array<float, 3>> ColorUtils::HSB2RGB(float h, float s, float v) {
  if (!Within(h, kFullTurn) || !Within(s, 1) || !Within(v, 1)) return std::nullopt;
  // Reduced first, so that 360 degrees is sector 0 again.
  const float reduced = std::fmod(h / kSectorDegrees, kSectors);
  const float sector = std::floor(reduced);
  const float f = reduced - sector;
  // For h = 90, s = 1, v = 1, reduced is 1.5, so sector is 1, f is 0.5, p is 0 and q is 0.5, which
  // gives {0.5, 1, 0}.
  const float p = v * (1 - s);
  const float q = v * (1 - f * s);
  const float t = v * (1 - (1 - f) * s);
  switch (static_cast<int>(sector)) {
    case 0: return std::array{v, t, p};
    case 1: return std::array{q, v, p};
    case 2: return std::array{p, v, t};
    case 3: return std::array{p, q, v};
    case 4: return std::array{t, p, v};
    default: return std::array{v, p, q};
  }
}

std::array<float, 3> ColorUtils::RGB2HSB(float r, float g, float b) {
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float d = max - min;
  float hue = 0;  // a grey has no hue
  if (d > 0) {
    // On a tie red wins over green and green over blue. Magenta (255, 0, 255) takes this branch:
    // -60 + 360 = 300.
    if (max == r)
      hue = kSectorDegrees * (g - b) / d + (g < b ? kFullTurn : 0);
    else if (max == g)
      hue = 2 * kSectorDegrees + kSectorDegrees * (b - r) / d;
    else
      hue = 4 * kSectorDegrees + kSectorDegrees * (r - g) / d;
  }
  const float saturation = max > 0 ? d / max : 0;
  return {hue, saturation, max / kMaxComponent};
}

}  // namespace Velnari::DIradi
