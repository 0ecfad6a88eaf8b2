#pragma once

#include <deque>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "foundation/assets/asset_tasks.h"

namespace Velnari::Characters {

class Icon;
/// A grid's cells waiting for their thumbnail to load, one a frame.
using IconQueue = std::deque<engine::Ref<Icon>>;

/// A cell of a picker that shows one thumbnail. `Setup` names the thumbnail
/// asset: a local one is queued on the grid's load queue, any other is
/// downloaded through the asset library first, retried every 3 s while the
/// cell is active (an inactive cell queues whatever is local instead).
/// Missing scene references are logged when it starts; the cell goes on
/// without them. Main thread only.
class Icon : public engine::Component {
 public:
  using LoadTask = Utils::AssetManagement::LoadTask;
  using DownloadTask = Utils::AssetManagement::DownloadTask;

  /// The tint of a thumbnail whose item is not on the device.
  static constexpr glm::vec4 DOWNLOAD_COLOR{1, 1, 1, 0.6f};
  static constexpr glm::vec4 kWhite{1, 1, 1, 1};
  /// Engine seconds between a failed thumbnail download and the next try.
  static constexpr double RETRY_DELAY = 3.0;

  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<engine::Image> iconDownloadingImage;
  std::string iconAssetID;
  bool iconReady = false;
  std::shared_ptr<DownloadTask> iconDownloadTask;
  std::shared_ptr<IconQueue> iconLoadQueue;

  /// Puts the cell under `parent`'s object and starts getting its thumbnail.
  virtual void Setup(const std::string& iconAssetID, engine::ToggleGroup& parent, std::shared_ptr<IconQueue> loadQueue);
  /// Queues the cell to load `assetID` as its thumbnail.
  virtual void Load(const std::string& assetID);
  /// The grid's load of the thumbnail ended.
  virtual void OnLoaded(const std::shared_ptr<LoadTask>& sender, bool success);
  virtual void UpdateIconTexture(const LoadTask& task) = 0;
  /// Downloads the thumbnail after `delayInSec` engine seconds.
  virtual engine::Routine StartDownload(std::string assetID, float delayInSec);
  virtual void OnDownloaded(const std::shared_ptr<DownloadTask>& sender, bool success);

  template <class T>
  static void DescribeIcon(engine::Describer<T>& d) {
    d.Field("rawImage", &Icon::rawImage).Field("iconDownloadingImage", &Icon::iconDownloadingImage);
  }

 protected:
  void Start() override;
  /// Its download's notices are dropped with it (they are bound to it).
  void OnDestroy() override { iconDownloadTask.reset(); }
};

/// A thumbnail that is also a selectable toggle for the item it stands for
/// (the thumbnail ID without "thumbnails/"), with a download button, a
/// progress ring (`downloadingImage`, the first child of `statusImage`) and
/// a retry sign. A press on the button before the thumbnail loaded does
/// nothing; without network it toasts and downloads nothing; a failed
/// download shows the retry sign and the button again. Cells that run
/// their own downloads drive the same signs through `ShowStartDownloadAsset`,
/// `SetProgess`, `HideResetDownloadUI` and `SetReTry`. Main thread only.
class ThumbnailToggle : public Icon {
 public:
  /// Engine seconds the item's download waits for the manifest.
  static constexpr float MANIFEST_TIMEOUT = 3.0f;
  /// The vertical nudge that makes the ring redraw at each start.
  static constexpr float kPingPong = 0.00001f;

  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Button> downloadButton;
  engine::Ref<engine::Image> statusImage;
  engine::Ref<engine::Image> downloadingImage;
  std::shared_ptr<engine::Sprite> downloadingSpriteBG, downloadingSprite, retrySprite;
  std::string assetID;
  bool downloadingAsset = false;
  std::shared_ptr<DownloadTask> assetDownloadTask;
  float pingpongDelta = kPingPong;
  /// Set by the item cells that save their own bundles; not read here.
  std::string currentLoadAbPath;

  /// The toggle last selected, shared by every picker of the run.
  static engine::Ref<ThumbnailToggle>& selectedToggle();

  void Setup(const std::string& iconAssetID, engine::ToggleGroup& parent, std::shared_ptr<IconQueue> loadQueue) override;
  void OnLoaded(const std::shared_ptr<LoadTask>& sender, bool success) override;
  void UpdateIconTexture(const LoadTask& task) override;

  /// The item download's progress, 0 to 1; 0 without a download.
  virtual float assetDownloadProgress() const;
  virtual void UpdateDownloadProgress();
  virtual bool IsAssetDownloaded() const;
  /// The download button.
  virtual void OnClick();
  virtual void DownloadAsset();
  virtual void OnAssetDownloaded(const std::shared_ptr<DownloadTask>& sender, bool success);
  virtual void ResetDownloadUI(bool success);
  virtual bool IsSelected() const = 0;
  virtual void OnValueChanged(bool isOn) = 0;

  /// The thumbnail's manifest version is not newer than the app's manifest.
  bool IsAvailableVersion() const;
  void UpdateDownloadButton();
  void StartDownloadAsset();

  // For cells that run their own downloads.
  void ShowStartDownloadAsset();
  /// The ring's fill; at 1 the ring is full and its display ends, but the
  /// item shows as downloaded only once its result says so.
  void SetProgess(float progess);
  /// ResetDownloadUI without clearing `downloadingAsset`: the ring hidden;
  /// a success whitens the picture and hides the button and the status
  /// sign, a failure tints it and shows the retry sign.
  void HideResetDownloadUI(bool success);
  /// The retry sign and the download button, the ring hidden.
  void SetReTry();
  void SetUpToggle();

  template <class T>
  static void DescribeThumbnailToggle(engine::Describer<T>& d) {
    DescribeIcon(d);
    d.Field("toggle", &ThumbnailToggle::toggle)
        .Field("downloadButton", &ThumbnailToggle::downloadButton)
        .Field("statusImage", &ThumbnailToggle::statusImage)
        .Field("downloadingSpriteBG", &ThumbnailToggle::downloadingSpriteBG)
        .Field("downloadingSprite", &ThumbnailToggle::downloadingSprite)
        .Field("retrySprite", &ThumbnailToggle::retrySprite)
        .Message("OnClick", &ThumbnailToggle::OnClick);
  }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TakeDownloadingImage();
  void ShowDownloaded(bool success);
  void SubscribeToggle();
  std::uint64_t toggleToken_ = 0;
  engine::Ref<engine::Toggle> subscribed_;
  bool buttonHooked_ = false;
};

/// A thumbnail that shows a label asset ("ui/thumbnail_label/…"): its
/// first text in `text` and its sprite's texture in the picture. A loaded
/// asset of another kind is logged and the cell destroyed.
class ThumbnailLabel : public Icon {
 public:
  engine::Ref<engine::Text> text;
  void UpdateIconTexture(const LoadTask& task) override;
  static void Describe(engine::Describer<ThumbnailLabel>& d) {
    DescribeIcon(d);
    d.Field("text", &ThumbnailLabel::text);
  }
};

}  // namespace Velnari::Characters
