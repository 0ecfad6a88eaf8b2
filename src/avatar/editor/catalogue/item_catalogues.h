#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/editor/thumbnails/colour_swatches.h"
#include "engine/core/asset_link.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "foundation/net/network_service.h"
#include "foundation/resources/asset_type.h"
#include "foundation/resources/manifest_extra.h"

namespace engine {
class Texture;
}  // namespace engine

namespace Velnari::Characters {

class ItemCell;
class TopBar;

/// What the catalogue panels share: their cache files, and how a reply or
/// a cache is read. Main thread only.
namespace Catalogue {

/// "jsonData.json", the end of every cache file's name.
inline constexpr const char* kCacheSuffix = "jsonData.json";

/// The persistent data folder + `fileName`.
std::filesystem::path CachePath(const std::string& fileName);
/// The data object a cache file holds; none for an absent or empty file,
/// and none for one that does not parse or holds no object, which is
/// logged and removed.
std::optional<engine::Json> ReadCache(const std::filesystem::path& path);
/// Replaces the cache file whole with `data`, compact UTF-8 without a
/// byte-order mark; a failed write is logged and leaves the old file.
void WriteCache(const std::filesystem::path& path, const engine::Json& data);
/// The colour records as 8-bit colours, in order. A channel is a number
/// or a number's text, clamped to 0-255 with its fraction cut; a record
/// with a channel that is no number, or that is no object, is skipped
/// (logged).
std::vector<Resources::Color32> ParseColours(const engine::Json& records);
/// The reply's data when it is an object whose `list` member is an array
/// and whose "color", when present, is one too; else none, logged for
/// `panel`.
std::optional<engine::Json> ListData(const NetworkService::SuccessMap& reply, const char* list, const std::string& panel);

}  // namespace Catalogue

/// What a feature panel and the suit panel share: a list of the items the
/// server offers for the user's sex, shown at once from the last visit's
/// cache and then from the server's reply, one cell per record made from
/// the item or the label template under the panel. The item the user wears
/// starts selected, locks follow the host's answers, and without network
/// or cache the retry button shows. A record the cells cannot trust makes a
/// label. A reply that is no list keeps what is shown. Main thread only.
class ItemCatalogue : public engine::Component {
 public:
  engine::Ref<engine::Object> ToggleItemObj;
  engine::Ref<engine::Object> LabelItemObj;
  engine::Ref<engine::ToggleGroup> itemToggleGroup;
  Resources::AssetType assetType = Resources::AssetType::haircut;
  engine::Ref<engine::ScrollRect> scroll;
  engine::Ref<engine::Object> LoadingObj;
  engine::Ref<engine::Object> TapTORetryBtObj;
  engine::Ref<engine::Object> InputMaskObj;
  bool isalreadyStart = false;
  engine::Ref<TopBar> _topBar;
  std::shared_ptr<engine::Texture> female_defaultIcon, male_defaultIcon;
  /// "1" when no cell of the last build was locked, "0" when one was.
  std::string lastIsLock = "0";
  /// The list shown: cached or from the server; none at first.
  std::optional<engine::Json> heldReply;
  NetworkService::SuccessMap lastReply;
  /// The cells of the last build, in the records' order.
  std::vector<engine::Ref<ItemCell>> cells;

  /// Sends the panel's request; the loading indicator shows while no
  /// cached list does.
  void requestFeatureItemData();
  /// Rebuilds the cells from the held list when the install flag differs
  /// from the lock summary of the last build; otherwise the cells apply
  /// their lock rule again (a suit's friend count may have changed).
  void UpdateCurrentFeatureData();
  /// The persistent data folder's cache file of this panel.
  std::filesystem::path CacheFile() const;

  template <class D>
  static void DescribeCatalogue(engine::Describer<D>& d) {
    d.Field("ToggleItemObj", &ItemCatalogue::ToggleItemObj)
        .Field("LabelItemObj", &ItemCatalogue::LabelItemObj)
        .Field("assetType", &ItemCatalogue::assetType)
        .Field("scroll", &ItemCatalogue::scroll)
        .Field("LoadingObj", &ItemCatalogue::LoadingObj)
        .Field("TapTORetryBtObj", &ItemCatalogue::TapTORetryBtObj)
        .Field("InputMaskObj", &ItemCatalogue::InputMaskObj)
        .Field("female_defaultIcon", &ItemCatalogue::female_defaultIcon)
        .Field("male_defaultIcon", &ItemCatalogue::male_defaultIcon)
        .Message("requestFeatureItemData", &ItemCatalogue::requestFeatureItemData)
        .Message("UpdateCurrentFeatureData", &ItemCatalogue::UpdateCurrentFeatureData);
  }

 protected:
  void Awake() override;
  /// Shows the cached list at once and asks for a fresh one, unless only
  /// the retry button can show.
  void Start() override;
  void OnDisable() override;

  /// The retry check: makes the panel its kind's current one on the top
  /// bar; shows the retry button (true) when there is neither network nor
  /// a cached list.
  bool showRetryBt();
  /// Destroys the cells at once and releases the assets only they held.
  void DestroyCells();
  /// Makes one cell per record of `data`'s "info" and marks the one worn.
  void BuildItems(const engine::Json& data);
  /// Takes a reply: a list replaces the cells and the cache.
  void OnReply(const NetworkService::SuccessMap& reply);
  void OnFailure(const NetworkService::FailureMap& failure);
  /// Shows the input mask for the frames the selected item takes to land.
  void MaskInputWhileApplying();
  /// The panel's own toggle group, taken from its object once.
  void TakeToggleGroup();
  /// Posts the panel's request; the loading sign shows unless a cached list does.
  void SendRequest(bool cacheShown);

  virtual const char* RequestPath() const = 0;
  /// The preference key of the worn item: sex + kind name.
  virtual std::string SelectionKey() const;
  /// Makes the panel the current one of its kind on the top bar.
  virtual void MakeCurrent(TopBar& topBar) = 0;
  /// The kind's own part of filling a cell from its record.
  virtual void FillCell(ItemCell& cell, const engine::Json& record) = 0;
  /// The kind's own part of marking the worn item's cell.
  virtual void MarkSelected(ItemCell& /*cell*/, const engine::Json& /*record*/) {}
  /// Builds what the held list shows.
  virtual void Build(const engine::Json& data) { BuildItems(data); }
  /// Writes the cache for a reply just taken.
  virtual void SaveCache(const engine::Json& data);
  /// The panel's name in its log lines.
  virtual std::string PanelName() const = 0;

 private:
  void Update() override;
  engine::Routine HideInputMaskLater();
  /// A cell for `record`, switched on when it names `worn`, the item name stored.
  ItemCell* MakeCell(const engine::Json& record, const std::string& worn);
  /// Cells whose icons are still to be asked for, in the list's order.
  std::deque<engine::Ref<ItemCell>> pendingIcons_;
};

/// A feature tab's catalogue ("v1/get_body_list_info" of its kind): the
/// items with their colour row. The colour panel shows whenever the panel
/// is enabled for hair, brows, mouths and beards, and for eyeballs,
/// glasses and beards only while the selected item's "is_color" is "1"
/// (never for the built-in glasses and beard). When disabled it drops the
/// item downloads under way and its cells.
class FeatureItemInit : public ItemCatalogue {
 public:
  /// Kinds whose colour panel shows while the panel is enabled.
  static constexpr unsigned kAlwaysColour = 0x330;
  /// Kinds whose colour panel follows the selected item's "is_color".
  static constexpr unsigned kFlagColour = 0x2C0;

  engine::Ref<engine::Object> colorSelectionPanelObj;
  engine::Ref<FeatureItemColorGrid> _featureItemColorGrid;
  /// The last "is_color" flag applied; "" at first.
  std::string mIsShowColor;

  /// Applies an "is_color" flag: for eyeballs, glasses and beards the
  /// colour panel shows exactly when it is "1".
  void ShowEyeBallOrGlassColorSelectPanel(const std::string& isShowColor);
  /// Applies the colour panel masks of the panel's kind.
  void ShowColorSelectPanal();
  void ClearItem();
  void DeletItem();
  /// Whether a kind is in a colour mask.
  static bool InMask(Resources::AssetType kind, unsigned mask);
  /// The record's "is_color", "0" for the built-in glasses and beard.
  static std::string ColourFlag(const engine::Json& record);

  static void Describe(engine::Describer<FeatureItemInit>& d);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  const char* RequestPath() const override;
  void MakeCurrent(TopBar& topBar) override;
  void FillCell(ItemCell& cell, const engine::Json& record) override;
  void MarkSelected(ItemCell& cell, const engine::Json& record) override;
  void Build(const engine::Json& data) override;
  std::string PanelName() const override;

 private:
  void FindColourGrid();
};

/// The clothes panel's catalogue of suits ("v1/get_suit_list_info"), each
/// a top, bottoms and shoes in one zipped bundle, locked by the companion
/// app or by the host's friend count. Its cache is written a second after
/// the reply.
class SuitItemInit : public ItemCatalogue {
 public:
  static constexpr double kCacheDelay = 1.0;
  int startIndex = 0, endIndex = 9;  // not read

  static void Describe(engine::Describer<SuitItemInit>& d) { DescribeCatalogue(d); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  const char* RequestPath() const override;
  std::string SelectionKey() const override;
  void MakeCurrent(TopBar& topBar) override;
  void FillCell(ItemCell& cell, const engine::Json& record) override;
  void SaveCache(const engine::Json& data) override;
  std::string PanelName() const override;

 private:
  struct PendingCache {
    std::filesystem::path path;
    std::string bytes;
  };
  engine::Routine WriteCacheLater();
  void FlushCache();
  std::optional<PendingCache> pendingCache_;
};

/// The skin-colour panel: the skin colours the server offers (cached like
/// the item lists) as swatches laid out by the mixed layout group on its
/// object. While it is enabled its download blocker shows and `onEnable`
/// has been raised; `onDisable` is raised when it is disabled.
class SkinColorItemGrid : public ColorGrid {
 public:
  engine::Ref<engine::ScrollRect> scroll;
  engine::Ref<engine::Object> DownloadBlockerObj;
  engine::Ref<engine::Object> colorSelectionPanelObj;
  engine::Ref<engine::Object> LoadingObj;
  engine::Ref<engine::Object> TapTORetryBtObj;
  engine::Ref<TopBar> _topBar;
  bool isalreadyStart = false;
  std::optional<engine::Json> heldReply;

  static engine::Event<>& onEnable();
  static engine::Event<>& onDisable();

  /// Sends the skin colours' request; the loading indicator shows while
  /// no list is held.
  void requestFeatureItemData();
  /// Rebuilds the swatches for the skin colours given.
  void ShowColors(const std::vector<Resources::Color32>& colors) {
    CreateColorToggles(colors, Resources::AssetType::skincolor);
  }
  void UpdateContentSize(engine::RectTransform& lastItem) override;
  std::filesystem::path CacheFile() const;

  static void Describe(engine::Describer<SkinColorItemGrid>& d);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool showRetryBt();
  /// Shows the swatches of a list's "info"; false when it holds none.
  bool BuildFrom(const engine::Json& data);
  void SetScrollContent();
};

/// The skin tab: shows `grid`'s object exactly while its toggle (on its
/// own object) is on.
class SkinColorToggle : public engine::Component {
 public:
  engine::Ref<SkinColorItemGrid> grid;
  void OnValueChanged(bool isOn);
  static void Describe(engine::Describer<SkinColorToggle>& d) { d.Field("grid", &SkinColorToggle::grid); }

 protected:
  void Start() override;
};

/// The body-type strip: one tab (a copy of `tabTemplate`, its toggle in
/// the strip's group, the first one on) per body type the server lists
/// for the sex, the strip widened by the grid layout's cell and spacing
/// for each. Changed resources ("is_change" "1") ask twice; a later reply
/// replaces the tabs of an earlier one.
class FeatureTypeInit : public engine::Component {
 public:
  engine::Ref<engine::Object> tabTemplate;
  engine::Ref<engine::Object> lastTab;
  std::vector<engine::Ref<engine::Object>> tabs;

  static void Describe(engine::Describer<FeatureTypeInit>& d) {
    d.Field("tabTemplate", &FeatureTypeInit::tabTemplate);
  }

 protected:
  void Awake() override;

 private:
  void RequestTypes();
  void OnReply(const NetworkService::SuccessMap& reply);
  void ClearTabs();
  float baseWidth_ = 0;
};

/// Registers the catalogue panels for scenes.
void RegisterItemCatalogues(engine::ComponentRegistry& registry);

}  // namespace Velnari::Characters
