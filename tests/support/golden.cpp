#include "support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace velnari_test {

ImageDifference Compare(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height)
    throw std::invalid_argument("pictures of different sizes: " + std::to_string(a.width) + " x " +
                                std::to_string(a.height) + " and " + std::to_string(b.width) + " x " +
                                std::to_string(b.height));
  ImageDifference d;
  d.picture = Image{a.width, a.height, std::vector<std::uint8_t>(a.rgba.size())};
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int largest = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      const int diff = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
      largest = std::max(largest, diff);
      sum += diff;
    }
    d.max = std::max(d.max, largest);
    const auto grey = static_cast<std::uint8_t>(std::min(255, largest * 4));  // small faults made visible
    d.picture.rgba[i] = d.picture.rgba[i + 1] = d.picture.rgba[i + 2] = grey;
    d.picture.rgba[i + 3] = 255;
  }
  d.mean = a.rgba.empty() ? 0 : sum / double(a.rgba.size());
  return d;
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
  if (expected.width != image.width || expected.height != image.height)
    return ::testing::AssertionFailure() << name << ": " << image.width << " x " << image.height
                                         << " drawn, the golden is " << expected.width << " x " << expected.height;
  const ImageDifference d = Compare(expected, image);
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
