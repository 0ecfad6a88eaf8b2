#include "contact_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace velnari_host {
namespace {

constexpr int kChannels = 4;

/// One output pixel along one axis: the source pixels under it and how
/// much of each it covers.
struct Tap {
  int first = 0;
  std::vector<float> weights;  // for first, first + 1, ...; they sum to 1
};

std::vector<Tap> TapsFor(int from, int to) {
  const double step = static_cast<double>(from) / to;
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    const double begin = i * step, end = std::min<double>(from, (i + 1) * step);
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.first = std::min(from - 1, static_cast<int>(std::floor(begin)));
    double total = 0;
    for (int s = tap.first; s < from && s < end; ++s) {
      const double share = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      tap.weights.push_back(static_cast<float>(share));
      total += share;
    }
    for (float& weight : tap.weights) weight = static_cast<float>(weight / total);
  }
  return taps;
}

/// The sRGB transfer function, both ways.
float ToLinear(std::uint8_t value) {
  static const std::array<float, 256> kTable = [] {
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      table[static_cast<std::size_t>(i)] =
          static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return table;
  }();
  return kTable[value];
}

std::uint8_t ToByte(double unit) { return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255)); }

std::uint8_t FromLinear(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return ToByte(linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055);
}

/// Premultiplied linear RGBA, one float a channel, top row first.
struct Plane {
  int width = 0, height = 0;
  std::vector<float> values;
  float* at(int x, int y) { return &values[(static_cast<std::size_t>(y) * width + x) * kChannels]; }
  const float* at(int x, int y) const { return &values[(static_cast<std::size_t>(y) * width + x) * kChannels]; }
};

Plane LinearOf(const Picture& picture) {
  Plane plane{picture.width, picture.height, std::vector<float>(picture.rgba.size())};
  for (std::size_t i = 0; i < picture.rgba.size(); i += kChannels) {
    const float alpha = picture.rgba[i + 3] / 255.0f;
    for (int c = 0; c < 3; ++c) plane.values[i + c] = ToLinear(picture.rgba[i + c]) * alpha;
    plane.values[i + 3] = alpha;
  }
  return plane;
}

/// One pass of the filter: along x when `across`, else along y.
Plane Pass(const Plane& source, int length, bool across) {
  Plane out{across ? length : source.width, across ? source.height : length, {}};
  out.values.assign(static_cast<std::size_t>(out.width) * out.height * kChannels, 0.0f);
  const std::vector<Tap> taps = TapsFor(across ? source.width : source.height, length);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const Tap& tap = taps[static_cast<std::size_t>(across ? x : y)];
      float* sum = out.at(x, y);
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const int s = tap.first + static_cast<int>(k);
        const float* value = across ? source.at(s, y) : source.at(x, s);
        for (int c = 0; c < kChannels; ++c) sum[c] += tap.weights[k] * value[c];
      }
    }
  return out;
}

}  // namespace

Picture BoxResize(const Picture& source, int width, int height) {
  if (source.width < 1 || source.height < 1 || width < 1 || height < 1)
    throw std::invalid_argument("a picture to resize needs sides of 1 pixel or more");
  const Plane both = Pass(Pass(LinearOf(source), width, true), height, false);
  Picture out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * kChannels)};
  for (std::size_t i = 0; i < out.rgba.size(); i += kChannels) {
    const float alpha = both.values[i + 3];
    for (int c = 0; c < 3; ++c) out.rgba[i + c] = alpha > 0 ? FromLinear(both.values[i + c] / alpha) : 0;
    out.rgba[i + 3] = ToByte(alpha);
  }
  return out;
}

Picture ContactSheet(const std::vector<Picture>& pictures, int columns, int tile, int tileHeight) {
  if (tileHeight == 0) tileHeight = tile;
  if (pictures.empty()) throw std::invalid_argument("a contact sheet needs at least one picture");
  if (columns < 1 || tile < 1 || tileHeight < 1)
    throw std::invalid_argument("a contact sheet needs columns and tiles of 1 or more");
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  if (static_cast<long long>(columns) * tile > kMaxPictureSide ||
      static_cast<long long>(rows) * tileHeight > kMaxPictureSide)
    throw std::invalid_argument("the contact sheet would have a side over " + std::to_string(kMaxPictureSide) +
                                " pixels");
  Picture sheet{columns * tile, rows * tileHeight, {}};
  sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * kChannels, 0);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Picture& picture = pictures[i];
    const double scale = std::min(static_cast<double>(tile) / picture.width, static_cast<double>(tileHeight) / picture.height);
    const int width = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, tile);
    const int height = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, tileHeight);
    const Picture cell = BoxResize(picture, width, height);
    const int left = static_cast<int>(i % columns) * tile + (tile - width) / 2;
    const int top = static_cast<int>(i / columns) * tileHeight + (tileHeight - height) / 2;
    for (int y = 0; y < height; ++y)
      std::memcpy(sheet.pixel(left, top + y), cell.pixel(0, y), static_cast<std::size_t>(width) * kChannels);
  }
  return sheet;
}

Picture CropPicture(const Picture& source, int x, int y, int width, int height) {
  if (width < 1 || height < 1 || x < 0 || y < 0 || x > source.width - width || y > source.height - height)
    throw std::invalid_argument("the crop " + std::to_string(width) + " x " + std::to_string(height) + " at (" +
                                std::to_string(x) + ", " + std::to_string(y) + ") leaves the " +
                                std::to_string(source.width) + " x " + std::to_string(source.height) + " picture");
  Picture cropped{width, height, {}};
  cropped.rgba.resize(static_cast<std::size_t>(width) * height * kChannels);
  for (int row = 0; row < height; ++row)
    std::memcpy(cropped.pixel(0, row), source.pixel(x, y + row), static_cast<std::size_t>(width) * kChannels);
  return cropped;
}

}  // namespace velnari_host
