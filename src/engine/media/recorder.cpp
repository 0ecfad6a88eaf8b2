#include "engine/media/recorder.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/worker_pool.h"
#include "engine/media/media_sink.h"
#include "engine/media/recorder_texts.h"

namespace engine::media {
namespace {

/// Recordings of a run share these threads: each recording's work runs on
/// one of them at a time, in order.
constexpr std::size_t kRecorderThreads = 2;
struct RecorderWorkers {
  WorkerPool pool{kRecorderThreads};
};

constexpr int kMaxFrameRate = 120;
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 96000;
constexpr int kMaxChannels = 2;
constexpr const char* kPartSuffix = ".part";

bool BadSide(int side) { return side < 1 || side > kMaxRecordSide; }

std::string Check(const VideoSettings& s) {
  if (BadSide(s.width) || BadSide(s.height)) return fmt::format(RecorderTexts::kBadSize, s.width, s.height, kMaxRecordSide);
  if (s.frameRate < 1 || s.frameRate > kMaxFrameRate) return fmt::format(RecorderTexts::kBadFrameRate, s.frameRate);
  const bool noAudio = s.audioSampleRate == 0 && s.audioChannels == 0;
  const bool audio = s.audioSampleRate >= kMinSampleRate && s.audioSampleRate <= kMaxSampleRate &&
                     s.audioChannels >= 1 && s.audioChannels <= kMaxChannels;
  if (!noAudio && !audio) return fmt::format(RecorderTexts::kBadAudio, s.audioSampleRate, s.audioChannels);
  return {};
}

std::string Check(const GifSettings& s) {
  if (BadSide(s.width) || BadSide(s.height)) return fmt::format(RecorderTexts::kBadSize, s.width, s.height, kMaxRecordSide);
  return {};
}

/// libavformat reads a name with a colon as a protocol unless told it is a file.
std::filesystem::path AsFile(const std::filesystem::path& path) { return "file:" + path.string(); }

}  // namespace

/// The workers' side: a queue of jobs that one worker at a time drains, and
/// the sink they feed. Everything below `mutex` belongs to the draining
/// worker (or to the engine's thread before the first job is queued).
struct Recorder::Work : std::enable_shared_from_this<Recorder::Work> {
  Engine* engine = nullptr;
  WorkerPool* pool = nullptr;
  std::mutex mutex;
  std::deque<std::function<void()>> jobs;
  bool draining = false;
  std::size_t waitingFrames = 0;  // frames queued and not yet encoded
  std::condition_variable frameTaken;

  std::filesystem::path file;
  std::filesystem::path part;
  std::unique_ptr<MediaSink> sink;
  std::string error;
  std::size_t frames = 0;
  int width = 0;
  int height = 0;

  /// A recording dropped unfinished (the engine stopped) leaves no file.
  ~Work() {
    if (!sink) return;
    sink.reset();
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
  }

  /// Queues `job`; a frame first waits until fewer than kMostWaitingFrames
  /// frames are queued.
  void Add(std::function<void()> job, bool frame = false) {
    bool start = false;
    {
      std::unique_lock lock(mutex);
      if (frame) {
        frameTaken.wait(lock, [this] { return waitingFrames < kMostWaitingFrames; });
        ++waitingFrames;
      }
      jobs.push_back(std::move(job));
      start = !std::exchange(draining, true);
    }
    if (start) pool->Add([self = shared_from_this()] { self->Drain(); });
  }

  void Drain() {
    for (;;) {
      std::function<void()> job;
      {
        std::lock_guard lock(mutex);
        if (jobs.empty()) {
          draining = false;
          return;
        }
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      job();
    }
  }

  /// Runs `step` unless the recording has failed; a failure ends it.
  template <class Step>
  void Guarded(Step step) {
    if (!error.empty()) return;
    try {
      step();
    } catch (const std::exception& e) {
      Fail(e.what());
    } catch (...) {  // the drain must go on, or the recording would never end
      Fail(fmt::format(RecorderTexts::kEncodeError, "recording", "an unknown failure"));
    }
  }

  void Fail(std::string why) {
    error = std::move(why);
    sink.reset();
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    Engine* e = engine;
    e->Post([e, why = error] { e->console().Error(why); });
  }

  void Finish(RecordingDone done) {
    Guarded([this] {
      if (frames == 0) throw SinkError(RecorderTexts::kNoFrames);
      sink->Finish();
      sink.reset();
      std::error_code failed;
      std::filesystem::rename(part, file, failed);
      if (failed) throw SinkError(fmt::format(RecorderTexts::kWriteError, file.string(), failed.message()));
    });
    RecordingResult result{error.empty() ? file : std::filesystem::path{}, error};
    Engine* e = engine;
    e->Post([e, done = std::move(done), result = std::move(result)] {
      if (result.ok()) e->console().Debug(fmt::format(RecorderTexts::kFinished, result.file.string()));
      if (done) e->Guard(RecorderTexts::kCompletion, [&] { done(result); });
    });
  }
};

Recorder::Recorder(int width, int height, bool gif, RecordingDone done)
    : width_(width), height_(height), gif_(gif), engine_(Engine::Current()), done_(std::move(done)),
      work_(std::make_shared<Work>()) {
  work_->engine = &engine_;
  work_->pool = &engine_.Local<RecorderWorkers>().pool;
  work_->width = width;
  work_->height = height;
}

void Recorder::Begin(const std::filesystem::path& file, const std::string& problem, std::function<void(Work&)> open) {
  Work& work = *work_;
  work.file = file;
  work.part = file.string() + kPartSuffix;
  if (!problem.empty()) return work.Fail(problem);
  work.Add([&work, open = std::move(open)] { work.Guarded([&] { open(work); }); });
}

std::shared_ptr<Recorder> Recorder::CreateMp4(VideoSettings settings, RecordingDone done) {
  std::shared_ptr<Recorder> recorder(new Recorder(settings.width, settings.height, false, std::move(done)));
  recorder->audio_ = settings.audioSampleRate > 0 && settings.audioChannels > 0;
  recorder->Begin(settings.file, Check(settings), [settings](Work& work) {
    work.sink = OpenMp4(settings, AsFile(work.part));
  });
  return recorder;
}

std::shared_ptr<Recorder> Recorder::CreateGif(GifSettings settings, RecordingDone done) {
  std::shared_ptr<Recorder> recorder(new Recorder(settings.width, settings.height, true, std::move(done)));
  recorder->Begin(settings.file, Check(settings), [settings](Work& work) {
    work.sink = OpenGif(settings, AsFile(work.part));
  });
  return recorder;
}

Recorder::~Recorder() {
  try {
    Dispose();
  } catch (const std::exception& e) {
    engine_.console().Error(e.what());
  }
}

void Recorder::CommitFrame(std::vector<FrameLayer> layers, double stamp) {
  if (!engine_.OnEngineThread()) throw std::logic_error(RecorderTexts::kNotEngineThread);
  if (disposed_) return;
  work_->Add(
      [work = work_.get(), layers = std::move(layers), stamp]() mutable {
        work->Guarded([&] {
          work->sink->Frame(ComposeFrame(std::move(layers), work->width, work->height), stamp);
          ++work->frames;
        });
        {
          std::lock_guard lock(work->mutex);
          --work->waitingFrames;
        }
        work->frameTaken.notify_one();
      },
      /*frame=*/true);
}

void Recorder::CommitAudio(std::span<const float> interleaved) {
  if (!engine_.OnEngineThread()) throw std::logic_error(RecorderTexts::kNotEngineThread);
  if (disposed_ || interleaved.empty()) return;
  if (!audio_) {
    if (!std::exchange(warnedAudio_, true)) engine_.console().Warning(RecorderTexts::kNoAudioTrack);
    return;
  }
  work_->Add([work = work_.get(), samples = std::vector<float>(interleaved.begin(), interleaved.end())] {
    work->Guarded([&] { work->sink->Audio(samples); });
  });
}

std::size_t Recorder::framesWaiting() const {
  std::lock_guard lock(work_->mutex);
  return work_->waitingFrames;
}

void Recorder::Dispose() {
  if (!engine_.OnEngineThread()) throw std::logic_error(RecorderTexts::kNotEngineThread);
  if (std::exchange(disposed_, true)) return;
  // The draining worker holds the work alive until the file is finished; a
  // job holding it too would keep it for ever if the engine stopped first.
  work_->Add([work = work_.get(), done = std::move(done_)]() mutable { work->Finish(std::move(done)); });
}

}  // namespace engine::media
