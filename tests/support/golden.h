#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/images.h"

namespace velnari_test {

/// How far a picture may stray from its golden: the largest difference of
/// one channel at one pixel, and the mean over all channels of all pixels.
struct GoldenLimits {
  int maxDifference = 24;
  double meanDifference = 0.5;
};

struct ImageDifference {
  int max = 0;
  double mean = 0;
  Image picture;  // each pixel the largest difference of its channels, as grey
};
/// Throws std::invalid_argument when the sizes differ.
ImageDifference Compare(const Image& a, const Image& b);

/// Compares `image` with tests/golden/NAME.png. With VELNARI_UPDATE_GOLDEN=1
/// in the environment it writes the golden instead (and passes); without it
/// a missing golden fails. A failure writes NAME.actual.png and NAME.diff.png
/// into the build's golden-out folder and says where.
::testing::AssertionResult MatchesGolden(const std::string& name, const Image& image, GoldenLimits limits = {});

/// Writes `image` as NAME.png into the build's golden-out folder, so that a
/// failing picture test shows what it saw; returns the file.
std::filesystem::path WriteForReview(const std::string& name, const Image& image);

}  // namespace velnari_test
