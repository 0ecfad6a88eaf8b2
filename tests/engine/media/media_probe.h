#pragma once

// Reading recordings back with libavformat and libavcodec, as a player
// would, for the recorder's tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/images.h"

namespace velnari_test {

/// A file's first stream of one kind: its codec and every packet's stamp.
struct StreamProbe {
  bool found = false;
  std::string codec;       // libavcodec's name: "h264", "aac", "gif"
  std::string pixelFormat; // "yuv420p"; empty for audio
  int width = 0;
  int height = 0;
  int sampleRate = 0;
  int channels = 0;
  std::vector<double> stamps;      // seconds, in presentation order
  std::vector<double> keyStamps;   // seconds of the key frames
  std::vector<std::int64_t> durations;  // of each packet, in the stream's ticks
  double duration = 0;             // of the stream, seconds
};

enum class StreamKind { kVideo, kAudio };
StreamProbe Probe(const std::filesystem::path& file, StreamKind kind = StreamKind::kVideo);

/// Every picture of the file's video stream, decoded to RGBA, top row first.
std::vector<Image> DecodeFrames(const std::filesystem::path& file);
/// The first channel of the file's audio stream, decoded.
std::vector<float> DecodeAudio(const std::filesystem::path& file);

/// The top-level boxes of an MP4, in file order ("ftyp", "moov", ...).
std::vector<std::string> Mp4Boxes(const std::filesystem::path& file);
/// The loop count of a GIF's NETSCAPE block (0: forever), or -1 without one.
int GifLoops(const std::filesystem::path& file);
/// The centisecond delays of a GIF's frames, read from its own blocks.
std::vector<int> GifDelaysOf(const std::filesystem::path& file);

/// Peak signal-to-noise ratio of the colour channels, in dB.
double Psnr(const Image& a, const Image& b);

}  // namespace velnari_test
