/*
 * Fetches the GIF scenarios of the user's sex and the assets of a profile sent as JSON, and
 * reports lost connections. Sex changes, the manifest check and a completed profile download all
 * lead into DownloadGIFTasks, which collects tasks in gifTasks until they succeed.
 * DownloadFeatures runs across frames and ends each of its paths in CompleteDownloadFeatures, so
 * the host gets an answer whether or not the profile was loaded.
 */
#include "foundation/resources/download_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "foundation/assets/asset_downloader.h"
#include "foundation/assets/asset_loader.h"
#include "foundation/framework/json.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/asset_ids.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/resource_texts.h"
#include "foundation/shell/home.h"

namespace Velnari::Resources {

namespace AM = Utils::AssetManagement;

void DownloadManager::Awake() {
  MonoSingleton::Awake();
  // An instance marked for destruction must not subscribe, or it would handle the same events as
  // the surviving one.
  if (m_IsDestroy) return;
  CharacterProfile::onSexUpdate().Subscribe(*this, [this](Sex sex) { DownloadGIFTasks(sex); });
  AM::AssetDownloader::instance().onManifestDownloaded.Subscribe(
      *this, [this](bool manifestUpdated) { OnManifestDownloaded(manifestUpdated); });
}

void DownloadManager::Update() {
  const int status = engine::Engine::Current().application().reachability;
  // Acts on changes only, so one outage gives one toast however many frames it lasts. The last
  // status starts at 0, so an app that starts offline reports nothing until it has been online.
  if (status == lastNetworkStatus) return;
  lastNetworkStatus = status;
  if (status != 0) return;
  DIradi::Log::Debug("[TIP] Network disconnected");
  if (Home::instance().currentScene != Home::SCENE_HOME) HomeNative::_toast(kNetworkDisconnected);
}

void DownloadManager::DownloadGIFTasks(Sex sex) {
  // No other kind's name begins with "gif", so this prefix matches that kind alone even without a
  // closing slash.
  const std::string prefix = AssetIDPrefix(sex, AssetType::gif);
  for (const std::shared_ptr<DownloadTask>& task : AM::AssetDownloader::instance().GetDownloadTasks()) {
    // Skipping listed tasks keeps a second completion handler from being added to the same task
    // when this runs again.
    if (!task->ID.starts_with(prefix) || std::ranges::find(gifTasks, task) != gifTasks.end()) continue;
    task->maxRetryCount = GIF_RETRY_COUNT;
    task->onDownloadComplete.Add(
        [this](const std::shared_ptr<DownloadTask>& sender, bool success) { OnGIFDownloaded(sender, success); },
        engine::Ref<engine::Tracked>(this));
    gifTasks.push_back(task);
  }
  if (gifTasks.empty()) {
    DIradi::Log::Debug(ResourceText::kNoGifTasks);
    return;
  }
  // The whole list is handed over, including tasks left from earlier calls, which may belong to
  // the other sex.
  AM::AssetDownloader::instance().DownloadAssets(gifTasks);
}

void DownloadManager::OnManifestDownloaded(bool manifestUpdated) {
  if (CharacterProfile::instance().hasSavedProfile()) DownloadGIFTasks(CharacterProfile::instance().sex);
  if (manifestUpdated) onManifestUpdated.Raise();
}

void DownloadManager::OnGIFDownloaded(const std::shared_ptr<DownloadTask>& sender, bool success) {
  // A failed task stays listed, so the next DownloadGIFTasks call hands it over again.
  if (!success) {
    DIradi::Log::Warning(ResourceText::kGifFailed, sender->ID);
    return;
  }
  std::erase(gifTasks, sender);
}

void DownloadManager::CompleteDownloadFeatures(const std::shared_ptr<DownloadProcess>& process) {
  if (process) {
    process->Complete();
    DownloadGIFTasks(CharacterProfile::instance().sex);
  }
  HomeNative::_unityDownloadDataStatus(process ? ResourceText::kDownloaded : ResourceText::kNotDownloaded);
}

// The text is taken by value because the routine goes on over later frames, when the caller's
// string may be gone.
engine::Routine DownloadManager::DownloadFeatures(std::string json) {
  CharacterProfile incoming;
  try {
    incoming = DIradi::Json::ToObject<CharacterProfile>(json);
  } catch (const std::exception& e) {
    DIradi::Log::Error(ResourceText::kBadProfile, e.what());
    CompleteDownloadFeatures(nullptr);
    co_return;
  }
  // Equal times keep the stored profile: stored 100 against incoming 100 or 90 fetches nothing,
  // 101 goes on. The empty process makes the host hear success.
  if (CharacterProfile::instance().lastUpdateTime >= incoming.lastUpdateTime) {
    CompleteDownloadFeatures(std::make_shared<DownloadProcess>());
    co_return;
  }
  AM::AssetDownloader& downloader = AM::AssetDownloader::instance();
  while (!downloader.manifestReady) co_await engine::NextFrame{};
  std::vector<std::shared_ptr<DownloadTask>> tasks;
  for (const FeatureDesc& feature : incoming.selectedFeatures) {
    // An asset without a download task must already be local; one that is neither ends the routine
    // before any download starts.
    if (std::shared_ptr<DownloadTask> task = downloader.GetDownloadTask(feature.assetID)) {
      task->maxRetryCount = CHAR_FETURES_RETRY_COUNT;
      tasks.push_back(std::move(task));
    } else if (!AM::AssetLoader::GetLocalAssetMetaData(feature.assetID)) {
      DIradi::Log::Error(ResourceText::kFeatureUnavailable, feature.assetID);
      CompleteDownloadFeatures(nullptr);
      co_return;
    }
  }
  const std::shared_ptr<DownloadProcess> process = downloader.DownloadAssets(tasks);
  while (!process->done()) {
    HomeNative::_unityDownloadProcess(fmt::format("{}", process->progress));
    co_await engine::NextFrame{};
  }
  if (process->errorCode != DownloadProcess::ErrorCode::OK) {
    CompleteDownloadFeatures(nullptr);
    co_return;
  }
  // Loaded only after every download went well, and before completing, because the GIF fetch that
  // follows reads the sex from the new instance.
  CharacterProfile::LoadFromJson(json);
  CompleteDownloadFeatures(process);
}

}  // namespace Velnari::Resources
