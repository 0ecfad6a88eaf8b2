#include "engine/assets/bundle_open.h"

#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "engine/assets/bundle_loading.h"
#include "engine/assets/file_bytes.h"
#include "engine/core/engine.h"

namespace engine {

/// What the worker and the engine's thread share: the worker fills `store`
/// or `error` and sets `decoded`, under `mutex`.
struct BundleJob {
  std::filesystem::path file;
  std::string source;
  std::mutex mutex;
  bool decoded = false;
  std::unique_ptr<AssetStore> store;
  std::string error;
  std::thread worker;

  /// Runs on the worker thread: touches nothing but this job.
  void Decode() {
    std::unique_ptr<AssetStore> made;
    std::string failure;
    try {
      const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
      made = DecodeBundle(bytes, source);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    std::lock_guard lock(mutex);
    store = std::move(made);
    error = std::move(failure);
    decoded = true;
  }
};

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
  job_->worker = std::thread([job = job_] { job->Decode(); });
}

BundleOpen::BundleOpen(std::shared_ptr<Bundle> already_open)
    : path_(already_open->path()), done_(true), bundle_(std::move(already_open)) {}

BundleOpen::~BundleOpen() {
  if (job_ && job_->worker.joinable()) job_->worker.join();
}

bool BundleOpen::Poll() {
  if (done_) return true;
  {
    std::lock_guard lock(job_->mutex);
    if (!job_->decoded) return false;
  }
  Finish();
  return true;
}

std::shared_ptr<Bundle> BundleOpen::Wait() {
  Finish();
  return bundle_;
}

void BundleOpen::Finish() {
  if (done_) return;
  if (job_->worker.joinable()) job_->worker.join();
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
