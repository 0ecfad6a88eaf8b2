// The MP4 sink: H.264 by libx264 and AAC by FFmpeg's own encoder, muxed by
// libavformat with the index at the front, so a player starts at once.

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/media/media_sink.h"
#include "engine/media/recorder_texts.h"

namespace engine::media {
namespace {

constexpr const char* kVideoEncoder = "libx264";
constexpr const char* kAudioEncoder = "aac";
// Ticks of the video clock in one nominal frame: fine enough for stamps that
// follow engine time, and 1/15 s is a whole number of them.
constexpr int kTicksPerFrame = 1000;
constexpr const char* kPreset = "veryfast";
// x264 left to itself runs one and a half threads a core, each with frames
// of its own in flight; a share movie of 480 lines needs few.
constexpr int kEncoderThreads = 4;
// Key frames come where the recorder asks for them, by stamp, and nowhere
// else: none where x264 would see a cut, and none for a count of frames,
// which would not be a span of time once frames follow engine time.
constexpr const char* kX264Options = "scenecut=0";
constexpr int kNoKeyFrameCount = 1 << 30;  // x264's "infinite"
// A stamp this close below a key frame's time is at it.
constexpr double kStampTolerance = 1e-6;
constexpr std::int64_t kAudioBitRate = 128000;

struct CodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct OutputFree {
  void operator()(AVFormatContext* f) const {
    if (f->pb) avio_closep(&f->pb);
    avformat_free_context(f);
  }
};
struct ScalerFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputFree>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

class Mp4Sink final : public MediaSink {
 public:
  Mp4Sink(const VideoSettings& settings, const std::filesystem::path& file);

  void Frame(const Picture& picture, double stamp) override;
  void Audio(std::span<const float> interleaved) override;
  void Finish() override;

 private:
  void OpenVideo(const VideoSettings& settings);
  void OpenAudio(const VideoSettings& settings);
  void Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, const char* what);
  void SendAudioFrame(int samples);

  std::string file_;
  OutputPtr format_;  // first, so that it closes the file last
  CodecPtr video_;
  CodecPtr audio_;
  AVStream* videoStream_ = nullptr;
  AVStream* audioStream_ = nullptr;
  FramePtr picture_;
  FramePtr sound_;
  PacketPtr packet_;
  ScalerPtr toYuv_;
  std::int64_t lastPts_ = -1;
  double keyFrameSeconds_ = kKeyFrameSeconds;
  double nextKeyFrame_ = 0;  // the stamp from which the next frame is a key frame
  int channels_ = 0;
  std::vector<float> pending_;  // interleaved samples not yet a whole encoder frame
  std::int64_t samplesSent_ = 0;
};

Mp4Sink::Mp4Sink(const VideoSettings& settings, const std::filesystem::path& file) : file_(file.string()) {
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, "mp4", file_.c_str()) < 0 || !format)
    throw SinkError(fmt::format(RecorderTexts::kCannotOpen, file_, "no MP4 muxer"));
  format_.reset(format);
  packet_.reset(av_packet_alloc());
  OpenVideo(settings);
  if (settings.audioSampleRate > 0 && settings.audioChannels > 0) OpenAudio(settings);
  if (int e = avio_open(&format_->pb, file_.c_str(), AVIO_FLAG_WRITE); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kCannotOpen, file_, CodecReason(e)));
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "+faststart", 0);
  const int e = avformat_write_header(format_.get(), &options);
  av_dict_free(&options);
  if (e < 0) throw SinkError(fmt::format(RecorderTexts::kWriteError, file_, CodecReason(e)));
}

void Mp4Sink::OpenVideo(const VideoSettings& settings) {
  const AVCodec* codec = avcodec_find_encoder_by_name(kVideoEncoder);
  if (!codec) throw SinkError(fmt::format(RecorderTexts::kNoEncoder, kVideoEncoder));
  video_.reset(avcodec_alloc_context3(codec));
  AVCodecContext& c = *video_;
  c.width = settings.width + settings.width % 2;
  c.height = settings.height + settings.height % 2;
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.time_base = {1, settings.frameRate * kTicksPerFrame};
  c.framerate = {settings.frameRate, 1};
  c.bit_rate = settings.bitRate;
  keyFrameSeconds_ = settings.keyFrameSeconds > 0 ? settings.keyFrameSeconds : kKeyFrameSeconds;
  c.gop_size = kNoKeyFrameCount;
  c.thread_count = kEncoderThreads;
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(c.priv_data, "preset", kPreset, 0);
  av_opt_set(c.priv_data, "x264-params", kX264Options, 0);
  av_opt_set_int(c.priv_data, "forced-idr", 1, 0);  // an asked-for key frame starts afresh
  if (int e = avcodec_open2(&c, codec, nullptr); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kEncodeError, "video", CodecReason(e)));
  videoStream_ = avformat_new_stream(format_.get(), nullptr);
  videoStream_->time_base = c.time_base;
  videoStream_->avg_frame_rate = c.framerate;
  avcodec_parameters_from_context(videoStream_->codecpar, &c);

  picture_.reset(av_frame_alloc());
  picture_->format = c.pix_fmt;
  picture_->width = c.width;
  picture_->height = c.height;
  if (int e = av_frame_get_buffer(picture_.get(), 0); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kEncodeError, "video", CodecReason(e)));
  toYuv_.reset(sws_getContext(c.width, c.height, AV_PIX_FMT_RGBA, c.width, c.height, AV_PIX_FMT_YUV420P,
                          SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
  if (!toYuv_) throw SinkError(fmt::format(RecorderTexts::kEncodeError, "video", "no colour converter"));
}

void Mp4Sink::OpenAudio(const VideoSettings& settings) {
  const AVCodec* codec = avcodec_find_encoder_by_name(kAudioEncoder);
  if (!codec) throw SinkError(fmt::format(RecorderTexts::kNoEncoder, kAudioEncoder));
  audio_.reset(avcodec_alloc_context3(codec));
  AVCodecContext& c = *audio_;
  c.sample_fmt = AV_SAMPLE_FMT_FLTP;
  c.sample_rate = settings.audioSampleRate;
  av_channel_layout_default(&c.ch_layout, settings.audioChannels);
  c.bit_rate = kAudioBitRate;
  c.time_base = {1, settings.audioSampleRate};
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (int e = avcodec_open2(&c, codec, nullptr); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kEncodeError, "audio", CodecReason(e)));
  audioStream_ = avformat_new_stream(format_.get(), nullptr);
  audioStream_->time_base = c.time_base;
  avcodec_parameters_from_context(audioStream_->codecpar, &c);
  channels_ = settings.audioChannels;
  sound_.reset(av_frame_alloc());
}

void Mp4Sink::Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, const char* what) {
  if (int e = avcodec_send_frame(codec, frame); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kEncodeError, what, CodecReason(e)));
  for (;;) {
    const int e = avcodec_receive_packet(codec, packet_.get());
    if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return;
    if (e < 0) throw SinkError(fmt::format(RecorderTexts::kEncodeError, what, CodecReason(e)));
    // The last frame is shown one nominal frame; the others until the next.
    if (codec == video_.get() && packet_->duration == 0) packet_->duration = kTicksPerFrame;
    av_packet_rescale_ts(packet_.get(), codec->time_base, stream->time_base);
    packet_->stream_index = stream->index;
    if (int w = av_interleaved_write_frame(format_.get(), packet_.get()); w < 0)
      throw SinkError(fmt::format(RecorderTexts::kWriteError, file_, CodecReason(w)));
  }
}

void Mp4Sink::Frame(const Picture& picture, double stamp) {
  Picture padded;
  const bool odd = picture.width % 2 || picture.height % 2;
  if (odd) padded = PadToEven(picture);
  const Picture& even = odd ? padded : picture;
  if (int e = av_frame_make_writable(picture_.get()); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kEncodeError, "video", CodecReason(e)));
  // A negative stride from the last row in memory reads bottom-first rows top first.
  const int row = even.width * 4;
  const std::uint8_t* start = even.bottomFirst ? even.rgba.data() + std::ptrdiff_t(row) * (even.height - 1) : even.rgba.data();
  const std::uint8_t* source[4] = {start, nullptr, nullptr, nullptr};
  const int stride[4] = {even.bottomFirst ? -row : row, 0, 0, 0};
  sws_scale(toYuv_.get(), source, stride, 0, even.height, picture_->data, picture_->linesize);
  // Stamps round to the clock's ticks and never repeat one.
  const double ticks = stamp * video_->time_base.den / video_->time_base.num;
  lastPts_ = std::max(lastPts_ + 1, static_cast<std::int64_t>(std::llround(ticks)));
  picture_->pts = lastPts_;
  const bool key = stamp + kStampTolerance >= nextKeyFrame_;
  picture_->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  while (stamp + kStampTolerance >= nextKeyFrame_) nextKeyFrame_ += keyFrameSeconds_;
  Send(video_.get(), videoStream_, picture_.get(), "video");
}

void Mp4Sink::SendAudioFrame(int samples) {
  AVFrame& f = *sound_;
  av_frame_unref(&f);
  f.format = audio_->sample_fmt;
  f.sample_rate = audio_->sample_rate;
  av_channel_layout_copy(&f.ch_layout, &audio_->ch_layout);
  f.nb_samples = samples;
  if (int e = av_frame_get_buffer(&f, 0); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kEncodeError, "audio", CodecReason(e)));
  for (int ch = 0; ch < channels_; ++ch) {
    auto* plane = reinterpret_cast<float*>(f.extended_data[ch]);
    for (int i = 0; i < samples; ++i) plane[i] = pending_[std::size_t(i) * channels_ + ch];
  }
  f.pts = samplesSent_;
  samplesSent_ += samples;
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(samples) * channels_);
  Send(audio_.get(), audioStream_, &f, "audio");
}

void Mp4Sink::Audio(std::span<const float> interleaved) {
  if (!audio_) return;
  pending_.insert(pending_.end(), interleaved.begin(), interleaved.end());
  const int frameSize = audio_->frame_size;
  while (pending_.size() >= std::size_t(frameSize) * channels_) SendAudioFrame(frameSize);
}

void Mp4Sink::Finish() {
  if (audio_) {
    if (const auto rest = static_cast<int>(pending_.size() / channels_); rest > 0) SendAudioFrame(rest);
    Send(audio_.get(), audioStream_, nullptr, "audio");
  }
  Send(video_.get(), videoStream_, nullptr, "video");
  if (int e = av_write_trailer(format_.get()); e < 0) throw SinkError(fmt::format(RecorderTexts::kWriteError, file_, CodecReason(e)));
  if (int e = avio_closep(&format_->pb); e < 0)
    throw SinkError(fmt::format(RecorderTexts::kWriteError, file_, CodecReason(e)));
}

}  // namespace

std::string CodecReason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

void QuietCodecLogs() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

std::unique_ptr<MediaSink> OpenMp4(const VideoSettings& settings, const std::filesystem::path& file) {
  QuietCodecLogs();
  return std::make_unique<Mp4Sink>(settings, file);
}

}  // namespace engine::media
