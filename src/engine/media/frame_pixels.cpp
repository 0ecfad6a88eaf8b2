// Turning the cameras' read-backs into the recorder's frames: scaled by
// libswscale, laid over each other, and made even for the video encoder.

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include "engine/media/media_sink.h"
#include "engine/media/recorder_texts.h"

namespace engine::media {
namespace {

constexpr int kChannels = 4;
constexpr int kScaleFlags = SWS_BICUBIC | SWS_ACCURATE_RND;
constexpr unsigned kOpaque = 255;  // the alpha of a layer that hides what is under it

/// A layer flipped to top row first and scaled to `width` x `height`.
Picture Scaled(const FrameLayer& layer, int width, int height) {
  Picture out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * kChannels)};
  const std::size_t row = std::size_t(layer.width) * kChannels;
  if (layer.rgba.size() < row * layer.height || layer.width < 1 || layer.height < 1)
    throw SinkError(fmt::format(RecorderTexts::kEncodeError, "frame", "a layer holds fewer pixels than its size"));
  const std::uint8_t* lastRow = layer.rgba.data() + row * (layer.height - 1);
  if (layer.width == width && layer.height == height) {
    for (int y = 0; y < height; ++y) std::memcpy(&out.rgba[row * y], lastRow - row * y, row);
    return out;
  }
  // Making a scaler costs more than a frame's scaling; each thread keeps
  // its last one for as long as the sizes stay.
  struct Cached {
    SwsContext* scaler = nullptr;
    ~Cached() { sws_freeContext(scaler); }
  };
  thread_local Cached cached;
  cached.scaler = sws_getCachedContext(cached.scaler, layer.width, layer.height, AV_PIX_FMT_RGBA, width, height,
                                       AV_PIX_FMT_RGBA, kScaleFlags, nullptr, nullptr, nullptr);
  SwsContext* scaler = cached.scaler;
  if (!scaler) throw SinkError(fmt::format(RecorderTexts::kEncodeError, "frame", "no scaler for this size"));
  // A negative stride from the last row reads the picture top row first.
  const std::uint8_t* source[4] = {lastRow, nullptr, nullptr, nullptr};
  const int sourceStride[4] = {-static_cast<int>(row), 0, 0, 0};
  std::uint8_t* target[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
  const int targetStride[4] = {width * kChannels, 0, 0, 0};
  sws_scale(scaler, source, sourceStride, 0, layer.height, target, targetStride);
  return out;
}

void LayOver(Picture& base, const Picture& layer) {
  for (std::size_t i = 0; i < base.rgba.size(); i += kChannels) {
    const unsigned a = layer.rgba[i + 3];
    for (int c = 0; c < 3; ++c)
      base.rgba[i + c] = static_cast<std::uint8_t>((layer.rgba[i + c] * a + base.rgba[i + c] * (kOpaque - a) + 127) / kOpaque);
  }
}

}  // namespace

Picture ComposeFrame(std::vector<FrameLayer> layers, int width, int height) {
  if (layers.empty()) throw SinkError(fmt::format(RecorderTexts::kEncodeError, "frame", "it has no camera pictures"));
  FrameLayer& first = layers.front();
  if (layers.size() == 1 && first.width == width && first.height == height &&
      first.rgba.size() == std::size_t(width) * height * kChannels)
    return {width, height, std::move(first.rgba), true};
  Picture frame = Scaled(first, width, height);
  for (std::size_t i = 1; i < layers.size(); ++i) LayOver(frame, Scaled(layers[i], width, height));
  return frame;
}

Picture PadToEven(const Picture& picture) {
  const int width = picture.width + picture.width % 2;
  const int height = picture.height + picture.height % 2;
  if (width == picture.width && height == picture.height) return picture;
  Picture out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * kChannels), picture.bottomFirst};
  const std::size_t inRow = std::size_t(picture.width) * kChannels;
  const std::size_t outRow = std::size_t(width) * kChannels;
  const int added = height - picture.height;
  for (int y = 0; y < height; ++y) {
    // The bottom row is the first in memory or the last.
    const int source = picture.bottomFirst ? std::max(0, y - added) : std::min(y, picture.height - 1);
    const std::uint8_t* from = &picture.rgba[inRow * source];
    std::uint8_t* to = &out.rgba[outRow * y];
    std::memcpy(to, from, inRow);
    if (width > picture.width) std::memcpy(to + inRow, from + inRow - kChannels, kChannels);
  }
  return out;
}

}  // namespace engine::media
