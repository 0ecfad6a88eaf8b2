#pragma once

#include <functional>
#include <memory>
#include <string>

#include "avatar/editor/thumbnails/icon.h"
#include "avatar/editor/thumbnails/icon_container.h"
#include "engine/core/asset_link.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/net/network_service.h"
#include "foundation/resources/asset_type.h"

namespace engine {
class Texture;
}  // namespace engine

namespace Velnari::Characters {

class Character;

/// A catalogue record's member as text; "" when it is absent or no text.
std::string RecordText(const engine::Json& record, const char* key);

/// The one download relay of the run, made on first use and never placed in
/// a scene: it queues a cell's bundle download into the feature folder F
/// and hands that download's progress and result to the cell that started
/// it (and to nobody once the cell is gone), so cells downloading at once
/// never hear each other's. Main thread only.
class DownLoadAssetTypeBundle {
 public:
  static DownLoadAssetTypeBundle& instance();
  /// Queues `requestUrl` into F + `assetBundleSaveName`; the callbacks are
  /// dropped with `owner`. Refusals (offline, a bad name) answer at once.
  void StartDownLoadAssetTyptBundle(const std::string& requestUrl, NetworkService::SaveResult HanderRequestResult,
                                    NetworkService::DownloadProgress HanderRequestProgess,
                                    const std::string& assetBundleSaveName, NetworkService::Owner owner);
};

/// What an item cell shows and does, shared by the feature cell and the suit
/// cell: its icon (built-in, cached or downloaded), the download button, the
/// ring while its bundle downloads into F, the retry sign after a failure,
/// the lock button, and wearing the item once its bundle is on disk. A
/// record it cannot trust (an item name that is no plain file name, an
/// Android URL that is no http or https one) makes it a label: no file name
/// is built from it and nothing downloads. The panel that makes it fills it
/// from a record; every scene reference may be missing (the step that needs
/// it is skipped). Main thread only.
class ItemCell : public engine::Component {
 public:
  /// The icon's size while it loads.
  static constexpr int kIconSize = 128;

  engine::Ref<engine::RawImage> IconRawImage;
  std::string imageUrl;
  std::string imageName;  // declared by the scenes, not read
  engine::Ref<engine::Object> DownLoadBtObj;
  engine::Ref<engine::Object> StatusObj;  // declared by the scenes, not read
  engine::Ref<engine::Object> DownLoadBgObj;
  std::string rs_version;
  std::string last_version;
  std::string assetBundleUrl;     // a label's bundle URLs
  std::string assetBundleUrlAll;  // "iOS URL,Android URL"
  std::string assetBundleName;
  engine::Ref<engine::Text> titleLb;
  engine::Ref<ThumbnailToggle> _thumbnailToggle;
  bool isDownLoading = false;
  std::string assetBundleSaveName;
  std::string isKivLock = "0";
  engine::Ref<engine::Object> KivLockBtObj;
  /// The icons of the built-in items, handed by the panel.
  std::shared_ptr<engine::Texture> male_defaultIcon, female_defaultIcon;
  /// A label: a title, never a download or a selection.
  bool isLabel = false;
  /// The bundle is in F: set only by a saved download (a suit: unzipped)
  /// or by finding it there, never by the ring reaching 1.
  bool downloaded = false;

  /// Fills the cell from a catalogue record; false (and a label titled
  /// with the item name) for a record that names no usable item.
  bool FillFromRecord(const engine::Json& record);
  /// Whether an item name and an Android URL may make an item cell.
  static bool IsUsableItem(const std::string& itemName, const std::string& androidUrl);

  void StartDownImage();
  /// The download button: refused silently unless the item's app version,
  /// its icon, the network and the cell's state all allow it.
  void DownLoadAssetBunldeWith();
  /// The network watcher: 0, the network was lost mid-download.
  void NetWorkChange(int index);
  /// Puts the item on `avatar` and records the choice, once it is on disk.
  virtual void UpdateBodyMeshWithType(Resources::AssetType kind, Character* avatar);
  void GetUpdateMesh(const std::string& /*sex*/) {}
  /// The lock rule of the cell's kind, applied by its panel after filling
  /// it: a locked cell is tinted and shows its lock button. True when locked.
  virtual bool ApplyLock() = 0;

  /// F + the bundle's name (a suit's folder), or "" when none can be made.
  std::string BundlePath() const;

  template <class D>
  static void DescribeCell(engine::Describer<D>& d) {
    d.Field("IconRawImage", &ItemCell::IconRawImage)
        .Field("imageUrl", &ItemCell::imageUrl)
        .Field("imageName", &ItemCell::imageName)
        .Field("DownLoadBtObj", &ItemCell::DownLoadBtObj)
        .Field("StatusObj", &ItemCell::StatusObj)
        .Field("DownLoadBgObj", &ItemCell::DownLoadBgObj)
        .Field("rs_version", &ItemCell::rs_version)
        .Field("last_version", &ItemCell::last_version)
        .Field("assetBundleUrlAll", &ItemCell::assetBundleUrlAll)
        .Field("assetBundleName", &ItemCell::assetBundleName)
        .Field("titleLb", &ItemCell::titleLb)
        .Field("isKivLock", &ItemCell::isKivLock)
        .Field("KivLockBtObj", &ItemCell::KivLockBtObj);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

  /// The suit's bundle is a folder unzipped from a ".zip".
  virtual bool IsSuit() const = 0;
  /// The save name of the item, "" when none can be made.
  std::string ComputeSaveName() const;
  /// Shows the lock state: tinted with the lock button, or the button hidden.
  void ShowLocked(bool locked);
  /// The download failed or was cut: the partial file gone, retry sign and button.
  void ShowFailed();
  /// Tries the worn bundle; a file that does not open is deleted and the
  /// cell shows the retry sign. False then.
  bool BundleOpens();

 private:
  void TakeToggle();
  void OnIconAnswer(const std::map<std::string, std::string>& answer);
  void OnProgress(float ratio);
  void OnResult(const NetworkService::DownloadResult& result);
  void StopWatchingNetwork();
  void ShowOnDisk();
  std::uint64_t networkToken_ = 0;
  bool watchingNetwork_ = false;
  std::shared_ptr<engine::Texture> iconTexture_;
};

/// A feature item's cell (hair, glasses, …): its kind and the "is_color"
/// flag it hands its panel's colour rule when selected. Locked while the
/// companion app is not installed and its "lock_type" is not "0"; the lock
/// button tells the host.
class DownLoadIconImage : public ItemCell {
 public:
  std::string isShowColorPanel;
  Resources::AssetType CurrentAssetType = Resources::AssetType::haircut;
  /// The panel's reaction to a selection: its input mask and colour rule,
  /// given the cell's `isShowColorPanel`. Optional.
  std::function<void(const std::string& isShowColorPanel)> onSelected;

  bool ApplyLock() override;
  /// The lock button.
  void FeatureItemLock();

  static void Describe(engine::Describer<DownLoadIconImage>& d) {
    DescribeCell(d);
    d.Field("assetBundleUrl", &ItemCell::assetBundleUrl)
        .Field("isShowColorPanel", &DownLoadIconImage::isShowColorPanel)
        .Message("DownLoadAssetBunldeWith", &ItemCell::DownLoadAssetBunldeWith)
        .Message("FeatureItemLock", &DownLoadIconImage::FeatureItemLock);
  }

 protected:
  void Start() override;
  bool IsSuit() const override { return false; }
};

/// A suit's cell: its zip downloads into F + save name + ".zip" and is
/// unzipped into the folder F + save name, then deleted. Lock rules by
/// "lock_type": "0" free, "1" with the companion app, "2" once the friend
/// count reaches "lock_status" (an integer; anything else keeps it locked),
/// any other never free.
class DownLoadSuit : public ItemCell {
 public:
  std::string lock_status;
  int zipRes = 0;  // declared by the scenes, not read
  std::function<void()> onSelected;

  bool ApplyLock() override;
  /// The lock button.
  void SuitItemLock();
  /// Whether a suit of these lock values is free for this host.
  static bool IsFree(const std::string& lockType, const std::string& lockStatus);

  static void Describe(engine::Describer<DownLoadSuit>& d) {
    DescribeCell(d);
    d.Field("lock_status", &DownLoadSuit::lock_status)
        .Message("DownLoadAssetBunldeWith", &ItemCell::DownLoadAssetBunldeWith)
        .Message("SuitItemLock", &DownLoadSuit::SuitItemLock);
  }

 protected:
  bool IsSuit() const override { return true; }
};

/// The toggle of a feature cell: its download button starts the cell's
/// download, and switching it on wears the item on the avatar below
/// "Feature Selection Anchor" (found once).
class FeatureItemToggle : public ThumbnailToggle {
 public:
  static constexpr const char* kAnchor = "Feature Selection Anchor";
  engine::Ref<Character> character;
  engine::Ref<DownLoadIconImage> _DownLoadIconImage;
  Resources::AssetType currAssetType = Resources::AssetType::haircut;
  bool isUpdata = false;  // declared by the scenes, not read

  bool IsSelected() const override { return true; }
  void OnValueChanged(bool isOn) override;
  void OnClick() override;

  static void Describe(engine::Describer<FeatureItemToggle>& d) {
    DescribeThumbnailToggle(d);
    d.Field("_DownLoadIconImage", &FeatureItemToggle::_DownLoadIconImage);
  }
};

/// The toggle of a suit cell: its download button starts the cell's
/// download, and switching it on wears the suit on the avatar below
/// "Clothes Selection Anchor" (found once). A toggle without a cell that a
/// grid hands a suit's asset ID (a `ClothesSuitAsset`) is a manifest suit:
/// its top, bottom and shoes download through the asset library, the ring
/// showing their share, and it is selected while the profile wears all three.
class ClothesSuitToggle : public ThumbnailToggle {
 public:
  static constexpr const char* kAnchor = "Clothes Selection Anchor";
  static constexpr int kParts = 3;
  engine::Ref<Character> character;
  engine::Ref<DownLoadSuit> downLoadSuit;
  std::string top, bottom, shoe;
  bool allDownloadSuccess = true;
  std::vector<std::shared_ptr<DownloadTask>> tasks;

  /// The suit toggle switched on last; empty once it is gone.
  static engine::Ref<ClothesSuitToggle>& selectedSuit();

  bool IsSelected() const override;
  void OnValueChanged(bool isOn) override;
  void OnClick() override;
  void OnLoaded(const std::shared_ptr<LoadTask>& sender, bool success) override;
  void UpdateIconTexture(const LoadTask& task) override;
  /// A cell's own download, or the share of the three parts downloaded.
  float assetDownloadProgress() const override;
  bool IsAssetDownloaded() const override;
  void DownloadAsset() override;

  static void Describe(engine::Describer<ClothesSuitToggle>& d) {
    DescribeThumbnailToggle(d);
    d.Field("downLoadSuit", &ClothesSuitToggle::downLoadSuit);
  }

 protected:
  void OnDestroy() override;

 private:
  std::vector<std::string> Parts() const { return {top, bottom, shoe}; }
  void OnPartDownloaded(const std::shared_ptr<DownloadTask>& sender, bool success);
};

/// A grid of feature cells of one kind that, once enabled, scrolls in its
/// scroll view (the view's content set to the grid).
class FeatureItemGrid : public IconContainer<FeatureItemToggle> {
 public:
  Resources::AssetType assetType = Resources::AssetType::haircut;
  engine::Ref<engine::ScrollRect> scroll;
  std::string thumbnailType() const override { return std::string(Resources::AssetTypeName(assetType)); }
  static void Describe(engine::Describer<FeatureItemGrid>& d) {
    DescribeContainer(d);
    d.Field("scroll", &FeatureItemGrid::scroll);
  }

 protected:
  void OnEnable() override;
};

/// A grid of suit cells.
class ClothesSuitGrid : public IconContainer<ClothesSuitToggle> {
 public:
  static constexpr const char* THUMBNAIL_TYPE = "suit";
  std::string thumbnailType() const override { return THUMBNAIL_TYPE; }
  static void Describe(engine::Describer<ClothesSuitGrid>& d) { DescribeContainer(d); }
};

/// A scene button that empties `LastTransform` of its children (nothing
/// while it is unset).
class ClearItem : public engine::Component {
 public:
  engine::Ref<engine::Object> LastTransform;
  void DeletItemIcon();
  static void Describe(engine::Describer<ClearItem>& d) {
    d.Field("LastTransform", &ClearItem::LastTransform).Message("DeletItemIcon", &ClearItem::DeletItemIcon);
  }
};

/// Registers the cells, their toggles and grids and ClearItem for scenes.
void RegisterDownloadCells(engine::ComponentRegistry& registry);

}  // namespace Velnari::Characters
