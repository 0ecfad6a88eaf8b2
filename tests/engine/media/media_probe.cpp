/*
 * Reads finished media files back so that tests can check them, by two routes: libavformat and
 * libavcodec give streams, packets and decoded samples, while the box order of an MP4 and the
 * timing blocks of a GIF come from walking the raw bytes. Input holds the opened file for Probe
 * and Decode, and Decode pushes frames into a callback from which DecodeFrames and DecodeAudio
 * build their results. Nothing is kept between calls, so each one opens its file afresh. A missing
 * stream is an ordinary answer from Probe but an exception from Decode.
 */
#include "engine/media/media_probe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace velnari_test {
namespace {

struct Input {
  AVFormatContext* format = nullptr;
  explicit Input(const std::filesystem::path& file) {
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0)
      throw std::runtime_error("cannot open " + file.string());
    if (avformat_find_stream_info(format, nullptr) < 0) throw std::runtime_error("no streams in " + file.string());
  }
  ~Input() { avformat_close_input(&format); }
  // The two -1 arguments leave the choice to libavformat, which takes the stream it rates best.
  // The result is negative when the file has none of that type, so callers test it before
  // indexing.
  int Stream(AVMediaType type) const { return av_find_best_stream(format, type, -1, -1, nullptr, 0); }
};

/// Decodes every frame of stream `type`, handing each to `take`.
template <class Take>
void Decode(const std::filesystem::path& file, AVMediaType type, Take take) {
  Input in(file);
  const int index = in.Stream(type);
  if (index < 0) throw std::runtime_error("no such stream in " + file.string());
  const AVCodecParameters* par = in.format->streams[index]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(ctx, par);
  avcodec_open2(ctx, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // One packet may yield no picture or several, so this reads until the decoder has nothing ready.
  // The same frame is reused for each receive, so `take` must copy whatever it keeps.
  auto drain = [&] {
    while (avcodec_receive_frame(ctx, frame) == 0) take(*frame);
  };
  while (av_read_frame(in.format, packet) >= 0) {
    if (packet->stream_index == index) {
      avcodec_send_packet(ctx, packet);
      drain();
    }
    av_packet_unref(packet);
  }
  // A null packet tells the decoder that the input has ended. Frames it held back for reordering
  // come out only now; without this the last pictures would be missing.
  avcodec_send_packet(ctx, nullptr);
  drain();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&ctx);
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

StreamProbe Probe(const std::filesystem::path& file, StreamKind kind) {
  StreamProbe probe;
  Input in(file);
  const int index = in.Stream(kind == StreamKind::kVideo ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO);
  if (index < 0) return probe;
  probe.found = true;
  const AVStream* stream = in.format->streams[index];
  const AVCodecParameters* par = stream->codecpar;
  probe.codec = avcodec_get_name(par->codec_id);
  if (kind == StreamKind::kVideo) {
    // The name is null for a format libavutil does not know, and a std::string must not be built
    // from null.
    const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(par->format));
    probe.pixelFormat = name ? name : "";
  }
  probe.width = par->width;
  probe.height = par->height;
  probe.sampleRate = par->sample_rate;
  probe.channels = par->ch_layout.nb_channels;
  // Ticks times the time base give seconds: 92160 ticks of 1/15360 s are 6 s. Without a known
  // duration the probe keeps 0.
  if (stream->duration != AV_NOPTS_VALUE) probe.duration = stream->duration * av_q2d(stream->time_base);
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(in.format, packet) >= 0) {
    if (packet->stream_index == index) {
      const double at = packet->pts * av_q2d(stream->time_base);
      probe.stamps.push_back(at);
      probe.durations.push_back(packet->duration);
      if (packet->flags & AV_PKT_FLAG_KEY) probe.keyStamps.push_back(at);
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  // Packets arrive in decoding order, which differs from presentation order once frames are
  // reordered. `durations` stays in file order, so its entries need not line up with `stamps`.
  std::sort(probe.stamps.begin(), probe.stamps.end());
  std::sort(probe.keyStamps.begin(), probe.keyStamps.end());
  return probe;
}

std::vector<Image> DecodeFrames(const std::filesystem::path& file) {
  std::vector<Image> frames;
  Decode(file, AVMEDIA_TYPE_VIDEO, [&](const AVFrame& f) {
    Image image{f.width, f.height, std::vector<std::uint8_t>(std::size_t(f.width) * f.height * 4)};
    // Source and target have the same size, so only the pixel format is converted.
    SwsContext* sws = sws_getContext(f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width, f.height,
                                     AV_PIX_FMT_RGBA, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    std::uint8_t* out[4] = {image.rgba.data()};
    const int stride[4] = {f.width * 4};
    sws_scale(sws, f.data, f.linesize, 0, f.height, out, stride);
    sws_freeContext(sws);
    frames.push_back(std::move(image));
  });
  return frames;
}

std::vector<float> DecodeAudio(const std::filesystem::path& file) {
  std::vector<float> samples;
  Decode(file, AVMEDIA_TYPE_AUDIO, [&](const AVFrame& f) {
    // In FLTP each channel has its own plane, so plane 0 is the first channel alone. Interleaved
    // samples read this way would mix the channels.
    if (f.format != AV_SAMPLE_FMT_FLTP) throw std::runtime_error("the audio decodes to another sample format");
    const auto* plane = reinterpret_cast<const float*>(f.extended_data[0]);
    samples.insert(samples.end(), plane, plane + f.nb_samples);
  });
  return samples;
}

std::vector<std::string> Mp4Boxes(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = Bytes(file);
  std::vector<std::string> boxes;
  // A box opens with a big-endian 32-bit size and a four-byte type, and the size counts that
  // header. Bytes 00 00 00 20 mean the next box starts 32 bytes on; boxes nested inside are jumped
  // over.
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    std::uint64_t size = std::uint64_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    boxes.emplace_back(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (size == 1 && at + 16 <= bytes.size()) {  // a 64-bit size follows the type
      size = 0;
      for (int i = 0; i < 8; ++i) size = size << 8 | bytes[at + 8 + i];
    }
    // A size of 0 means the box runs to the end of the file, and no other size below 8 could cover
    // the header. Stopping here also keeps the loop from standing still.
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

namespace {

/// The blocks of a GIF that matter here, read by walking its structure.
struct GifBlocks {
  int loops = -1;
  std::vector<int> delays;
};

GifBlocks WalkGif(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> b = Bytes(file);
  GifBlocks out;
  // Takes an end offset, not an index: reading b[at] calls for need(at + 1).
  auto need = [&](std::size_t at) {
    if (at > b.size()) throw std::runtime_error("a GIF cut short: " + file.string());
  };
  // Each sub-block is a length byte and that many data bytes; a zero length ends the chain. From
  // 10, the bytes 03 x x x 00 lead to 14, and 15 is returned.
  auto skipSubBlocks = [&](std::size_t at) {
    for (need(at + 1); b[at] != 0; need(at + 1)) at += b[at] + 1;
    return at + 1;
  };
  // The top bit says a colour table is present and the low three bits give its size: flags 0xF7
  // mean 3 * (2 << 7) = 768 bytes.
  auto tableSize = [](std::uint8_t flags) { return flags & 0x80 ? 3 * (2 << (flags & 7)) : 0; };
  need(13);
  std::size_t at = 13 + tableSize(b[10]);
  for (need(at + 1); b[at] != 0x3B; need(at + 1)) {
    if (b[at] == 0x21) {  // an extension: its label, then sub-blocks
      need(at + 20);
      const std::uint8_t label = b[at + 1];
      if (label == 0xF9) out.delays.push_back(b[at + 4] | b[at + 5] << 8);
      if (label == 0xFF && std::string(reinterpret_cast<const char*>(&b[at + 3]), 11) == "NETSCAPE2.0")
        out.loops = b[at + 16] | b[at + 17] << 8;
      at = skipSubBlocks(at + 2);
    } else if (b[at] == 0x2C) {  // an image: descriptor, table, code size, data
      need(at + 10);
      // Skips the ten-byte descriptor, whose last byte holds the flags, then the local colour
      // table and the one-byte code size.
      at += 10 + tableSize(b[at + 9]) + 1;
      at = skipSubBlocks(at);
    } else {
      throw std::runtime_error("not a GIF block in " + file.string());
    }
  }
  return out;
}

}  // namespace

int GifLoops(const std::filesystem::path& file) { return WalkGif(file).loops; }
std::vector<int> GifDelaysOf(const std::filesystem::path& file) { return WalkGif(file).delays; }

// Alpha is left out of the mean. If every colour channel is off by 5, the mean square is 25 and
// the result about 34.2 dB.
double Psnr(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) throw std::runtime_error("pictures of different sizes");
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c, ++n) {
      const double d = double(a.rgba[i + c]) - b.rgba[i + c];
      sum += d * d;
    }
  const double mse = sum / double(n);
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace velnari_test
