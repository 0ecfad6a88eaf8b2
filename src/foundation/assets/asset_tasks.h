#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "foundation/assets/asset_meta_data.h"

namespace engine {
class Asset;
class Bundle;
}  // namespace engine

namespace Velnari::Utils::AssetManagement {

/// A task's completion notice: listeners in the order added, each called
/// with the task and its success. A listener added with an owner is dropped
/// once that owner is gone. A listener that throws is logged and the others
/// still hear. Main thread only.
template <class Sender>
class CompleteEvent {
 public:
  using Listener = std::function<void(const std::shared_ptr<Sender>& sender, bool success)>;

  void Add(Listener listener, engine::Ref<engine::Tracked> owner = {}) {
    if (listener) listeners_.push_back({std::move(listener), std::move(owner)});
  }
  void Clear() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }
  void Raise(const std::shared_ptr<Sender>& sender, bool success);

 private:
  struct Entry {
    Listener listener;
    engine::Ref<engine::Tracked> owner;
  };
  std::vector<Entry> listeners_;
};

/// What a load or a download task has in common. Tasks are shared: the
/// loader's and downloader's tables, the routines that run them and the
/// callers all hold the same one, so a task is made by `std::make_shared`.
/// `assetMetaData` is null for a download asked for before the manifest
/// was ready; `ID` names the asset either way. Progress runs from 0 to 1.
/// Main thread only.
class Task : public std::enable_shared_from_this<Task> {
 public:
  enum class Type : int { Load = 0, Download = 1 };

  Task(Type type, std::string ID, std::shared_ptr<AssetMetaData> meta)
      : ID(std::move(ID)), assetMetaData(std::move(meta)), type(type) {}
  virtual ~Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  std::string ID;
  std::shared_ptr<AssetMetaData> assetMetaData;
  std::function<void(float progress)> onProgressUpdate;
  const Type type;
  bool success = false;
  bool processing = false;

  float progress() const { return progress_; }
  /// Stores the value (clamped to 0..1) and tells `onProgressUpdate`.
  void SetProgress(float value);

  /// Ends the task as it stands: clears `processing` and drops the
  /// progress callback; the kinds add their completion notices.
  virtual void OnCompleted();

 private:
  float progress_ = 0;
};

/// The download of one asset and, first, of those of its dependencies
/// still to be fetched. Made by the downloader; run by
/// `AssetDownloader::DownloadAssetAsync`, which retries it. A task for a
/// packed asset is complete, with success, when it is made.
class DownloadTask : public Task {
 public:
  using DownloadCompleteEvent = CompleteEvent<DownloadTask>;
  /// Wall seconds without a new byte after which an attempt is given up.
  static constexpr double DOWNLOAD_TIMEOUT = 5.0;

  DownloadTask(std::string ID, std::shared_ptr<AssetMetaData> meta, int maxRetryCount = 0);
  /// A task of that meta (which must not be null).
  static std::shared_ptr<DownloadTask> Make(std::shared_ptr<AssetMetaData> meta, int maxRetryCount = 0);

  /// How often a failed attempt is tried again (see DownloadAssetAsync).
  int maxRetryCount = 0;
  DownloadCompleteEvent onDownloadComplete;

  /// Also tells `onDownloadComplete` of the task and its success.
  void OnCompleted() override;
  /// Completes the task in its current state and ends its routine and any
  /// transfer under way; a later DownloadAssetAsync may start it again.
  void Stop();

  /// Counts starts and stops, so a routine of an earlier run sees that it
  /// has been superseded and ends without touching the task.
  std::uint64_t run() const { return run_; }
  void NextRun() { ++run_; }
  /// The transfer under way (0 none), aborted by Stop.
  std::uint64_t transfer = 0;

 private:
  std::uint64_t run_ = 0;
};

/// The load of one local asset's bundle, after those of its dependencies.
/// `assetBundle` is the opened bundle and `instance` its main asset
/// (AssetBundleExtention::GetMainAsset), both set when the load succeeds. `onLoadComplete`
/// hears once.
class LoadTask : public Task {
 public:
  using LoadCompleteEvent = CompleteEvent<LoadTask>;

  LoadTask(std::string ID, std::shared_ptr<AssetMetaData> meta) : Task(Type::Load, std::move(ID), std::move(meta)) {}

  LoadCompleteEvent onLoadComplete;
  std::shared_ptr<engine::Bundle> assetBundle;
  std::shared_ptr<engine::Asset> instance;

  /// Also removes the task from the loader's loading table and tells
  /// `onLoadComplete`, the first time only.
  void OnCompleted() override;
  /// Starts loading through the loader (as AssetLoader::StartLoadAsset).
  void Load();
  /// Kept for callers of the library's earlier shape: they do nothing.
  void LoadwithPath(const std::string& /*path*/) {}
  void Unload() {}

 private:
  bool told_ = false;
};

/// The progress of AssetDownloader::DownloadAssets: `errorCode` says how it
/// ended (`Init` while it runs) and `progress` runs from 0 to 1.
class DownloadProcess {
 public:
  enum class ErrorCode : int { Init = 0, OK = 1, MetaDataNotExist = 1, DownloadFailed = 2 };

  ErrorCode errorCode = ErrorCode::Init;
  float progress = 0;

  /// Ended well: `OK` and progress 1.
  void Complete() {
    errorCode = ErrorCode::OK;
    progress = 1;
  }
  bool done() const { return errorCode != ErrorCode::Init; }
};

/// The shares of a whole that parts of these sizes take, in order: each
/// size over their sum, or equal shares when the sum is not above 0.
std::vector<double> SharesOf(const std::vector<std::int64_t>& sizes);

/// A dependency chain that comes back to `last`, as errors name it: "a -> b -> a".
std::string ChainText(const std::vector<std::string>& chain, const std::string& last);

template <class Sender>
void CompleteEvent<Sender>::Raise(const std::shared_ptr<Sender>& sender, bool success) {
  const std::vector<Entry> now = listeners_;
  for (const Entry& entry : now) {
    if (entry.owner.assigned() && entry.owner.empty()) continue;
    try {
      entry.listener(sender, success);
    } catch (...) {
      engine::ReportListenerFailure(std::current_exception());
    }
  }
}

}  // namespace Velnari::Utils::AssetManagement
