#include "engine/assets/bundle_open.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "engine/assets/bundle_loading.h"
#include "engine/assets/file_bytes.h"
#include "engine/core/engine.h"
#include "engine/core/worker_pool.h"

namespace engine {

/// What a worker and the engine's thread share. Whoever claims the job
/// first decodes it: a worker of the pool, or the engine's thread when it
/// must wait for a job not yet begun. The decoder fills `store` or `error`,
/// then marks the job done, under `mutex`.
struct BundleJob {
  enum class State { kQueued, kDecoding, kDone };

  std::filesystem::path file;
  std::string source;
  std::mutex mutex;
  std::condition_variable done;
  State state = State::kQueued;
  std::unique_ptr<AssetStore> store;
  std::string error;

  /// Decodes now unless another thread has claimed the job; touches nothing
  /// but this job.
  void DecodeIfQueued() {
    {
      std::lock_guard lock(mutex);
      if (state != State::kQueued) return;
      state = State::kDecoding;
    }
    std::unique_ptr<AssetStore> made;
    std::string failure;
    try {
      const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
      made = DecodeBundle(bytes, source);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    {
      std::lock_guard lock(mutex);
      store = std::move(made);
      error = std::move(failure);
      state = State::kDone;
    }
    done.notify_all();
  }

  bool IsDone() {
    std::lock_guard lock(mutex);
    return state == State::kDone;
  }

  /// Decodes on this thread when no worker has begun, else waits for it.
  void Await() {
    DecodeIfQueued();
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return state == State::kDone; });
  }
};

/// The running engine's bundle decoders. Decoding is bound by memory and the
/// drawing threads as much as by cores, so a few workers serve every open.
struct BundleWorkers {
  WorkerPool pool{BundleWorkerCount()};
};

std::size_t BundleWorkerCount() {
  constexpr std::size_t kMaxWorkers = 4;
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, kMaxWorkers);
}

namespace {

/// Checks the open at step 1 of each frame until it is done.
void PollLater(std::shared_ptr<BundleOpen> open) {
  Engine::Current().Post([open = std::move(open)] {
    if (!open->Poll()) PollLater(open);
  });
}

}  // namespace

BundleOpen::BundleOpen(std::filesystem::path file) : path_(BundleKey(file)), job_(std::make_shared<BundleJob>()) {
  job_->file = std::move(file);
  job_->source = SourceName(job_->file);
  Engine::Current().Local<BundleWorkers>().pool.Add([job = job_] { job->DecodeIfQueued(); });
}

BundleOpen::BundleOpen(std::shared_ptr<Bundle> already_open)
    : path_(already_open->path()), done_(true), bundle_(std::move(already_open)) {}

BundleOpen::~BundleOpen() = default;

bool BundleOpen::Poll() {
  if (done_) return true;
  if (!job_->IsDone()) return false;
  Finish();
  return true;
}

std::shared_ptr<Bundle> BundleOpen::Wait() {
  Finish();
  return bundle_;
}

void BundleOpen::Finish() {
  if (done_) return;
  job_->Await();
  done_ = true;
  if (!job_->error.empty()) {
    error_ = job_->error;
    return;
  }
  try {
    // A synchronous open may have opened the file meanwhile; an open that
    // outlived a close of every bundle serves its waiters uncached.
    BundleRegistry& registry = Registry();
    bundle_ = registry.FindOpen(path_);
    if (!bundle_) bundle_ = FinishBundle(std::move(job_->store), job_->source, path_, registry.Lists(*this));
  } catch (const std::exception& e) {
    error_ = e.what();
  }
  job_->store.reset();
}

std::size_t BundleWorkersStarted() { return Engine::Current().Local<BundleWorkers>().pool.threadCount(); }

std::shared_ptr<BundleOpen> OpenBundleAsync(const std::filesystem::path& file) {
  BundleRegistry& registry = Registry();
  const std::filesystem::path key = BundleKey(file);
  if (auto opening = registry.FindOpening(key)) return opening;
  if (auto bundle = registry.FindOpen(key)) return std::make_shared<BundleOpen>(std::move(bundle));
  auto open = std::make_shared<BundleOpen>(file);
  std::erase_if(registry.opening, [](const std::weak_ptr<BundleOpen>& o) { return o.expired(); });
  registry.opening.push_back(open);
  PollLater(open);
  return open;
}

}  // namespace engine
