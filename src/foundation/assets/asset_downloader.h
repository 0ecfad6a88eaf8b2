#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "foundation/assets/asset_meta_data.h"
#include "foundation/assets/asset_tasks.h"
#include "foundation/framework/mono_singleton.h"

namespace Velnari::Utils::AssetManagement {

/// Fetches versioned assets: checks the remote version file against the
/// local manifest, fetches a newer manifest and keeps a download task for
/// every listed asset not on the device, and downloads assets (their
/// dependencies first) with retries and weighted progress, each streamed to
/// a temporary name beside its file and renamed. A component singleton on
/// "[AssetDownloader]"; its routines end with it. Making it starts nothing:
/// `StartManifestCheck` and `StartPendingDownloads` do, and until the check
/// has run every request waits. Retry waits are engine time; the stall
/// limit (`downloadTimeout`) is wall time. Main thread only.
class AssetDownloader : public DIradi::MonoSingleton<AssetDownloader> {
 public:
  using MainifestDownloadEvent = engine::Event<bool>;
  /// Merges the manifest's application data: (old, new) → stored.
  using OnUpdateManifestExtra = std::function<std::string(const std::string& oldExtraInfo, const std::string& newExtraInfo)>;
  using TaskTable = std::map<std::string, std::shared_ptr<DownloadTask>>;

  static constexpr const char* VERSION = "1.0";
  static constexpr const char* ASSET_SUFFIX = "1.0/Android/";
  static constexpr const char* VERSION_FILE_NAME = "Version.json";
  /// Engine seconds between a failed download or fetch and the next try.
  static constexpr double DOWNLOAD_RETRY_DELAY = 3.0;
  /// Engine seconds a finished download's record may wait before both
  /// manifests are saved, so a run of downloads saves them once rather than
  /// twice a file; a run's end, a pause and the downloader's end save at once.
  static constexpr double kSaveDelay = 0.5;

  static void Describe(engine::Describer<AssetDownloader>& d) { MonoSingleton::Describe(d); }

  /// Set once the manifest check has finished, either way.
  bool manifestReady = false;
  /// Fired when the check has finished: true when a newer manifest came.
  MainifestDownloadEvent onManifestDownloaded;
  OnUpdateManifestExtra onUpdateManifestExtra;
  /// Downloads asked for before the manifest was ready, by asset ID.
  TaskTable pendingTasks;
  /// A task for every listed asset not on the device, by asset ID.
  TaskTable allDownloadTasks;
  AssetDownloadManifest assetDownloadManifest;
  /// Wall seconds without a new byte after which an attempt is given up;
  /// DownloadTask::DOWNLOAD_TIMEOUT unless a test lowers it.
  double downloadTimeout = DownloadTask::DOWNLOAD_TIMEOUT;

  /// The remote version file: the `asset_root` setting + ASSET_SUFFIX +
  /// VERSION_FILE_NAME; "" without the setting (the fetch then fails).
  static std::string VersionFileURL();

  /// Initialises the loader when it is not, takes the tasks the download
  /// manifest still lists, and starts the manifest check. A second call
  /// while one check runs does nothing.
  void StartManifestCheck();
  /// Starts the routine that runs the pending requests once the manifest
  /// is ready. A second call does nothing.
  void StartPendingDownloads();

  /// The task of `ID`: a pending one unchanged; once the manifest is ready
  /// the listed one, started (null with a warning when not listed); before,
  /// a new pending task which, with a `timeout` above 0 (engine seconds),
  /// starts when the manifest is ready or is stopped, its completion
  /// dropped, when the time is up first.
  std::shared_ptr<DownloadTask> DownloadAsset(const std::string& ID, float timeout = 0);
  /// Runs the task's download, retrying it up to `maxRetryCount` times,
  /// unless it is under way or done already.
  void DownloadAssetAsync(std::shared_ptr<DownloadTask> task);
  /// Downloads the tasks one after another once the manifest is ready.
  std::shared_ptr<DownloadProcess> DownloadAssets(std::vector<std::shared_ptr<DownloadTask>> tasks);

  std::shared_ptr<DownloadTask> GetDownloadTask(const std::string& ID) const;
  std::vector<std::shared_ptr<DownloadTask>> GetDownloadTasks() const;
  std::vector<AssetMetaData> GetDownloadAssets() const;

  /// A download's end: a success moves the asset from the download tables
  /// into the loader's local assets and saves both manifests soon.
  void OnAssetDownloaded(const std::shared_ptr<DownloadTask>& task, bool success);
  /// Saves both manifests now when a download's record waits for it.
  void SaveManifestsNow();

 protected:
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  /// The library outlives every scene: its tables, tasks and routines
  /// belong to the app, not to the scene that first asked.
  void Awake() override {
    permanent = true;
    MonoSingleton::Awake();
  }

 private:
  engine::Routine ManifestCheck();
  engine::Routine PendingDownloads();
  engine::Routine WaitForManifest(std::shared_ptr<DownloadTask> task, float timeout);
  engine::Routine RetryingDownload(std::shared_ptr<DownloadTask> task, std::uint64_t run);
  engine::Routine DownloadWithDependencies(std::shared_ptr<DownloadTask> task, std::uint64_t run,
                                           std::vector<std::string> chain);
  engine::Routine DownloadOne(std::shared_ptr<DownloadTask> task, std::uint64_t run, double offset, double share);
  engine::Routine DownloadAll(std::vector<std::shared_ptr<DownloadTask>> tasks, std::shared_ptr<DownloadProcess> process);
  engine::Routine FetchText(std::string url, std::shared_ptr<std::string> text);
  engine::Routine SaveLater();

  std::shared_ptr<DownloadTask> MakeListedTask(const AssetMetaData& meta);
  /// Makes OnAssetDownloaded hear of the task's end.
  void Record(DownloadTask& task);
  void TakeListedAssets(const std::vector<AssetMetaData>& metas);
  void AdoptPendingTasks();
  void FinishManifest(bool newer);

  bool checking_ = false;
  /// Numbers each attempt's temporary file.
  std::uint64_t partialCount_ = 0;
  bool pendingRunning_ = false;
  bool saveDue_ = false;
  bool saveWaiting_ = false;
};

}  // namespace Velnari::Utils::AssetManagement
