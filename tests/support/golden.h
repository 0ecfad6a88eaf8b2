#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
  Image picture;                      // each pixel's difference, four times as bright as grey
  std::vector<std::uint8_t> largest;  // each pixel's difference: the largest of its channels'

  /// How many pixels differ by more than `level`.
  int Over(int level) const;
  /// The mean of `largest` inside a box (clipped to the picture).
  double MeanIn(const Box& box, int width) const;
};
/// Throws std::invalid_argument when the sizes differ.
ImageDifference Compare(const Image& a, const Image& b);
/// As Compare, but each pixel of `image` against the nearest match among
/// `golden`'s pixels within `reach` of it: what moving the picture by under
/// a pixel, or an edge by one, does not change, so a change of colour shows
/// even where such noise is larger. `mean` is of `largest`.
ImageDifference CompareNearby(const Image& golden, const Image& image, int reach = 1);

/// tests/golden/NAME.png, for tests that compare in their own way; with
/// VELNARI_UPDATE_GOLDEN=1 in the environment `image` is written there
/// first. Throws std::runtime_error when there is none.
Image LoadGolden(const std::string& name, const Image& image);

/// Compares `image` with tests/golden/NAME.png. With VELNARI_UPDATE_GOLDEN=1
/// in the environment it writes the golden instead (and passes); without it
/// a missing golden fails. A failure writes NAME.actual.png and NAME.diff.png
/// into the build's golden-out folder and says where.
::testing::AssertionResult MatchesGolden(const std::string& name, const Image& image, GoldenLimits limits = {});

/// Writes `image` as NAME.png into the build's golden-out folder, so that a
/// failing picture test shows what it saw; returns the file.
std::filesystem::path WriteForReview(const std::string& name, const Image& image);

}  // namespace velnari_test
