#include "engine/assets/mip_levels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/assets/bundle_errors.h"

namespace engine {
namespace {

constexpr int kChannels = 4;
constexpr int kByteValues = 256;
constexpr float kMaxByte = 255.0f;
constexpr int kGuesses = 4096;
/// A texel below covers at most three texels above along a side: two and
/// two halves when the side above is odd (three whole ones for 3 to 1).
constexpr int kMostTaps = 3;

/// sRGB's transfer function over bytes, both ways.
class SrgbTables {
 public:
  SrgbTables() {
    for (int b = 0; b < kByteValues; ++b) linear_[std::size_t(b)] = ToLinear(b / double(kMaxByte));
    for (int b = 0; b + 1 < kByteValues; ++b) starts_[std::size_t(b)] = ToLinear((b + 0.5) / double(kMaxByte));
    for (int i = 0; i < kGuesses; ++i)
      guesses_[std::size_t(i)] = static_cast<std::uint8_t>(
          std::upper_bound(starts_.begin(), starts_.end(), float(i) / (kGuesses - 1)) - starts_.begin());
  }
  float Linear(std::uint8_t byte) const { return linear_[byte]; }
  /// The byte whose sRGB value is nearest to linear light `light`, as
  /// rounding the encoded value would give: a guess from a fine table of
  /// light, moved to the byte whose span holds `light` (a step or two at
  /// most, where the bytes are densest).
  std::uint8_t Byte(float light) const {
    const float clamped = std::clamp(light, 0.0f, 1.0f);
    int b = guesses_[std::size_t(clamped * (kGuesses - 1))];
    while (b < kByteValues - 1 && clamped >= starts_[std::size_t(b)]) ++b;
    while (b > 0 && clamped < starts_[std::size_t(b - 1)]) --b;
    return static_cast<std::uint8_t>(b);
  }

 private:
  static float ToLinear(double v) {
    constexpr double kToe = 0.04045, kToeSlope = 12.92, kOffset = 0.055, kGamma = 2.4;
    return static_cast<float>(v <= kToe ? v / kToeSlope : std::pow((v + kOffset) / (1 + kOffset), kGamma));
  }
  std::array<float, kByteValues> linear_{};
  std::array<float, kByteValues - 1> starts_{};  // the light at which byte b + 1 begins
  std::array<std::uint8_t, kGuesses> guesses_{};  // the byte at light i / (kGuesses - 1)
};

const SrgbTables& Srgb() {
  static const SrgbTables tables;
  return tables;
}

struct Tap {
  int at = 0;
  float weight = 0;
};
struct Taps {
  std::array<Tap, kMostTaps> taps;
  int count = 0;
};

/// For each texel below along one side, the texels above that it covers and
/// the share of each, summing to 1. Counted in whole units (a texel above
/// spans `to` of them, one below spans `from`), so no share is lost to
/// rounding.
std::vector<Taps> SideTaps(int from, int to) {
  std::vector<Taps> sides(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    const long begin = long(i) * from, end = long(i + 1) * from;
    Taps& taps = sides[static_cast<std::size_t>(i)];
    for (long at = begin / to; at < from && at * to < end; ++at) {
      const long cover = std::min((at + 1) * to, end) - std::max(at * to, begin);
      taps.taps[static_cast<std::size_t>(taps.count++)] = {static_cast<int>(at), float(cover) / float(from)};
    }
  }
  return sides;
}

std::uint8_t RoundByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, kMaxByte))); }

/// Colour channels are summed as light; alpha, and data, as they are.
struct Channels {
  explicit Channels(TextureContent content)
      : light{content == TextureContent::kColor, content == TextureContent::kColor,
              content == TextureContent::kColor, false} {}
  float Value(int c, std::uint8_t byte) const { return light[c] ? srgb.Linear(byte) : float(byte); }
  std::uint8_t Byte(int c, float value) const { return light[c] ? srgb.Byte(value) : RoundByte(value); }

  bool light[kChannels];
  const SrgbTables& srgb = Srgb();
};

/// Even sides, the common case: each texel below is the mean of a 2 x 2
/// block above, read directly.
template <bool kColor>
void ReduceEven(int width, std::span<const std::uint8_t> above, MipLevel& below) {
  constexpr float kQuarter = 0.25f;
  constexpr int kLight = kColor ? 3 : 0;  // the channels summed as light
  const SrgbTables& srgb = Srgb();
  const std::size_t row = std::size_t(width) * kChannels;
  std::uint8_t* out = below.pixels.data();
  for (int y = 0; y < below.height; ++y) {
    const std::uint8_t* p = &above[std::size_t(2 * y) * row];
    for (int x = 0; x < below.width; ++x, p += 2 * kChannels, out += kChannels) {
      for (int c = 0; c < kLight; ++c)
        out[c] = srgb.Byte((srgb.Linear(p[c]) + srgb.Linear(p[c + kChannels]) + srgb.Linear(p[row + c]) +
                            srgb.Linear(p[row + c + kChannels])) * kQuarter);
      for (int c = kLight; c < kChannels; ++c)
        out[c] = RoundByte(float(p[c] + p[c + kChannels] + p[row + c] + p[row + c + kChannels]) * kQuarter);
    }
  }
}

MipLevel Reduce(int width, int height, std::span<const std::uint8_t> above, TextureContent content) {
  MipLevel below{NextMipSide(width), NextMipSide(height), {}};
  below.pixels.resize(std::size_t(below.width) * std::size_t(below.height) * kChannels);
  const Channels channels(content);
  if (width == 2 * below.width && height == 2 * below.height) {
    content == TextureContent::kColor ? ReduceEven<true>(width, above, below) : ReduceEven<false>(width, above, below);
    return below;
  }
  const std::vector<Taps> xs = SideTaps(width, below.width), ys = SideTaps(height, below.height);
  std::uint8_t* out = below.pixels.data();
  for (const Taps& y : ys)
    for (const Taps& x : xs) {
      float sum[kChannels] = {};
      for (int j = 0; j < y.count; ++j)
        for (int i = 0; i < x.count; ++i) {
          const Tap& ty = y.taps[std::size_t(j)];
          const Tap& tx = x.taps[std::size_t(i)];
          const float w = ty.weight * tx.weight;
          const std::uint8_t* p = &above[(std::size_t(ty.at) * std::size_t(width) + std::size_t(tx.at)) * kChannels];
          for (int c = 0; c < kChannels; ++c) sum[c] += w * channels.Value(c, p[c]);
        }
      for (int c = 0; c < kChannels; ++c) out[c] = channels.Byte(c, sum[c]);
      out += kChannels;
    }
  return below;
}

}  // namespace

int NextMipSide(int side) { return std::max(1, side / 2); }

std::vector<MipLevel> ReduceToMipLevels(int width, int height, std::span<const std::uint8_t> rgba,
                                        TextureContent content) {
  if (width < 1 || height < 1 || rgba.size() != std::size_t(width) * std::size_t(height) * kChannels)
    throw std::invalid_argument(fmt::format(bundle_text::kMipPixels, rgba.size(), width, height));
  std::vector<MipLevel> levels;
  while (width > 1 || height > 1) {
    levels.push_back(Reduce(width, height, rgba, content));
    width = levels.back().width;
    height = levels.back().height;
    rgba = levels.back().pixels;
  }
  return levels;
}

void MakeMipLevels(Texture& texture) {
  if (!texture.mipmaps || texture.pixels().empty() || !texture.mipLevels().empty()) return;
  texture.SetMipLevels(ReduceToMipLevels(texture.width(), texture.height(), texture.pixels(), texture.content));
}

void Texture::SetMipLevels(std::vector<MipLevel> levels) {
  int width = width_, height = height_, chain = 0;
  for (int w = width, h = height; w > 1 || h > 1; w = NextMipSide(w), h = NextMipSide(h)) ++chain;
  if (!levels.empty() && levels.size() != std::size_t(chain))
    throw std::invalid_argument(fmt::format(bundle_text::kMipChainEnd, name(), levels.size(), width_, height_, chain));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    width = NextMipSide(width);
    height = NextMipSide(height);
    const MipLevel& level = levels[i];
    if (level.width != width || level.height != height ||
        level.pixels.size() != std::size_t(width) * std::size_t(height) * kChannels)
      throw std::invalid_argument(fmt::format(bundle_text::kMipChain, name(), i + 1, level.width, level.height,
                                              level.pixels.size(), width, height));
  }
  mip_levels_ = std::move(levels);
  ++version_;
  Recount();
}

}  // namespace engine
