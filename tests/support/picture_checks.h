#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "support/images.h"

namespace velnari_test {

/// A pixel's colour, 0 to 1 a channel.
inline glm::vec3 Rgb(const std::uint8_t* p) { return glm::vec3(p[0], p[1], p[2]) / 255.0f; }

/// "(r, g, b)", three digits each, for failure messages.
std::string Text(glm::vec3 colour);

/// Hue in degrees (0 to 360) and saturation (0 to 1); grey is (0, 0).
std::pair<float, float> HueSaturation(glm::vec3 colour);
/// How far apart two hues lie round the circle, in degrees (0 to 180).
float HueTurn(float a, float b);

/// How the cartoon lighting draws a surface: its albedo times the key
/// light's colour times one factor, the same for every channel, between the
/// shaded tone (0.62 of full light) and full light. A texture that darkens
/// the surface lowers the factor; the rim of light along the silhouette
/// raises it, so patches keep away from silhouettes.
struct Lighting {
  glm::vec3 light{1.0f};
  static constexpr float kLowest = 0.45f, kHighest = 1.15f;
  static constexpr float kSpread = 1.12f;  // the largest channel's factor over the smallest
  static constexpr float kDark = 0.08f;    // a lit channel this dark says nothing of the colour
  static constexpr float kBlack = 0.11f;   // the brightest channel a black surface shows

  bool Draws(glm::vec3 pixel, glm::vec3 albedo) const;
};

/// What a search looked at and how much of it showed the part's colour;
/// `marks` are the pixels found, to draw on the regions picture.
struct Found {
  int looked = 0, matching = 0;
  glm::vec3 mean{0};  // of the pixels looked at
  std::vector<glm::ivec2> marks;

  double share() const { return looked ? double(matching) / looked : 0; }
  void Add(glm::vec3 pixel, bool matches) {
    mean = (mean * float(looked) + pixel) / float(looked + 1);
    ++looked;
    matching += matches;
  }
};

/// "HSB(h, s, b)", h in degrees, as avatar descriptions write colours.
glm::vec3 FromHsb(const std::string& text);

/// Every `factor` x `factor` block averaged into one pixel.
Image Shrink(const Image& image, int factor);

/// Where an avatar stands in a picture of it facing the camera.
struct Layout {
  Box silhouette;                      // what is not the scene's background
  glm::vec2 leftEye{0}, rightEye{0};  // centres of the eyeball colour, left and right in the picture
  int leftEyePixels = 0, rightEyePixels = 0;

  float eyeSpan() const { return rightEye.x - leftEye.x; }
  glm::vec2 middle() const { return (leftEye + rightEye) / 2.0f; }
};
/// The silhouette against `background`, and the eyes: pixels of the
/// eyeball's hue in its upper half, either side of its middle. A lens over
/// an eye keeps its hue; eye whites and skin under a lens are too pale to
/// count. Nothing found leaves the layout empty.
Layout FindLayout(const Image& image, glm::vec3 background, glm::vec3 eyeball);

/// The pixels along the edge of a box (inclusive), to mark it.
std::vector<glm::ivec2> BoxEdge(const Box& box);

/// Paints `pixels` (top row 0) in `colour`, to show where a test looked;
/// pixels off the picture are skipped.
void Mark(Image& image, const std::vector<glm::ivec2>& pixels, glm::u8vec3 colour);

}  // namespace velnari_test
