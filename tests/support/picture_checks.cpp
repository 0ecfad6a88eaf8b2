#include "support/picture_checks.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace velnari_test {

std::string Text(glm::vec3 c) {
  std::ostringstream out;
  out.precision(3);
  out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  return out.str();
}

std::pair<float, float> HueSaturation(glm::vec3 c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), span = hi - lo;
  if (span <= 0) return {0.0f, 0.0f};
  const float sector = hi == c.r   ? std::fmod((c.g - c.b) / span + 6, 6.0f)
                       : hi == c.g ? (c.b - c.r) / span + 2
                                   : (c.r - c.g) / span + 4;
  return {sector * 60, span / hi};
}

float HueTurn(float a, float b) { return std::fabs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f); }

bool Lighting::Draws(glm::vec3 pixel, glm::vec3 albedo) const {
  const glm::vec3 lit = albedo * light;
  if (std::max({lit.r, lit.g, lit.b}) < kDark) return std::max({pixel.r, pixel.g, pixel.b}) < kBlack;
  float lo = 1e9f, hi = 0;
  for (int c = 0; c < 3; ++c) {
    if (lit[c] < kDark) continue;
    const float k = pixel[c] / lit[c];
    lo = std::min(lo, k);
    hi = std::max(hi, k);
  }
  return lo >= kLowest && hi <= kHighest && hi <= lo * kSpread;
}

void Mark(Image& image, const std::vector<glm::ivec2>& pixels, glm::u8vec3 colour) {
  for (glm::ivec2 p : pixels) {
    if (p.x < 0 || p.y < 0 || p.x >= image.width || p.y >= image.height) continue;
    std::uint8_t* q = &image.rgba[(std::size_t(p.y) * image.width + p.x) * 4];
    q[0] = colour.r, q[1] = colour.g, q[2] = colour.b;
  }
}

}  // namespace velnari_test
