// What the recorder costs against the codec libraries used by hand:
//
// - RecorderMp4: 90 frames of 480 x 480 handed to the recorder one engine
//   frame at a time, stamped 1/15 s apart, to the finished, reported file
//   (the makers' square MP4: 5909760 bit/s, a key frame every 3 s).
// - BareMp4: the same frames and settings through a plain loop of
//   libswscale, libx264 through libavcodec, and the MP4 muxer with its index
//   moved to the front: what any encoder of this file must do. The
//   recorder's overhead is the ratio of the two.
// - RecorderGif: 30 frames of 480 x 480 made into the makers' 240 x 240 GIF
//   (scaled, one palette for the clip, written, reported).
//
// Frames are a gradient with a moving bar, made before the timing starts.
// commit_us is what a frame costs the engine's thread: the hand-over alone.
//
//   velnari_bench_media [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <stdexcept>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/core/engine.h"
#include "engine/media/recorder.h"

namespace {

namespace fs = std::filesystem;
using engine::media::FrameLayer;

constexpr int kSide = 480;
constexpr int kEncoderThreads = 4;  // as the recorder's MP4 writer runs x264
constexpr int kGifSide = 240;
constexpr int kMovieFrames = 90;
constexpr int kGifFrames = 30;
constexpr int kRate = engine::media::kMovieFrameRate;
constexpr double kEngineFrame = 1.0 / 60.0;
constexpr std::chrono::milliseconds kWait{1};

/// A gradient with a bar that moves a little each frame, bottom row first.
FrameLayer Moving(int side, int frame) {
  FrameLayer layer{side, side, std::vector<std::uint8_t>(std::size_t(side) * side * 4)};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      std::uint8_t* p = &layer.rgba[(std::size_t(y) * side + x) * 4];
      const bool bar = std::abs(x - (frame * 5) % side) < 12;
      p[0] = bar ? 240 : static_cast<std::uint8_t>(x * 200 / side);
      p[1] = static_cast<std::uint8_t>(y * 200 / side);
      p[2] = bar ? 30 : 120;
      p[3] = 255;
    }
  return layer;
}

std::vector<FrameLayer> Frames(int count) {
  std::vector<FrameLayer> frames;
  for (int i = 0; i < count; ++i) frames.push_back(Moving(kSide, i));
  return frames;
}

/// A codec library call that must succeed for the figures to mean anything.
void Must(int code, const char* what) {
  if (code < 0) throw std::runtime_error(what);
}

fs::path Scratch(const char* name) {
  const fs::path folder = fs::temp_directory_path() / "velnari-bench-media";
  fs::create_directories(folder);
  return folder / name;
}

/// Records `frames` into a fresh recorder, one engine frame each, and runs
/// frames until the completion has come, a millisecond apart (a host waits
/// for its next frame too; a loop of frames would take a core from the
/// encoder). Returns the engine thread's time in CommitFrame, seconds.
template <class Make>
double Record(const std::vector<FrameLayer>& frames, Make make) {
  engine::Engine engine{engine::EngineSettings{}};
  bool done = false;
  std::string error;
  auto recorder = make([&](const engine::media::RecordingResult& r) {
    done = true;
    error = r.error;
  });
  std::chrono::duration<double> committing{0};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    std::vector<FrameLayer> layers{frames[i]};  // the read-back's copy, as the camera input makes it
    const auto start = std::chrono::steady_clock::now();
    recorder->CommitFrame(std::move(layers), double(i) / kRate);
    committing += std::chrono::steady_clock::now() - start;
    engine.Frame(kEngineFrame);
  }
  recorder->Dispose();
  while (!done) {
    std::this_thread::sleep_for(kWait);
    engine.Frame(kEngineFrame);
  }
  if (!error.empty()) throw std::runtime_error(error);
  return committing.count();
}

void RecorderMp4(benchmark::State& state) {
  const std::vector<FrameLayer> frames = Frames(kMovieFrames);
  double committing = 0;
  for (auto _ : state)
    committing += Record(frames, [](engine::media::RecordingDone done) {
      return engine::media::Recorder::CreateMp4({.file = Scratch("recorder.mp4"), .width = kSide, .height = kSide},
                                                std::move(done));
    });
  state.counters["frames"] = kMovieFrames;
  state.counters["commit_us"] = committing * 1e6 / (double(state.iterations()) * kMovieFrames);
}
BENCHMARK(RecorderMp4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// The same file by hand: convert, encode, mux.
void BareMp4(benchmark::State& state) {
  const std::vector<FrameLayer> frames = Frames(kMovieFrames);
  av_log_set_level(AV_LOG_ERROR);
  const std::string file = Scratch("bare.mp4").string();
  for (auto _ : state) {
    AVFormatContext* format = nullptr;
    Must(avformat_alloc_output_context2(&format, nullptr, "mp4", file.c_str()), "no MP4 muxer");
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = c->height = kSide;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = {1, kRate};
    c->framerate = {kRate, 1};
    c->bit_rate = engine::media::kMovieBitRate;
    c->gop_size = c->keyint_min = static_cast<int>(engine::media::kKeyFrameSeconds * kRate);
    c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    c->thread_count = kEncoderThreads;
    av_opt_set(c->priv_data, "preset", "veryfast", 0);
    av_opt_set(c->priv_data, "x264-params", "scenecut=0", 0);
    Must(avcodec_open2(c, codec, nullptr), "no libx264");
    AVStream* stream = avformat_new_stream(format, nullptr);
    stream->time_base = c->time_base;
    avcodec_parameters_from_context(stream->codecpar, c);
    Must(avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE), "cannot open the file");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    Must(avformat_write_header(format, &options), "cannot write the header");
    av_dict_free(&options);
    SwsContext* sws = sws_getContext(kSide, kSide, AV_PIX_FMT_RGBA, kSide, kSide, AV_PIX_FMT_YUV420P,
                                     SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = frame->height = kSide;
    Must(av_frame_get_buffer(frame, 0), "no frame buffer");
    AVPacket* packet = av_packet_alloc();
    auto send = [&](AVFrame* f) {
      Must(avcodec_send_frame(c, f), "encoding failed");
      while (avcodec_receive_packet(c, packet) == 0) {
        av_packet_rescale_ts(packet, c->time_base, stream->time_base);
        packet->stream_index = 0;
        Must(av_interleaved_write_frame(format, packet), "writing failed");
      }
    };
    for (int i = 0; i < kMovieFrames; ++i) {
      Must(av_frame_make_writable(frame), "no frame buffer");
      // Bottom row first, as read back: a negative stride turns it over.
      const std::uint8_t* rows[4] = {frames[i].rgba.data() + std::size_t(kSide) * 4 * (kSide - 1)};
      const int stride[4] = {-kSide * 4};
      sws_scale(sws, rows, stride, 0, kSide, frame->data, frame->linesize);
      frame->pts = i;
      send(frame);
    }
    send(nullptr);
    Must(av_write_trailer(format), "cannot finish the file");
    avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(sws);
    avcodec_free_context(&c);
    avformat_free_context(format);
  }
  state.counters["frames"] = kMovieFrames;
}
BENCHMARK(BareMp4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void RecorderGif(benchmark::State& state) {
  const std::vector<FrameLayer> frames = Frames(kGifFrames);
  double committing = 0;
  for (auto _ : state)
    committing += Record(frames, [](engine::media::RecordingDone done) {
      return engine::media::Recorder::CreateGif(
          {.file = Scratch("recorder.gif"), .width = kGifSide, .height = kGifSide}, std::move(done));
    });
  state.counters["frames"] = kGifFrames;
  state.counters["commit_us"] = committing * 1e6 / (double(state.iterations()) * kGifFrames);
}
BENCHMARK(RecorderGif)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
