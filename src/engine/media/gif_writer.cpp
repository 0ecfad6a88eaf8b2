// The GIF sink: frames are kept until the clip ends, so that libimagequant
// can make one palette from all of them (no palette flicker between
// frames); then each frame is mapped to it and written by libavcodec's GIF
// encoder into libavformat's GIF muxer, looping forever.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <fmt/format.h>
#include <libimagequant.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

#include "engine/media/media_sink.h"
#include "engine/media/recorder_texts.h"

namespace engine::media {

// Each delay is the rounded end of its frame, measured from the first stamp, less the centiseconds
// already given out, so rounding errors do not pile up. Three frames 1/15 s apart end at 7, 13 and
// 20, which gives delays of 7, 6 and 7 if the minimum allows them.
std::vector<int> GifDelays(std::span<const double> stamps, double lone) {
  std::vector<int> delays;
  const std::size_t n = stamps.size();
  if (n == 0) return delays;
  constexpr double kCentiseconds = 100;
  // The last frame has no successor, so it is shown as long as the one before it; `lone` serves a
  // clip of one frame.
  const double last = n > 1 ? stamps[n - 1] - stamps[n - 2] : lone;
  int shown = 0;  // centiseconds given out so far
  for (std::size_t i = 0; i < n; ++i) {
    const double end = (i + 1 < n ? stamps[i + 1] : stamps[i] + last) - stamps[0];
    // A delay raised to the minimum puts `shown` ahead of the stamps, and the following delays
    // shrink towards the minimum until the clip has caught up.
    const int delay = std::max(kMinGifDelay, static_cast<int>(std::lround(end * kCentiseconds)) - shown);
    delays.push_back(delay);
    shown += delay;
  }
  return delays;
}

namespace {

constexpr int kColours = 256;
constexpr float kDithering = 1.0f;
constexpr int kQuality = 100;  // libimagequant's best; the palette is made once a clip
// A lone frame is shown for one fixed step of the movie clock.
constexpr double kLoneFrameSeconds = 1.0 / kMovieFrameRate;
constexpr AVRational kCentisecond{1, 100};

/// libimagequant's objects, freed in the order they depend on each other.
struct Quantiser {
  // The histogram is created from attr, so attr must stay declared first.
  liq_attr* attr = liq_attr_create();
  liq_histogram* histogram = liq_histogram_create(attr);
  liq_result* result = nullptr;
  ~Quantiser() {
    if (result) liq_result_destroy(result);
    liq_histogram_destroy(histogram);
    liq_attr_destroy(attr);
  }
};

/// The picture top row first with alpha 255: GIF frames are opaque, and
/// libimagequant would spend colours on alpha.
Picture Opaque(const Picture& picture) {
  // The full copy already serves a picture stored top row first; otherwise every row is
  // overwritten with its mirror row.
  Picture out{picture.width, picture.height, picture.rgba, false};
  const std::size_t row = std::size_t(picture.width) * 4;
  if (picture.bottomFirst)
    for (int y = 0; y < picture.height; ++y)
      std::memcpy(&out.rgba[row * y], &picture.rgba[row * (picture.height - 1 - y)], row);
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

// Frame keeps an opaque copy of each picture and adds its colours to one histogram; Finish makes
// the palette from it and Write maps the copies. All pixels stay in memory until then: 30 frames
// of 640 x 480 take about 37 MB.
class GifSink final : public MediaSink {
 public:
  GifSink(const GifSettings& settings, const std::filesystem::path& file)
      : settings_(settings), file_(file.string()) {
    liq_set_max_colors(quantiser_.attr, kColours);
    // With a minimum of 0, quantising does not fail for low quality, however many colours a clip
    // has.
    liq_set_quality(quantiser_.attr, 0, kQuality);
    // The file is written at the end; a folder that refuses it fails now.
    AVIOContext* probe = nullptr;
    // Opening for writing creates the file or empties an existing one, even if the clip later gets
    // no frames.
    if (int e = avio_open(&probe, file_.c_str(), AVIO_FLAG_WRITE); e < 0)
      throw SinkError(fmt::format(RecorderTexts::kCannotOpen, file_, CodecReason(e)));
    avio_closep(&probe);
  }

  void Frame(const Picture& picture, double stamp) override {
    // Time counts from the first stamp: with a duration of 2 and a first stamp of 5, a frame at 7
    // is dropped without an error. The first frame is kept whatever its stamp.
    if (!stamps_.empty() && stamp - stamps_.front() >= settings_.duration) return;
    frames_.push_back(Opaque(picture));
    stamps_.push_back(stamp);
    // The image refers to the pixels without copying them, so it is made from the stored opaque
    // copy and destroyed before that can change.
    liq_image* image = liq_image_create_rgba(quantiser_.attr, frames_.back().rgba.data(), picture.width,
                                             picture.height, 0);
    const liq_error e = liq_histogram_add_image(quantiser_.histogram, quantiser_.attr, image);
    liq_image_destroy(image);
    if (e != LIQ_OK) throw SinkError(fmt::format(RecorderTexts::kPaletteError, static_cast<int>(e)));
  }

  void Audio(std::span<const float>) override {}

  void Finish() override;

 private:
  void Write(const std::vector<int>& delays);

  GifSettings settings_;
  std::string file_;
  Quantiser quantiser_;
  std::vector<Picture> frames_;
  std::vector<double> stamps_;
};

void GifSink::Finish() {
  // Write reads the first frame and the last delay, so an empty clip has to stop here.
  if (frames_.empty()) throw SinkError(RecorderTexts::kNoFrames);
  if (liq_error e = liq_histogram_quantize(quantiser_.histogram, quantiser_.attr, &quantiser_.result); e != LIQ_OK)
    throw SinkError(fmt::format(RecorderTexts::kPaletteError, static_cast<int>(e)));
  liq_set_dithering_level(quantiser_.result, kDithering);
  Write(GifDelays(stamps_, kLoneFrameSeconds));
}

void GifSink::Write(const std::vector<int>& delays) {
  // Frees the libav objects on every way out, including each throw below. The file is closed
  // before the format context, which holds the pointer to it.
  struct Context {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    ~Context() {
      av_packet_free(&packet);
      av_frame_free(&frame);
      avcodec_free_context(&codec);
      if (format) {
        if (format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
      }
    }
  } c;
  const int width = frames_.front().width, height = frames_.front().height;
  if (avformat_alloc_output_context2(&c.format, nullptr, "gif", file_.c_str()) < 0 || !c.format)
    throw SinkError(fmt::format(RecorderTexts::kCannotOpen, file_, "no GIF muxer"));
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
  if (!codec) throw SinkError(fmt::format(RecorderTexts::kNoEncoder, "gif"));
  c.codec = avcodec_alloc_context3(codec);
  c.codec->width = width;
  c.codec->height = height;
  c.codec->pix_fmt = AV_PIX_FMT_PAL8;
  c.codec->time_base = kCentisecond;
  if (int e = avcodec_open2(c.codec, codec, nullptr); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kEncodeError, "GIF frame", CodecReason(e)));
  AVStream* stream = avformat_new_stream(c.format, nullptr);
  // Codec and stream use the same centisecond base, so sums of delays serve as timestamps and
  // packets need no rescaling.
  stream->time_base = kCentisecond;
  avcodec_parameters_from_context(stream->codecpar, c.codec);
  if (int e = avio_open(&c.format->pb, file_.c_str(), AVIO_FLAG_WRITE); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kCannotOpen, file_, CodecReason(e)));
  AVDictionary* options = nullptr;
  av_dict_set_int(&options, "loop", 0, 0);  // forever
  // The other frames last until the next timestamp; the last has none after it, so the muxer must
  // be told its delay.
  av_dict_set_int(&options, "final_delay", delays.back(), 0);
  const int header = avformat_write_header(c.format, &options);
  // Freed before the result is checked, so that a throw does not leak the options the muxer left
  // over.
  av_dict_free(&options);
  if (header < 0) throw SinkError(fmt::format(RecorderTexts::kWriteError, file_, CodecReason(header)));

  c.frame->format = AV_PIX_FMT_PAL8;
  c.frame->width = width;
  c.frame->height = height;
  if (int e = av_frame_get_buffer(c.frame, 0); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kEncodeError, "GIF frame", CodecReason(e)));
  std::vector<std::uint8_t> indices(std::size_t(width) * height);
  auto send = [&](AVFrame* frame) {
    if (int e = avcodec_send_frame(c.codec, frame); e < 0)
      throw SinkError(fmt::format(RecorderTexts::kEncodeError, "GIF frame", CodecReason(e)));
    // Stops when the encoder wants more input or, after the null frame, has nothing left.
    while (avcodec_receive_packet(c.codec, c.packet) == 0) {
      c.packet->stream_index = stream->index;
      if (int e = av_interleaved_write_frame(c.format, c.packet); e < 0)
        throw SinkError(fmt::format(RecorderTexts::kWriteError, file_, CodecReason(e)));
    }
  };
  std::int64_t pts = 0;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    liq_image* image = liq_image_create_rgba(quantiser_.attr, frames_[i].rgba.data(), width, height, 0);
    const liq_error e = liq_write_remapped_image(quantiser_.result, image, indices.data(), indices.size());
    liq_image_destroy(image);
    if (e != LIQ_OK) throw SinkError(fmt::format(RecorderTexts::kPaletteError, static_cast<int>(e)));
    // Must follow the remapping and the destruction of the image, both of which use these pixels.
    frames_[i] = {};  // the frame's pixels are no longer needed
    // The encoder may still hold a reference to the previous frame's buffer; in that case this
    // gives the frame a new one.
    if (int m = av_frame_make_writable(c.frame); m < 0)
      throw SinkError(fmt::format(RecorderTexts::kEncodeError, "GIF frame", CodecReason(m)));
    // Copied row by row, because linesize may be wider than the picture while the indices are
    // packed.
    for (int y = 0; y < height; ++y)
      std::memcpy(c.frame->data[0] + std::ptrdiff_t(y) * c.frame->linesize[0], &indices[std::size_t(y) * width], width);
    const liq_palette* palette = liq_get_palette(quantiser_.result);
    auto* entries = reinterpret_cast<std::uint32_t*>(c.frame->data[1]);
    for (int k = 0; k < kColours; ++k) {
      // The palette may hold fewer than 256 colours; the remaining entries become opaque black, so
      // none is left undefined.
      const liq_color colour = k < static_cast<int>(palette->count) ? palette->entries[k] : liq_color{0, 0, 0, 255};
      // PAL8 entries are 32-bit ARGB values: red 16, green 32, blue 48 with alpha 255 becomes
      // 0xFF102030.
      entries[k] = std::uint32_t{colour.a} << 24 | std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
    }
    // A frame's timestamp is the sum of the delays before it: delays of 7, 6 and 7 give 0, 7 and
    // 13.
    c.frame->pts = pts;
    pts += delays[i];
    send(c.frame);
  }
  // A null frame makes the encoder give out the packets it still holds, which must be written
  // before the trailer.
  send(nullptr);
  if (int e = av_write_trailer(c.format); e < 0) throw SinkError(fmt::format(RecorderTexts::kWriteError, file_, CodecReason(e)));
  // Closed here and not left to the destructor, which ignores the result, because buffered data
  // may fail to be written only now. The pointer is nulled, so the destructor does not close it
  // again.
  if (int e = avio_closep(&c.format->pb); e < 0) throw SinkError(fmt::format(RecorderTexts::kWriteError, file_, CodecReason(e)));
}

}  // namespace

// The sink's constructor opens the file once, so a path that cannot be written throws SinkError
// here and not at the end of the clip.
std::unique_ptr<MediaSink> OpenGif(const GifSettings& settings, const std::filesystem::path& file) {
  QuietCodecLogs();
  return std::make_unique<GifSink>(settings, file);
}

}  // namespace engine::media
