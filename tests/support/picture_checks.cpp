/*
 * Measures colours and positions in rendered pictures so that tests can judge what was drawn.
 * Colours are compared by hue and saturation, or by the ratio of a pixel to its lit albedo, so a
 * moderate change in brightness does not upset the verdict. FindLayout takes the silhouette first,
 * then looks for the eyes inside it with HueSaturation and HueTurn. BoxEdge lists pixels that Mark
 * can paint into a picture.
 */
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
  // Greys leave here, black among them, so neither division below meets a zero.
  if (span <= 0) return {0.0f, 0.0f};
  // Adding 6 before the remainder keeps reds that lean towards blue positive: (1, 0, 0.5) gives
  // -0.5 + 6 = 5.5, so 330 degrees.
  const float sector = hi == c.r   ? std::fmod((c.g - c.b) / span + 6, 6.0f)
                       : hi == c.g ? (c.b - c.r) / span + 2
                                   : (c.r - c.g) / span + 4;
  return {sector * 60, span / hi};
}

// The shift by 540 folds the difference across 0 degrees: 350 and 10 give 880, then 160 after the
// remainder, and |160 - 180| = 20.
float HueTurn(float a, float b) { return std::fabs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f); }

bool Lighting::Draws(glm::vec3 pixel, glm::vec3 albedo) const {
  const glm::vec3 lit = albedo * light;
  if (std::max({lit.r, lit.g, lit.b}) < kDark) return std::max({pixel.r, pixel.g, pixel.b}) < kBlack;
  float lo = 1e9f, hi = 0;
  for (int c = 0; c < 3; ++c) {
    // A ratio to a nearly black channel would mostly be noise. The early return above ensures that
    // at least one channel gets past this.
    if (lit[c] < kDark) continue;
    const float k = pixel[c] / lit[c];
    lo = std::min(lo, k);
    hi = std::max(hi, k);
  }
  // With lit (0.8, 0.4, 0.04) and pixel (0.56, 0.3, 0.1) the factors are 0.7 and 0.75, blue being
  // skipped; 0.75 is below 0.7 * 1.12 = 0.784, so the pixel passes.
  return lo >= kLowest && hi <= kHighest && hi <= lo * kSpread;
}

void Mark(Image& image, const std::vector<glm::ivec2>& pixels, glm::u8vec3 colour) {
  for (glm::ivec2 p : pixels) {
    if (p.x < 0 || p.y < 0 || p.x >= image.width || p.y >= image.height) continue;
    std::uint8_t* q = &image.rgba[(std::size_t(p.y) * image.width + p.x) * 4];
    q[0] = colour.r, q[1] = colour.g, q[2] = colour.b;
  }
}

/// "HSB(h, s, b)", h in degrees, as avatar descriptions write colours.
glm::vec3 FromHsb(const std::string& text) {
  float h = 0, s = 0, b = 0;
  char comma;
  std::istringstream(text.substr(text.find('(') + 1)) >> h >> comma >> s >> comma >> b;
  const float c = b * s, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = b - c;
  const glm::vec3 sectors[] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  // HSB(210, 0.5, 0.8) gives c 0.4, x 0.2, m 0.4 and sector 3, so (0.4, 0.6, 0.8). The remainder
  // sends a hue of 360 back to sector 0.
  return sectors[static_cast<int>(h / 60.0f) % 6] + m;
}

/// Every `factor` x `factor` block averaged into one pixel.
Image Shrink(const Image& image, int factor) {
  Image small{image.width / factor, image.height / factor, {}};
  small.rgba.resize(std::size_t(small.width) * small.height * 4);
  const int area = factor * factor;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx) sum += image.at(x * factor + dx, y * factor + dy)[c];
        small.rgba[(std::size_t(y) * small.width + x) * 4 + c] = std::uint8_t((sum + area / 2) / area);
      }
  return small;
}

Layout FindLayout(const Image& image, glm::vec3 background, glm::vec3 eyeball) {
  Layout layout;
  const std::uint8_t bg[4] = {std::uint8_t(std::lround(background.r * 255)),
                              std::uint8_t(std::lround(background.g * 255)),
                              std::uint8_t(std::lround(background.b * 255)), 255};
  layout.silhouette = Covered(image, bg, /*tolerance=*/6);
  const Box& s = layout.silhouette;
  if (s.empty()) return layout;
  const auto [eye_hue, eye_saturation] = HueSaturation(eyeball);
  glm::vec2 sum[2] = {glm::vec2(0), glm::vec2(0)};
  int count[2] = {0, 0};
  for (int y = s.y0; y < s.y0 + (s.y1 - s.y0) / 2; ++y)
    for (int x = s.x0; x <= s.x1; ++x) {
      const auto [hue, saturation] = HueSaturation(Rgb(image.at(x, y)));
      if (HueTurn(hue, eye_hue) > 15 || saturation < eye_saturation * 0.5f) continue;
      const int side = x < s.cx() ? 0 : 1;
      sum[side] += glm::vec2(x, y);
      ++count[side];
    }
  layout.leftEyePixels = count[0];
  layout.rightEyePixels = count[1];
  // An eye without pixels keeps its zero position, so check the pixel counts before using it.
  if (count[0]) layout.leftEye = sum[0] / float(count[0]);
  if (count[1]) layout.rightEye = sum[1] / float(count[1]);
  return layout;
}

std::vector<glm::ivec2> BoxEdge(const Box& box) {
  std::vector<glm::ivec2> edge;
  for (int x = box.x0; x <= box.x1; ++x) edge.insert(edge.end(), {{x, box.y0}, {x, box.y1}});
  for (int y = box.y0; y <= box.y1; ++y) edge.insert(edge.end(), {{box.x0, y}, {box.x1, y}});
  return edge;
}

}  // namespace velnari_test
