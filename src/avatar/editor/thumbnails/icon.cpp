/*
 * Takes a picker cell from an asset ID to a picture, and a toggle cell on to a downloaded item.
 * Setup queues a local thumbnail at once or runs a download routine that ends in the same queue;
 * the load's end comes back through OnLoaded, which marks the cell ready and sets the picture. The
 * toggle adds a second download for the item itself, started by a press that is refused until the
 * picture has loaded. Each download's task is kept in a member, which tells a current notice from
 * a stale one.
 */
#include "avatar/editor/thumbnails/icon.h"

#include "avatar/editor/thumbnails/editor_windows.h"
#include "avatar/editor/thumbnails/thumbnail_texts.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "foundation/assets/asset_downloader.h"
#include "foundation/assets/asset_loader.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/item_records.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/util/help.h"
#include "foundation/util/scene_object_extensions.h"

namespace Velnari::Characters {
namespace {

namespace T = ThumbnailText;
namespace AM = Utils::AssetManagement;
using Resources::ResourceManager;

template <class R>
void LogMissing(const R& ref, const char* text) {
  if (!ref.get()) DIradi::Log::Error(text);
}

// Held in the current engine's local storage, so all callers of selectedToggle() under that engine
// share one reference.
struct ToggleState {
  engine::Ref<ThumbnailToggle> selected;
};

}  // namespace

// ---- Icon -------------------------------------------------------------------

void Icon::Start() {
  LogMissing(rawImage, T::kNoRawImage);
  LogMissing(iconDownloadingImage, T::kNoIconDownloadingImage);
}

void Icon::Setup(const std::string& id, engine::ToggleGroup& parent, std::shared_ptr<IconQueue> loadQueue) {
  // A cell set up again refuses presses until its new picture has loaded.
  iconReady = false;
  iconLoadQueue = std::move(loadQueue);
  object().SetParent(&parent.object(), /*keep_world_pose=*/false);
  // Starts faded; in a toggle, ShowDownloaded turns it white once the item is local.
  if (auto* image = rawImage.get()) image->color = DOWNLOAD_COLOR;
  if (ResourceManager::instance().HasLocalAsset(id)) {
    Load(id);
  } else {
    // Set here because Load, which otherwise records the ID, runs only after the download.
    iconAssetID = id;
    StartRoutine(StartDownload(id, 0));
  }
}

// Loads nothing itself: the cell joins the back of the shared queue and the result arrives later
// in OnLoaded. Without a queue it only records the ID.
void Icon::Load(const std::string& assetID) {
  SetActiveIfAny(iconDownloadingImage, false);
  iconAssetID = assetID;
  if (iconLoadQueue) iconLoadQueue->push_back(engine::Ref<Icon>(this));
}

void Icon::OnLoaded(const std::shared_ptr<LoadTask>& sender, bool success) {
  // iconReady stays false after a failed load, so ThumbnailToggle::OnClick goes on refusing
  // presses.
  if (!success) {
    DIradi::Log::Error(T::kLoadThumbnailFailed, sender ? sender->ID : iconAssetID);
    return;
  }
  iconReady = true;
  if (auto* image = rawImage.get()) image->SetEnabled(true);
  // Comes last because it may destroy the cell's object, as ThumbnailLabel does for an asset of
  // the wrong kind.
  if (sender) UpdateIconTexture(*sender);
}

// The ID is taken by value: the routine outlives the call that started it, and a reference could
// dangle across the wait.
engine::Routine Icon::StartDownload(std::string assetID, float delayInSec) {
  if (delayInSec > 0) co_await engine::Seconds{delayInSec};
  std::shared_ptr<DownloadTask> task = AM::AssetDownloader::instance().DownloadAsset(assetID, 0);
  // Without a task there is no completion to wait for, so the cell queues straight away.
  if (!task) {
    Load(assetID);
    co_return;
  }
  iconDownloadTask = task;
  if (task->success && !task->processing) {  // a packed asset: complete when made
    OnDownloaded(task, true);
    co_return;
  }
  task->onDownloadComplete.Add(
      [this](const std::shared_ptr<DownloadTask>& sender, bool success) {
        // A task the cell has let go of (a later start, a new Setup) is not its own any more.
        if (sender == iconDownloadTask) OnDownloaded(sender, success);
      },
      engine::Ref<engine::Tracked>(this));
}

void Icon::OnDownloaded(const std::shared_ptr<DownloadTask>& sender, bool success) {
  // The member is cleared before `sender` is read, so a caller must pass its own pointer; passing
  // iconDownloadTask itself would lose the task's ID.
  iconDownloadTask.reset();
  const std::string id = sender ? sender->ID : iconAssetID;
  if (success || !object().activeInHierarchy()) {
    Load(id);
  } else {
    // Each failure starts a new routine with the delay, so the tries have no upper count while the
    // cell stays active.
    StartRoutine(StartDownload(id, static_cast<float>(RETRY_DELAY)));
  }
}

// ---- ThumbnailToggle --------------------------------------------------------

engine::Ref<ThumbnailToggle>& ThumbnailToggle::selectedToggle() {
  return engine::Engine::Current().Local<ToggleState>().selected;
}

void ThumbnailToggle::Start() {
  Icon::Start();
  LogMissing(downloadButton, T::kNoDownloadButton);
  LogMissing(statusImage, T::kNoStatusImage);
  if (!downloadingSprite) DIradi::Log::Error(T::kNoDownloadingSprite);
  if (!retrySprite) DIradi::Log::Error(T::kNoRetrySprite);
  // The flag keeps a press from being answered twice should Start run again. The handler calls the
  // virtual OnClick, so a derived toggle's override gets the press.
  if (auto* button = downloadButton.get(); button && !buttonHooked_) {
    buttonHooked_ = true;
    button->onClick.Subscribe(*this, [this] { OnClick(); });
  }
}

void ThumbnailToggle::TakeDownloadingImage() {
  engine::Image* status = statusImage.get();
  // Cleared first, so a status image without a child leaves no ring and the steps that draw it are
  // skipped.
  downloadingImage = {};
  if (status && status->object().childCount() > 0)
    downloadingImage = engine::Ref<engine::Image>(status->object().child(0).GetComponent<engine::Image>());
  if (!downloadingImage.get()) DIradi::Log::Error(T::kNoDownloadingImage);
}

void ThumbnailToggle::Setup(const std::string& id, engine::ToggleGroup& parent, std::shared_ptr<IconQueue> loadQueue) {
  Icon::Setup(id, parent, std::move(loadQueue));
  // Must precede the IsAssetDownloaded call below, whose default version looks up this ID.
  assetID = Resources::GetAssetID(id);
  if (!toggle.get()) toggle = object().GetComponent<engine::Toggle>();
  LogMissing(toggle, T::kNoToggle);
  LogMissing(rawImage, T::kNoFeatureImage);
  TakeDownloadingImage();
  SetActiveIfAny(downloadingImage, false);
  // While the thumbnail is still to be fetched the status sign is hidden. With a local thumbnail
  // and a local item the cell shows as downloaded at once; with only the thumbnail local, the
  // signs wait for OnLoaded.
  if (!ResourceManager::instance().HasLocalAsset(id)) {
    SetActiveIfAny(statusImage, false);
  } else if (IsAssetDownloaded()) {
    ShowDownloaded(true);
  }
  if (engine::Toggle* t = toggle.get()) {
    t->group = engine::Ref<engine::ToggleGroup>(&parent);
    if (IsSelected()) {
      // Set without notice, as this shows a selection that already holds and must not run
      // OnValueChanged like a user's choice.
      t->SetIsOn(true, /*notify=*/false);
      selectedToggle() = engine::Ref<ThumbnailToggle>(this);
    }
  }
  SubscribeToggle();
}

void ThumbnailToggle::SubscribeToggle() {
  engine::Toggle* t = toggle.get();
  // Setup and SetUpToggle may both come here, repeatedly; remembering the toggle keeps it to one
  // handler, so one change is reported once.
  if (!t || subscribed_.get() == t) return;
  subscribed_ = toggle;
  toggleToken_ = t->onValueChanged.Subscribe(*this, [this](bool isOn) { OnValueChanged(isOn); });
}

void ThumbnailToggle::OnLoaded(const std::shared_ptr<LoadTask>& sender, bool success) {
  Icon::OnLoaded(sender, success);
  if (success) UpdateDownloadButton();
}

void ThumbnailToggle::UpdateIconTexture(const LoadTask& task) {
  // An instance that is not a texture casts to null and empties the picture.
  if (engine::RawImage* image = rawImage.get()) image->texture = std::dynamic_pointer_cast<engine::Texture>(task.instance);
}

// On failure the status sign is left alone: both callers that pass false have already put the
// retry sign there.
void ThumbnailToggle::ShowDownloaded(bool success) {
  if (auto* image = rawImage.get()) image->color = success ? kWhite : DOWNLOAD_COLOR;
  SetActiveIfAny(downloadButton, !success);
  if (success) SetActiveIfAny(statusImage, false);  // a local item needs no sign over it
}

void ThumbnailToggle::UpdateDownloadButton() {
  if (IsAssetDownloaded()) return ShowDownloaded(true);
  const auto running = AM::AssetDownloader::instance().GetDownloadTask(assetID);
  if (running && running->processing) return StartDownloadAsset();  // the ring picks the download up again
  // The item is neither local nor downloading: only the sign comes up, and the button keeps its
  // state.
  SetActiveIfAny(statusImage, true);
}

float ThumbnailToggle::assetDownloadProgress() const { return assetDownloadTask ? assetDownloadTask->progress() : 0.0f; }

void ThumbnailToggle::Update() {
  // ShowStartDownloadAsset does not set this flag, so it starts no polling that would overwrite
  // the fill given to SetProgess.
  if (downloadingAsset) UpdateDownloadProgress();
}

void ThumbnailToggle::UpdateDownloadProgress() {
  if (auto* ring = downloadingImage.get()) ring->fillAmount = assetDownloadProgress();
}

bool ThumbnailToggle::IsAssetDownloaded() const { return ResourceManager::instance().HasLocalAsset(assetID); }

bool ThumbnailToggle::IsAvailableVersion() const {
  const auto meta = AM::AssetLoader::GetLocalAssetMetaData(iconAssetID);
  // An item without local metadata counts as available. With an app manifest at 5, an item at 5
  // passes and one at 6 does not.
  return !meta || AM::AssetLoader::assetManifestVersion() >= meta->version;
}

// The checks run in order and the first that fails ends the press with its own answer: a warning,
// the update window or a toast. No download state has changed by then, so the next press starts
// afresh.
void ThumbnailToggle::OnClick() {
  if (!iconReady) return DIradi::Log::Warning(T::kNotReady);
  if (!IsAvailableVersion()) {
    if (UpdateWindow* window = UpdateWindow::existing()) window->SetVisible(true);
    return;
  }
  if (!Help::checkNetworkReachability()) {
    DIradi::Log::Info(T::kNetworkTip);
    HomeNative::_toast(T::kNetworkToast);
    return;
  }
  StartDownloadAsset();
}

void ThumbnailToggle::StartDownloadAsset() {
  if (downloadingAsset) return;
  // Set before DownloadAsset, which may finish on the spot and clear it; set afterwards, it would
  // stay true and block later downloads.
  downloadingAsset = true;
  if (engine::Image* status = statusImage.get()) {
    status->object().SetActive(true);
    status->sprite = downloadingSpriteBG;
    status->fillAmount = 1;
  }
  if (engine::Image* ring = downloadingImage.get()) {
    ring->object().SetActive(true);
    // The sign flips at each start, so y moves by -0.00001, then +0.00001, and the ring does not
    // drift.
    pingpongDelta = -pingpongDelta;
    if (auto* rect = ring->object().GetComponent<engine::RectTransform>()) rect->anchoredPosition.y += pingpongDelta;
  }
  // Last, so that a download finishing at once can take down the signs set above.
  DownloadAsset();
}

// Unlike the thumbnail's, a failed item download is not retried by itself; the button returns for
// another press. No task at all counts as success.
void ThumbnailToggle::DownloadAsset() {
  std::shared_ptr<DownloadTask> task = AM::AssetDownloader::instance().DownloadAsset(assetID, MANIFEST_TIMEOUT);
  if (!task) return OnAssetDownloaded(nullptr, true);
  assetDownloadTask = task;
  if (task->success && !task->processing) return OnAssetDownloaded(task, true);
  task->onDownloadComplete.Add(
      [this](const std::shared_ptr<DownloadTask>& sender, bool success) {
        if (sender == assetDownloadTask) OnAssetDownloaded(sender, success);
      },
      engine::Ref<engine::Tracked>(this));
}

void ThumbnailToggle::OnAssetDownloaded(const std::shared_ptr<DownloadTask>& /*sender*/, bool success) {
  // Without the task, assetDownloadProgress() falls back to 0 and a late notice from it no longer
  // matches.
  assetDownloadTask.reset();
  ResetDownloadUI(success);
}

void ThumbnailToggle::ResetDownloadUI(bool success) {
  // Stops the polling in Update and lets StartDownloadAsset run again.
  downloadingAsset = false;
  HideResetDownloadUI(success);
}

void ThumbnailToggle::HideResetDownloadUI(bool success) {
  SetActiveIfAny(downloadingImage, false);
  if (engine::Image* status = statusImage.get()) {
    status->fillAmount = 1;
    if (!success) {
      status->object().SetActive(true);
      status->sprite = retrySprite;
    }
  }
  ShowDownloaded(success);
}

void ThumbnailToggle::ShowStartDownloadAsset() {
  // Finds the ring here because a cell prepared through SetUpToggle has not had Setup do it.
  TakeDownloadingImage();
  if (engine::Image* status = statusImage.get()) {
    status->object().SetActive(true);
    status->sprite = downloadingSpriteBG;
    status->fillAmount = 1;
  }
  if (engine::Image* ring = downloadingImage.get()) {
    ring->sprite = downloadingSprite;
    ring->fillAmount = 0;
    ring->object().SetActive(true);
  }
}

void ThumbnailToggle::SetProgess(float progess) {
  engine::Image* ring = downloadingImage.get();
  if (!ring) return;
  ring->fillAmount = progess;
  // Compared exactly, so 0.99 keeps the ring up.
  if (progess == 1.0f) {  // the ring is full: its display ends, the result decides the rest
    ring->object().SetActive(false);
    if (engine::Image* status = statusImage.get()) status->fillAmount = 1;
  }
}

void ThumbnailToggle::SetReTry() {
  SetActiveIfAny(downloadingImage, false);
  if (engine::Image* status = statusImage.get()) {
    status->object().SetActive(true);
    status->sprite = retrySprite;
    // Full, so the sign shows whatever fill method the status image has.
    status->fillAmount = 1;
  }
  ShowDownloaded(false);
}

// The way in for cells that skip Setup: it adopts the state the toggle already has and sets no
// group or thumbnail.
void ThumbnailToggle::SetUpToggle() {
  if (!toggle.get()) toggle = object().GetComponent<engine::Toggle>();
  LogMissing(toggle, T::kNoToggle);
  if (engine::Toggle* t = toggle.get(); t && t->isOn) selectedToggle() = engine::Ref<ThumbnailToggle>(this);
  SubscribeToggle();
}

void ThumbnailToggle::OnDestroy() {
  Icon::OnDestroy();
  assetDownloadTask.reset();
  // Only this cell's own selection is cleared; another toggle selected since then stays.
  if (selectedToggle().get() == this) selectedToggle() = {};
}

// ---- ThumbnailLabel ---------------------------------------------------------

void ThumbnailLabel::UpdateIconTexture(const LoadTask& task) {
  auto label = std::dynamic_pointer_cast<Resources::ThumbnailLabelAsset>(task.instance);
  if (!label) {
    DIradi::Log::Error(T::kLabelTypeError, task.ID);
    engine::Destroy(object());
    return;
  }
  // A label without texts leaves the present text, while one without a sprite clears the picture.
  if (engine::Text* t = text.get(); t && !label->label.empty()) t->text = label->label.front();
  if (engine::RawImage* image = rawImage.get()) image->texture = label->sprite ? label->sprite->texture : nullptr;
}

}  // namespace Velnari::Characters
