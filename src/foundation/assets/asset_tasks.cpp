/*
 * Ends tasks and shares out progress. The base step clears the running state, then each kind
 * raises its notice with `success` as it stands, so whoever runs a task must set that flag before
 * calling OnCompleted. The helpers at the end weigh parts by size and spell out dependency chains.
 */
#include "foundation/assets/asset_tasks.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "foundation/assets/asset_loader.h"
#include "foundation/assets/asset_texts.h"
#include "foundation/framework/log.h"

namespace Velnari::Utils::AssetManagement {

namespace Log = DIradi::Log;

void Task::SetProgress(float value) {
  progress_ = std::clamp(value, 0.0f, 1.0f);
  if (onProgressUpdate) onProgressUpdate(progress_);
}

void Task::OnCompleted() {
  processing = false;
  onProgressUpdate = nullptr;
}

DownloadTask::DownloadTask(std::string ID, std::shared_ptr<AssetMetaData> meta, int maxRetryCount)
    : Task(Type::Download, std::move(ID), std::move(meta)), maxRetryCount(maxRetryCount) {
  // Only fields change here: no progress callback can be set yet, and shared_from_this, which the
  // completion notice needs, throws inside a constructor.
  if (assetMetaData && assetMetaData->location == AssetLocation::StreamingAsset) {
    Log::Warning(AssetText::kStreamingAsset);
    success = true;
    SetProgress(1);
  }
}

std::shared_ptr<DownloadTask> DownloadTask::Make(std::shared_ptr<AssetMetaData> meta, int maxRetryCount) {
  std::string ID = meta->ID;
  return std::make_shared<DownloadTask>(std::move(ID), std::move(meta), maxRetryCount);
}

void DownloadTask::OnCompleted() {
  Task::OnCompleted();
  onDownloadComplete.Raise(std::static_pointer_cast<DownloadTask>(shared_from_this()), success);
}

void DownloadTask::Stop() {
  // Counted up before the abort and the notice, so a routine comparing run() already finds itself
  // superseded if either leads back to it.
  NextRun();
  if (transfer != 0 && engine::Engine::TryCurrent()) engine::HttpClient::Current().Abort(transfer);
  transfer = 0;
  OnCompleted();
}

void LoadTask::OnCompleted() {
  Task::OnCompleted();
  if (AssetLoader* loader = AssetLoader::existing()) {
    const auto found = loader->loadingAssets.find(ID);
    // The pointer comparison keeps a different task listed under the same ID in the table.
    if (found != loader->loadingAssets.end() && found->second.get() == this) loader->loadingAssets.erase(found);
  }
  if (told_) return;
  // Set before raising, so a listener that completes the task again causes no second notice.
  told_ = true;
  onLoadComplete.Raise(std::static_pointer_cast<LoadTask>(shared_from_this()), success);
}

void LoadTask::Load() { AssetLoader::StartLoadAsset(std::static_pointer_cast<LoadTask>(shared_from_this())); }

std::string ChainText(const std::vector<std::string>& chain, const std::string& last) {
  std::string text;
  for (const std::string& ID : chain) text += ID + " -> ";
  return text + last;
}

std::vector<double> SharesOf(const std::vector<std::int64_t>& sizes) {
  double total = 0;
  // Negative sizes count as 0: {300, -5, 100} gives 0.75, 0 and 0.25, while {0, 0} gives 0.5 each.
  for (const std::int64_t size : sizes) total += static_cast<double>(std::max<std::int64_t>(size, 0));
  std::vector<double> shares;
  shares.reserve(sizes.size());
  for (const std::int64_t size : sizes)
    shares.push_back(total > 0 ? static_cast<double>(std::max<std::int64_t>(size, 0)) / total
                               : 1.0 / static_cast<double>(sizes.size()));
  return shares;
}

}  // namespace Velnari::Utils::AssetManagement
