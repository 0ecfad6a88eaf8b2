/*
 * Keeps the list of assets still to be fetched in step with the server's manifest and downloads
 * them with their dependencies, retries and progress. A check fetches the version record, then the
 * manifest if the version differs, and fills allDownloadTasks; requests made before that wait in
 * pendingTasks. The work runs in routines that resume frame by frame, so state may change at each
 * co_await: a routine keeps the run number it started with and gives up when the task's number has
 * moved on. A finished asset leaves the list, enters the loader's local assets and is saved after
 * a delay.
 */
#include "foundation/assets/asset_downloader.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/outside_text.h"
#include "engine/net/http_client.h"
#include "foundation/assets/asset_loader.h"
#include "foundation/assets/asset_texts.h"
#include "foundation/framework/json.h"
#include "foundation/framework/log.h"

namespace Velnari::Utils::AssetManagement {
namespace {

namespace Log = DIradi::Log;
namespace Json = DIradi::Json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// One transfer as the routine that waits for it sees it; the client's
/// callbacks fill it on the engine's thread.
struct Transfer {
  bool done = false;
  engine::HttpResult result;
  std::int64_t received = 0;
  std::int64_t length = -1;
  // Starts at creation, so the time spent waiting for the first byte counts towards the stall
  // limit as well.
  Clock::time_point lastByte = Clock::now();
};

/// A text of the list with its arguments filled in. Outside the routines:
/// an initializer list inside a coroutine trips the compiler.
template <class... Args>
std::string Formatted(std::string_view format, const Args&... args) {
  return Log::Format(format, {std::string(args)...});
}

std::string EndText(const engine::HttpResult& result) {
  // The client's own message comes first; the status number stands in only when there is none.
  if (!result.text.empty()) return result.text;
  return Formatted(AssetText::kHttpStatus, std::to_string(result.status));
}

/// How far a transfer of an asset of `size` bytes has come: by bytes, or,
/// for an asset listed with size 0, 0 until it ends (by step).
float FractionOf(std::int64_t received, std::int64_t size) {
  if (size <= 0) return 0;
  // Capped at 1 because a listed size may be smaller than what arrives: 150 bytes of a listed 100
  // give 1, and 50 of 200 give 0.25.
  return static_cast<float>(std::min(1.0, static_cast<double>(received) / static_cast<double>(size)));
}

/// Sends `request` to the client and fills `transfer` as it runs.
std::uint64_t Send(engine::HttpRequest request, engine::Ref<engine::Tracked> owner, std::shared_ptr<Transfer> transfer) {
  // Both callbacks share ownership of the transfer, so it stays valid for them even after the
  // routine that waited on it has ended.
  return engine::HttpClient::Current().Send(
      std::move(request), std::move(owner),
      [transfer](const engine::HttpResult& result) {
        transfer->result = result;
        transfer->done = true;
      },
      [transfer](std::int64_t received, std::int64_t length) {
        // Only growth moves the time. A progress call that brings no new bytes does not put off
        // the stall limit.
        if (received > transfer->received) transfer->lastByte = Clock::now();
        transfer->received = received;
        transfer->length = length;
      });
}

}  // namespace

std::string AssetDownloader::VersionFileURL() {
  const std::string root = engine::Engine::Current().settings().Text("asset_root");
  // Without a root the URL is empty, which FetchRecord treats as a failed fetch and tries again
  // after the delay.
  if (root.empty()) return {};
  return root + ASSET_SUFFIX + VERSION_FILE_NAME;
}

void AssetDownloader::StartManifestCheck() {
  if (checking_) return;
  AssetLoader::Init();
  assetDownloadManifest = AssetDownloadManifest::Load();
  // The saved list is taken up first, so assets left over from an earlier session have tasks
  // before the server answers.
  TakeListedAssets(assetDownloadManifest.assetMetas);
  checking_ = true;
  // From here until FinishManifest, DownloadAsset puts new requests into pendingTasks instead of
  // starting them.
  manifestReady = false;
  StartRoutine(ManifestCheck());
}

void AssetDownloader::StartPendingDownloads() {
  if (pendingRunning_) return;
  pendingRunning_ = true;
  StartRoutine(PendingDownloads());
}

template <class R>
engine::Routine AssetDownloader::FetchRecord(std::string url, std::string retryLine, std::shared_ptr<R> record) {
  // Returns only once a record has been fetched and parsed; there is no limit on the tries. The
  // caller can therefore use the record without a check, but may wait here for as long as the
  // server cannot be reached.
  while (true) {
    std::string error = AssetText::kNoAssetRoot;
    if (!url.empty()) {
      auto transfer = std::make_shared<Transfer>();
      Send(engine::HttpRequest::Get(url), engine::Ref<engine::Tracked>(this), transfer);
      while (!transfer->done) co_await engine::NextFrame{};
      error = EndText(transfer->result);
      if (transfer->result.ok()) {
        try {
          *record = Json::ToObject<R>(transfer->result.body);
          co_return;
        } catch (const DIradi::JsonError& e) {
          // A reply that arrives but does not parse is retried like a failed transfer. The record
          // is assigned only after parsing succeeds, so it keeps its former content until then.
          error = e.what();
        }
      }
    }
    Log::Warning(AssetText::kFetchFailed, url, error);
    Log::Warning(retryLine);
    co_await engine::Seconds{DOWNLOAD_RETRY_DELAY};
  }
}

engine::Routine AssetDownloader::ManifestCheck() {
  const std::string versionURL = VersionFileURL();
  Log::Info(AssetText::kVersionCheckStart, versionURL);
  auto version = std::make_shared<Version>();
  co_await FetchRecord(versionURL, std::string(AssetText::kVersionRetry), version);

  AssetLoader::Init();
  AssetLoader& loader = AssetLoader::instance();
  // Versions are compared for equality, not order, so an older version on the server is taken up
  // too. With no local manifest the remote one is fetched in any case.
  if (loader.localAssetManifest && version->buildVersion == loader.localAssetManifest->version) {
    Log::Info(AssetText::kManifestLatest);
    co_await engine::NextFrame{};
    FinishManifest(false);
    co_return;
  }

  const std::string url = version->manifestDownloadURL;
  Log::Info(AssetText::kManifestStart, version->buildVersion, url);
  auto remote = std::make_shared<AssetManifest>();
  co_await FetchRecord(url, Formatted(AssetText::kManifestRetry, url), remote);

  TakeListedAssets(remote->assetMetas);
  AdoptPendingTasks();
  // Saved before the local manifest takes the new version. If the program ends between the two
  // saves, the old version is still the one recorded and the next check fetches the manifest
  // again.
  assetDownloadManifest.Save();
  if (!loader.localAssetManifest) loader.localAssetManifest = std::make_shared<AssetManifest>();
  AssetManifest& local = *loader.localAssetManifest;
  local.version = version->buildVersion;
  // The hook gets the old and the remote extra info and returns what to keep; without a hook the
  // remote one replaces the old.
  local.extraInfo = onUpdateManifestExtra ? onUpdateManifestExtra(local.extraInfo, remote->extraInfo) : remote->extraInfo;
  local.Save();
  Log::Info(AssetText::kManifestComplete);
  co_await engine::NextFrame{};
  FinishManifest(true);
}

void AssetDownloader::FinishManifest(bool newer) {
  // Requests may have come in while the manifest was being fetched, so they are joined to their
  // listed tasks before anything can start.
  AdoptPendingTasks();
  checking_ = false;
  manifestReady = true;
  // Raised after both flags are set, so a listener can request downloads or start another check at
  // once.
  onManifestDownloaded.Raise(newer);
}

std::shared_ptr<DownloadTask> AssetDownloader::MakeListedTask(const AssetMetaData& meta) {
  // The task gets its own copy of the metadata, so the manifest it came from may go away.
  auto task = DownloadTask::Make(std::make_shared<AssetMetaData>(meta), 0);
  Record(*task);
  return task;
}

// Each call adds another handler, so callers do this once, when a task enters allDownloadTasks.
void AssetDownloader::Record(DownloadTask& task) {
  task.onDownloadComplete.Add(
      [this](const std::shared_ptr<DownloadTask>& sender, bool success) { OnAssetDownloaded(sender, success); },
      engine::Ref<engine::Tracked>(this));
}

// Merges a manifest into the task list. Refused entries and assets already held locally get no
// task. A waiting request becomes the listed task, an idle listed task gets the new metadata, and
// an unknown ID gets a new task. Tasks from earlier lists that are not named here stay.
void AssetDownloader::TakeListedAssets(const std::vector<AssetMetaData>& metas) {
  for (const AssetMetaData& meta : metas) {
    if (const auto refusal = RefusalOf(meta)) {
      Log::Error(AssetText::kAssetRefused, engine::Echo(meta.ID), *refusal);
      continue;
    }
    if (AssetLoader::GetLocalAssetMetaData(meta.ID)) continue;
    const auto pending = pendingTasks.find(meta.ID);
    const auto listed = allDownloadTasks.find(meta.ID);
    if (pending != pendingTasks.end()) {
      pending->second->assetMetaData = std::make_shared<AssetMetaData>(meta);
      // A pending task that is already the listed one has its handler and must not get a second.
      if (listed == allDownloadTasks.end() || listed->second != pending->second) Record(*pending->second);
      allDownloadTasks[meta.ID] = pending->second;
    } else if (listed != allDownloadTasks.end() && !listed->second->processing) {
      listed->second->assetMetaData = std::make_shared<AssetMetaData>(meta);
    } else if (listed == allDownloadTasks.end()) {
      allDownloadTasks.emplace(meta.ID, MakeListedTask(meta));
    }
  }
}

void AssetDownloader::AdoptPendingTasks() {
  // A request made before the manifest was ready and the listed task of its
  // ID become one task, so that both callers share one transfer and the
  // download is recorded.
  for (auto& [ID, task] : pendingTasks) {
    const auto listed = allDownloadTasks.find(ID);
    // A running listed task is left in place: OnAssetDownloaded ignores a task that is no longer
    // the listed one, so replacing it here would lose the record of its download. The identity
    // test makes a second call change nothing.
    if (listed == allDownloadTasks.end() || listed->second == task || listed->second->processing) continue;
    if (!task->assetMetaData) task->assetMetaData = listed->second->assetMetaData;
    Record(*task);
    listed->second = task;
  }
}

// Returns the task to watch, or null when the manifest is ready and does not list the ID. That
// includes assets already downloaded, since they have left the list. Before the manifest is ready,
// repeated requests for one ID get the same task.
std::shared_ptr<DownloadTask> AssetDownloader::DownloadAsset(const std::string& ID, float timeout) {
  if (const auto pending = pendingTasks.find(ID); pending != pendingTasks.end()) return pending->second;
  if (manifestReady) {
    const auto listed = allDownloadTasks.find(ID);
    if (listed == allDownloadTasks.end()) {
      Log::Warning(AssetText::kNotInTaskList, engine::Echo(ID));
      return nullptr;
    }
    DownloadAssetAsync(listed->second);
    return listed->second;
  }
  auto task = std::make_shared<DownloadTask>(ID, nullptr, 0);
  pendingTasks.emplace(ID, task);
  // A timeout of 0 or less sets no limit; the request then stays in pendingTasks until
  // PendingDownloads takes it up.
  if (timeout > 0) StartRoutine(WaitForManifest(task, timeout));
  return task;
}

// Ends in one of two ways: the manifest arrives in time and lists the asset, so its download
// starts, or the request is stopped, loses its listeners and is taken out of pendingTasks.
engine::Routine AssetDownloader::WaitForManifest(std::shared_ptr<DownloadTask> task, float timeout) {
  const double until = engine::Time() + timeout;
  while (!manifestReady && engine::Time() < until) co_await engine::NextFrame{};
  if (manifestReady) {
    if (const auto listed = allDownloadTasks.find(task->ID); listed != allDownloadTasks.end()) {
      DownloadAssetAsync(listed->second);
      co_return;
    }
  }
  task->Stop();
  task->onDownloadComplete.Clear();
  // By now the ID may belong to a later request; the comparison keeps that one.
  if (const auto pending = pendingTasks.find(task->ID); pending != pendingTasks.end() && pending->second == task)
    pendingTasks.erase(pending);
}

engine::Routine AssetDownloader::PendingDownloads() {
  while (!manifestReady) co_await engine::NextFrame{};
  while (!pendingTasks.empty()) {
    // The first entry is looked up anew on each turn and erased before the wait, because other
    // code can change the map while this routine is suspended.
    const auto first = pendingTasks.begin();
    const std::string ID = first->first;
    const std::shared_ptr<DownloadTask> task = first->second;
    pendingTasks.erase(first);
    if (!task->assetMetaData) {
      if (const auto listed = allDownloadTasks.find(ID); listed != allDownloadTasks.end())
        task->assetMetaData = listed->second->assetMetaData;
      else
        Log::Error(AssetText::kMetaNotInTasks, engine::Echo(ID));
    }
    // With no metadata there is no URL to fetch, so the request is dropped and the next one is
    // taken.
    if (!task->assetMetaData) continue;
    DownloadAssetAsync(task);
    while (task->processing) co_await engine::NextFrame{};
  }
  pendingRunning_ = false;
}

void AssetDownloader::DownloadAssetAsync(std::shared_ptr<DownloadTask> task) {
  // Null, running and finished tasks are passed over, so callers need not check before they ask.
  if (!task || task->processing || task->success) return;
  task->NextRun();
  // Set before the routine starts, so a second request is turned away at the test above.
  task->processing = true;
  StartRoutine(RetryingDownload(task, task->run()));
}

// Repeats the whole download, dependencies included, on top of the attempts DownloadOne makes.
// With maxRetryCount 3 there is a first round and three more, each with up to 3 transfers of the
// asset, so at most 12.
engine::Routine AssetDownloader::RetryingDownload(std::shared_ptr<DownloadTask> task, std::uint64_t run) {
  std::int64_t retries = 0;
  while (true) {
    co_await DownloadWithDependencies(task, run, {});
    // A different run number means the task has been stopped or started again. This routine then
    // leaves without OnCompleted, since the task's state is no longer its own.
    if (task->run() != run) co_return;
    if (task->success) break;
    if (++retries > task->maxRetryCount) {
      Log::Warning(AssetText::kTaskFailed, task->ID);
      break;
    }
    Log::Warning(AssetText::kRetryTask, task->ID, retries);
    co_await engine::Seconds{DOWNLOAD_RETRY_DELAY};
    if (task->run() != run) co_return;
  }
  // Reached both on success and after the last retry, so listeners hear of either end.
  task->OnCompleted();
}

engine::Routine AssetDownloader::DownloadWithDependencies(std::shared_ptr<DownloadTask> task, std::uint64_t run,
                                                          std::vector<std::string> chain) {
  Log::Info(AssetText::kDownloadStart, task->ID);
  // Fetches a task's dependencies in order, each with its own dependencies first, and then the
  // asset itself. It returns without success on missing metadata, a cycle or a failed dependency;
  // the caller reads task->success for the outcome.
  if (task->success) {
    Log::Info(AssetText::kAlreadyDownloaded, task->ID);
    co_return;
  }
  task->success = false;
  if (!task->assetMetaData) co_return;
  task->processing = true;
  // The chain is passed by value and holds only the path down to this task. Two dependencies that
  // share a third are therefore no cycle: if A needs B and C, and both need D, C is checked
  // against A and C alone.
  chain.push_back(task->ID);
  const std::shared_ptr<AssetMetaData> meta = task->assetMetaData;

  std::vector<std::shared_ptr<DownloadTask>> dependencies;
  std::vector<std::int64_t> sizes;
  for (const std::string& ID : meta->dependencies) {
    if (std::find(chain.begin(), chain.end(), ID) != chain.end()) {
      Log::Error(AssetText::kCycle, ChainText(chain, ID));
      co_return;
    }
    // An ID without a listed task is passed over. A finished asset has left the list, so it is not
    // fetched again.
    if (const auto listed = allDownloadTasks.find(ID); listed != allDownloadTasks.end()) {
      dependencies.push_back(listed->second);
      sizes.push_back(listed->second->assetMetaData ? listed->second->assetMetaData->size : 0);
    }
  }
  // The asset's own size goes last, which makes shares.back() its part of the progress.
  sizes.push_back(meta->size);
  const std::vector<double> shares = SharesOf(sizes);

  double done = 0;
  for (std::size_t i = 0; i < dependencies.size(); ++i) {
    const std::shared_ptr<DownloadTask> dependency = dependencies[i];
    const double share = shares[i];
    if (dependency->processing) {
      // Under way for another caller: wait for its end rather than fetch twice.
      while (dependency->processing) {
        co_await engine::NextFrame{};
        // The frame just waited may have ended this run, so the number is checked before the
        // dependency is looked at again.
        if (task->run() != run) co_return;
      }
    } else if (!dependency->success) {
      dependency->NextRun();
      dependency->processing = true;
      // The callback holds the parent weakly: it neither keeps the parent alive nor fails once it
      // is gone.
      std::weak_ptr<DownloadTask> parent = task;
      dependency->onProgressUpdate = [parent, done, share](float progress) {
        // Maps the dependency's 0 to 1 onto its part of the parent. With shares of 0.3 and 0.7, a
        // dependency half done shows 0.15, and the asset itself half done shows 0.3 + 0.35 = 0.65.
        if (auto owner = parent.lock()) owner->SetProgress(static_cast<float>(done + progress * share));
      };
      const std::uint64_t dependencyRun = dependency->run();
      co_await DownloadWithDependencies(dependency, dependencyRun, chain);
      // Completed only if it is still the same run; a dependency that was restarted meanwhile is
      // left to its newer run.
      if (dependency->run() == dependencyRun) dependency->OnCompleted();
      if (task->run() != run) co_return;
    }
    if (!dependency->success) {
      Log::Error(AssetText::kDependencyFailed, dependency->ID);
      co_return;
    }
    done += share;
    task->SetProgress(static_cast<float>(done));
  }

  co_await DownloadOne(task, run, done, shares.back());
  if (task->run() != run) co_return;
  if (!task->success) Log::Error(AssetText::kMainFailed, task->ID);
}

// Transfers one asset with retries and moves the task's progress from `offset` to `offset +
// share`. Success is reported only through task->success; the other ways out leave it unset.
engine::Routine AssetDownloader::DownloadOne(std::shared_ptr<DownloadTask> task, std::uint64_t run, double offset,
                                             double share) {
  const std::shared_ptr<AssetMetaData> meta = task->assetMetaData;
  const std::string file = AssetLoader::AssetFile(*meta);
  const auto refusal = RefusalOf(*meta);
  if (file.empty() || refusal) {
    Log::Error(AssetText::kAssetRefused, engine::Echo(meta->ID), refusal ? *refusal : AssetText::kNoFileName);
    co_return;
  }
  std::int64_t attempts = 0;
  while (true) {
    std::error_code ignored;
    fs::create_directories(fs::path(file).parent_path(), ignored);
    // A name of its own for each attempt: an aborted transfer's file is
    // deleted by the client later and must not be the next attempt's.
    const std::string partial = file + "." + std::to_string(++partialCount_) + ".download";
    auto transfer = std::make_shared<Transfer>();
    task->transfer = Send(engine::HttpRequest::Download(meta->downloadURL, partial), engine::Ref<engine::Tracked>(this),
                          transfer);
    bool stalled = false;
    while (!transfer->done) {
      co_await engine::NextFrame{};
      // Leaves without aborting: OnDisable, which moves the run number on, aborts the transfer
      // itself.
      if (task->run() != run) co_return;
      task->SetProgress(static_cast<float>(offset + FractionOf(transfer->received, meta->size) * share));
      // Measures the time since the last new byte, not since the start. With a limit of 10
      // seconds, a transfer of five minutes goes on as long as something arrives within each 10.
      if (std::chrono::duration<double>(Clock::now() - transfer->lastByte).count() > downloadTimeout) {
        Log::Warning(AssetText::kTimeout);
        engine::HttpClient::Current().Abort(task->transfer);
        // Remembered because the transfer was cut off before it reported a result, so the error
        // text has to come from here.
        stalled = true;
        break;
      }
    }
    // Zero means that no transfer is under way; OnDisable tests for it before aborting.
    task->transfer = 0;

    std::string error = stalled ? AssetText::kTimeout : EndText(transfer->result);
    if (!stalled && transfer->result.ok()) {
      Log::Info(AssetText::kDownloadDone, meta->ID);
      std::error_code moved;
      // The file gets its real name only when it is complete, so a transfer that breaks off does
      // not leave part of an asset under that name.
      fs::rename(partial, file, moved);
      if (!moved) {
        task->success = true;
        task->SetProgress(static_cast<float>(offset + share));
        co_return;
      }
      error = Formatted(AssetText::kCannotPlace, file, moved.message());
      fs::remove(partial, ignored);
    }
    // Takes back the progress of the failed attempt, so the next one counts from the start of its
    // share again.
    task->SetProgress(static_cast<float>(offset));
    Log::Warning(AssetText::kAttemptFailed, error);
    // Counts attempts, not retries: a maxRetryCount of 3 allows three transfers, and 0 still
    // allows one.
    if (++attempts >= task->maxRetryCount) {
      Log::Warning(AssetText::kGiveUp, meta->ID);
      co_return;
    }
    Log::Warning(AssetText::kWaitRetry, attempts);
    co_await engine::Seconds{DOWNLOAD_RETRY_DELAY};
    if (task->run() != run) co_return;
  }
}

// Returns at once; the caller follows the shared process object, which the routine updates until
// it completes or fails.
std::shared_ptr<DownloadProcess> AssetDownloader::DownloadAssets(std::vector<std::shared_ptr<DownloadTask>> tasks) {
  auto process = std::make_shared<DownloadProcess>();
  StartRoutine(DownloadAll(std::move(tasks), process));
  return process;
}

engine::Routine AssetDownloader::DownloadAll(std::vector<std::shared_ptr<DownloadTask>> tasks,
                                             std::shared_ptr<DownloadProcess> process) {
  while (!manifestReady) co_await engine::NextFrame{};
  // DownloadAsset gives null for an ID that is not listed, and such entries are left out of the
  // count and the shares.
  std::erase(tasks, nullptr);
  Log::Info(AssetText::kAssetsStart, tasks.size());
  std::vector<std::int64_t> sizes;
  for (const auto& task : tasks) sizes.push_back(task->assetMetaData ? task->assetMetaData->size : 0);
  const std::vector<double> shares = SharesOf(sizes);
  double done = 0;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const std::shared_ptr<DownloadTask> task = tasks[i];
    if (!task->processing && !task->success) {
      // Run here rather than beside: the next task then starts in the step
      // this one ends in, not a frame later.
      std::weak_ptr<DownloadProcess> watched = process;
      // The callback set earlier is moved into the new one and still called, so whoever set it
      // keeps getting progress. The process is held weakly, as the task may outlive it.
      task->onProgressUpdate = [watched, caller = std::move(task->onProgressUpdate), done, share = shares[i]](float p) {
        if (caller) caller(p);
        if (auto running = watched.lock()) running->progress = static_cast<float>(done + share * p);
      };
      task->NextRun();
      task->processing = true;
      co_await RetryingDownload(task, task->run());
    }
    // Reached with a task still running when another caller started it; its progress is then read
    // frame by frame instead of through the callback.
    while (task->processing) {
      process->progress = static_cast<float>(done + shares[i] * task->progress());
      co_await engine::NextFrame{};
    }
    if (!task->success) {
      // The first failure ends the whole batch and later tasks are not started. What did finish is
      // saved before leaving.
      process->errorCode = DownloadProcess::ErrorCode::DownloadFailed;
      Log::Error(AssetText::kAssetsFailed);
      SaveManifestsNow();
      co_return;
    }
    done += shares[i];
    process->progress = static_cast<float>(done);
  }
  // Saved before Complete, so the downloads are already recorded when the process reports its end.
  SaveManifestsNow();
  process->Complete();
  Log::Info(AssetText::kAssetsComplete);
}

// Null means the ID is not listed, which is also the case once its download has been recorded.
std::shared_ptr<DownloadTask> AssetDownloader::GetDownloadTask(const std::string& ID) const {
  const auto listed = allDownloadTasks.find(ID);
  return listed == allDownloadTasks.end() ? nullptr : listed->second;
}

std::vector<std::shared_ptr<DownloadTask>> AssetDownloader::GetDownloadTasks() const {
  std::vector<std::shared_ptr<DownloadTask>> tasks;
  for (const auto& [ID, task] : allDownloadTasks) tasks.push_back(task);
  return tasks;
}

// Gives copies of the metadata, so changing the result does not touch the tasks. Tasks that have
// none yet are left out.
std::vector<AssetMetaData> AssetDownloader::GetDownloadAssets() const {
  std::vector<AssetMetaData> metas;
  for (const auto& [ID, task] : allDownloadTasks)
    if (task->assetMetaData) metas.push_back(*task->assetMetaData);
  return metas;
}

// Moves a finished asset from the list of downloads to the loader's local assets. Failed tasks
// stay listed and can be requested again.
void AssetDownloader::OnAssetDownloaded(const std::shared_ptr<DownloadTask>& task, bool success) {
  if (!success || !task->assetMetaData) return;
  const auto listed = allDownloadTasks.find(task->ID);
  if (listed == allDownloadTasks.end() || listed->second != task) return;  // recorded already
  allDownloadTasks.erase(listed);
  if (const auto pending = pendingTasks.find(task->ID); pending != pendingTasks.end() && pending->second == task)
    pendingTasks.erase(pending);
  AssetLoader::Init();
  AssetLoader& loader = AssetLoader::instance();
  // A copy takes the new location, so the metadata the task still holds stays as it was.
  auto meta = std::make_shared<AssetMetaData>(*task->assetMetaData);
  meta->location = AssetLocation::Downloaded;
  loader.localAssets[meta->ID] = meta;
  if (!loader.localAssetManifest) loader.localAssetManifest = std::make_shared<AssetManifest>();
  saveDue_ = true;
  // One delayed save serves all the downloads that finish while it waits: twenty small assets
  // within the delay write the manifests once, not twenty times.
  if (!saveWaiting_) {
    saveWaiting_ = true;
    StartRoutine(SaveLater());
  }
}

engine::Routine AssetDownloader::SaveLater() {
  co_await engine::Seconds{kSaveDelay};
  // Cleared before saving, so the next finished download schedules a new save. If something else
  // has saved meanwhile, saveDue_ is false and the call below writes nothing.
  saveWaiting_ = false;
  SaveManifestsNow();
}

void AssetDownloader::SaveManifestsNow() {
  AssetLoader* loader = AssetLoader::existing();
  // Without the loader its local assets are unknown: saving would list none.
  if (!saveDue_ || !loader || !loader->localAssetManifest) return;
  // Cleared only once the saving goes ahead; a call that returns above leaves it set for a later
  // one.
  saveDue_ = false;
  assetDownloadManifest.Save();
  loader->localAssetManifest->Save();
}

void AssetDownloader::OnApplicationPause(bool paused) {
  // A mobile system may end a paused app without further notice, so the delayed save is not waited
  // for.
  if (paused) SaveManifestsNow();
}

// Saves what is due and then ends the running downloads, leaving the flags and tasks ready for a
// later start.
void AssetDownloader::OnDisable() {
  saveWaiting_ = false;
  SaveManifestsNow();
  checking_ = false;
  pendingRunning_ = false;
  for (TaskTable* table : {&pendingTasks, &allDownloadTasks})
    for (auto& [ID, task] : *table) {
      // A task can be in both tables; on the second visit it is no longer processing and is passed
      // over.
      if (!task->processing) continue;
      // The new run number comes before the abort, so a routine that wakes up afterwards sees that
      // its run is over and does not retry.
      task->NextRun();
      if (task->transfer != 0) engine::HttpClient::Current().Abort(task->transfer);
      task->transfer = 0;
      task->processing = false;
    }
}

}  // namespace Velnari::Utils::AssetManagement
