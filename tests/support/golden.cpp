/*
 * Measures how far a drawn picture lies from a golden PNG and turns that into test results.
 * Compare and CompareNearby both fill an ImageDifference, whose per-pixel `largest` is what Over
 * and MeanIn later work on. MatchesGolden goes through Compare and gives a verdict, while
 * LoadGolden only hands the golden back for a test to judge. Both read the update variable from
 * the environment on each call.
 */
#include "support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace velnari_test {

namespace {

// The loops below index both pictures with offsets taken from one of them, so unequal sizes would
// read outside the smaller.
void RequireSameSize(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height)
    throw std::invalid_argument("pictures of different sizes: " + std::to_string(a.width) + " x " +
                                std::to_string(a.height) + " and " + std::to_string(b.width) + " x " +
                                std::to_string(b.height));
}

}  // namespace

ImageDifference Compare(const Image& a, const Image& b) {
  RequireSameSize(a, b);
  ImageDifference d;
  d.picture = Image{a.width, a.height, std::vector<std::uint8_t>(a.rgba.size())};
  d.largest.resize(a.rgba.size() / 4);
  double sum = 0;
  // `i` counts bytes, four to a pixel, so `i / 4` is the pixel's index in `largest`.
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int largest = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      const int diff = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
      largest = std::max(largest, diff);
      sum += diff;
    }
    d.max = std::max(d.max, largest);
    d.largest[i / 4] = static_cast<std::uint8_t>(largest);
    // A difference of 10 gives grey 40; from 64 on, the product passes 255 and is held at white.
    const auto grey = static_cast<std::uint8_t>(std::min(255, largest * 4));  // small faults made visible
    d.picture.rgba[i] = d.picture.rgba[i + 1] = d.picture.rgba[i + 2] = grey;
    // Opaque whatever the inputs' alpha, or the difference picture could not be seen.
    d.picture.rgba[i + 3] = 255;
  }
  // This mean is per channel: a one-pixel picture off by 8 in one channel gives 2. An empty
  // picture gives 0 rather than 0 / 0.
  d.mean = a.rgba.empty() ? 0 : sum / double(a.rgba.size());
  return d;
}

// The comparison is strict, so Over(0) counts the pixels that differ at all.
int ImageDifference::Over(int level) const {
  return static_cast<int>(std::count_if(largest.begin(), largest.end(), [level](std::uint8_t d) { return d > level; }));
}

double ImageDifference::MeanIn(const Box& box, int width) const {
  // The height is worked out from the number of pixels, so `width` must be that of the compared
  // pictures.
  const int height = width > 0 ? static_cast<int>(largest.size()) / width : 0;
  double sum = 0;
  int count = 0;
  // Both ends of the box are inclusive. An empty box runs no step, and the result is then 0.
  for (int y = std::max(0, box.y0); y <= std::min(height - 1, box.y1); ++y)
    for (int x = std::max(0, box.x0); x <= std::min(width - 1, box.x1); ++x, ++count) sum += largest[std::size_t(y) * width + x];
  return count ? sum / count : 0;
}

// The order of the arguments matters: a lone dot in `image` is measured, while a lone dot in
// `golden` is passed over because its neighbours match.
ImageDifference CompareNearby(const Image& golden, const Image& image, int reach) {
  RequireSameSize(golden, image);
  ImageDifference d;
  d.picture = Image{image.width, image.height, std::vector<std::uint8_t>(image.rgba.size())};
  d.largest.resize(image.rgba.size() / 4);
  double sum = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      // No channel difference exceeds 255, so the first candidate can only lower it. With `reach`
      // of 0 or more the pixel itself is among the candidates.
      int nearest = 255;
      // An exact match cannot be bettered, so both loops end at 0.
      for (int dy = -reach; dy <= reach && nearest > 0; ++dy)
        for (int dx = -reach; dx <= reach && nearest > 0; ++dx) {
          const int gx = x + dx, gy = y + dy;
          // Pixels at the border have fewer candidates: with a reach of 1, a corner has 4 instead
          // of 9.
          if (gx < 0 || gy < 0 || gx >= golden.width || gy >= golden.height) continue;
          const std::uint8_t* q = golden.at(gx, gy);
          // Each candidate is judged as a whole pixel, so red cannot match one neighbour and green
          // another.
          int largest = 0;
          for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(int(p[c]) - int(q[c])));
          nearest = std::min(nearest, largest);
        }
      const std::size_t i = std::size_t(y) * image.width + x;
      d.largest[i] = static_cast<std::uint8_t>(nearest);
      d.max = std::max(d.max, nearest);
      sum += nearest;
      const auto grey = static_cast<std::uint8_t>(std::min(255, nearest * 4));
      d.picture.rgba[i * 4] = d.picture.rgba[i * 4 + 1] = d.picture.rgba[i * 4 + 2] = grey;
      d.picture.rgba[i * 4 + 3] = 255;
    }
  d.mean = d.largest.empty() ? 0 : sum / double(d.largest.size());
  return d;
}

Image LoadGolden(const std::string& name, const Image& image) {
  const std::filesystem::path golden = std::filesystem::path(VELNARI_GOLDEN_DIR) / (name + ".png");
  const char* update = std::getenv("VELNARI_UPDATE_GOLDEN");
  // Only the exact value "1" updates. Writing comes before the existence check, so a new golden
  // can be made this way.
  if (update && std::string(update) == "1") WritePng(golden, image);
  if (!std::filesystem::exists(golden))
    throw std::runtime_error("no golden " + golden.string() + "; run with VELNARI_UPDATE_GOLDEN=1 to write it");
  return ReadPng(golden);
}

::testing::AssertionResult MatchesGolden(const std::string& name, const Image& image, GoldenLimits limits) {
  const std::filesystem::path golden = std::filesystem::path(VELNARI_GOLDEN_DIR) / (name + ".png");
  const char* update = std::getenv("VELNARI_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    WritePng(golden, image);
    return ::testing::AssertionSuccess() << "wrote " << golden.string();
  }
  if (!std::filesystem::exists(golden))
    return ::testing::AssertionFailure() << "no golden " << golden.string()
                                         << "; run with VELNARI_UPDATE_GOLDEN=1 to write it";
  const Image expected = ReadPng(golden);
  // Checked here so that a wrong size is reported as a failed assertion; Compare would throw.
  if (expected.width != image.width || expected.height != image.height)
    return ::testing::AssertionFailure() << name << ": " << image.width << " x " << image.height
                                         << " drawn, the golden is " << expected.width << " x " << expected.height;
  const ImageDifference d = Compare(expected, image);
  // Both limits are inclusive and both must hold. Under the defaults, one channel off by 30 in a
  // 64 x 64 picture fails on the maximum, though the mean is only about 0.002.
  if (d.max <= limits.maxDifference && d.mean <= limits.meanDifference) return ::testing::AssertionSuccess();
  const std::filesystem::path out = std::filesystem::path(VELNARI_GOLDEN_OUT_DIR);
  WritePng(out / (name + ".actual.png"), image);
  WritePng(out / (name + ".diff.png"), d.picture);
  return ::testing::AssertionFailure() << name << ": largest difference " << d.max << " (limit "
                                       << limits.maxDifference << "), mean " << d.mean << " (limit "
                                       << limits.meanDifference << "); see " << (out / name).string()
                                       << ".actual.png and .diff.png";
}

std::filesystem::path WriteForReview(const std::string& name, const Image& image) {
  const std::filesystem::path out = std::filesystem::path(VELNARI_GOLDEN_OUT_DIR);
  const std::filesystem::path file = out / (name + ".png");
  WritePng(file, image);
  return file;
}

}  // namespace velnari_test
