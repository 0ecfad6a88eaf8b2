#pragma once

// The recorder's inside: what the workers encode into. Plain functions and
// one interface, free of the codec libraries, so the tests and benchmarks
// can drive them without an engine.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/recorder.h"

namespace engine::media {

/// A frame as the sinks take it: RGBA, in either row order (a lone camera's
/// picture of the right size passes as it was read back, bottom row first).
/// Alpha means nothing: the files are opaque.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool bottomFirst = false;
};

/// Opening, encoding or writing failed; the text is one of RecorderTexts.
class SinkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One file being encoded, used by one thread at a time. Each call throws
/// SinkError; after a throw the sink takes nothing more, and destroying it
/// closes whatever it had open.
class MediaSink {
 public:
  virtual ~MediaSink() = default;
  /// A frame of the sink's size, `stamp` seconds after the first.
  virtual void Frame(const Picture& picture, double stamp) = 0;
  virtual void Audio(std::span<const float> interleaved) = 0;
  /// Flushes the encoders and closes the file.
  virtual void Finish() = 0;
};

/// The codec libraries' text for one of their error codes.
std::string CodecReason(int code);

/// Keeps the codec libraries' own chatter off standard error (their errors
/// still show); the sinks' failures reach the console as SinkError texts.
void QuietCodecLogs();

/// An MP4 of `settings` written at `file` (its name may end in anything).
std::unique_ptr<MediaSink> OpenMp4(const VideoSettings& settings, const std::filesystem::path& file);
/// A GIF of `settings`, kept in memory until Finish writes `file`.
std::unique_ptr<MediaSink> OpenGif(const GifSettings& settings, const std::filesystem::path& file);

/// The layers (bottom row first) scaled to `width` x `height`, the first
/// as the base and each further one laid over by its alpha. One layer of
/// that size is passed on as it is, without a copy.
Picture ComposeFrame(std::vector<FrameLayer> layers, int width, int height);

/// The picture with an odd side made even by repeating its last column
/// (the rightmost) and its last row (the bottom), in its own row order.
Picture PadToEven(const Picture& picture);

/// Centisecond delays of GIF frames stamped `stamps` seconds (rising): each
/// the distance to the next stamp, the last as long as the one before (a
/// lone frame: `lone`). Rounded with the remainder carried, so they add up
/// to the clip's length, and never below kMinGifDelay.
inline constexpr int kMinGifDelay = 2;
std::vector<int> GifDelays(std::span<const double> stamps, double lone);

}  // namespace engine::media
