/*
 * Fills the editor's catalogue panels from service replies. In ItemCatalogue the path runs from
 * Start or a later enable through SendRequest and OnReply to Build and MakeCell, with a cache file
 * shown while the reply is awaited; FeatureItemInit and SuitItemInit add the request path, the
 * cell details and their own handling of the cache and colours. SkinColorItemGrid goes a similar
 * way with colours, and FeatureTypeInit builds its tabs without a cache. Disabling an item panel
 * destroys its cells but keeps heldReply, so the next enable can rebuild without a request.
 */
#include "avatar/editor/catalogue/item_catalogues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "avatar/editor/catalogue/catalogue_texts.h"
#include "avatar/editor/thumbnails/download_cells.h"
#include "avatar/editor/thumbnails/mixed_layout_group.h"
#include "avatar/editor/top_bar.h"
#include "engine/assets/asset_caches.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/instantiate.h"
#include "engine/core/outside_text.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/preferences.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/net/velnari_interface.h"
#include "foundation/resources/character_profile.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"
#include "foundation/util/scene_object_extensions.h"

namespace Velnari::Characters {
namespace {

namespace T = CatalogueText;
namespace NS = NetworkService;
namespace fs = std::filesystem;
using Resources::AssetType;
namespace Log = DIradi::Log;

constexpr const char* kInfo = "info";
constexpr const char* kColour = "color";
constexpr const char* kBodyType = "body_type";
constexpr const char* kInstalled = "1";
// lastIsLock holds one of these two values and is compared with the host's install flag, so they
// must stay in that flag's terms.
constexpr const char* kNoLock = "1";
constexpr const char* kLocked = "0";
constexpr const char* kColourShown = "1";
constexpr const char* kSuitLockByFriends = "2";
constexpr const char* kIsChange = "is_change";
/// Names in the log lines of the panels that have no kind of their own.
constexpr const char* kSkinPanel = "SkinColorItemGrid";
constexpr const char* kTypeStrip = "FeatureTypeInit";
constexpr const char* kChanged = "1";
/// The colour masks hold the kinds 0 to 9.
constexpr int kMaskBits = 10;
constexpr float kChannelMax = 255;
/// The frames a selected item takes to land: the assembly applies it a
/// frame after the selection.
constexpr int kApplyFrames = 2;
/// Icons a build asks for at once (more than a panel shows), then a frame.
constexpr std::size_t kIconsAtOnce = 24, kIconsAFrame = 24;


/// The profile's sex and a kind's name: a kind's preference key and the
/// start of its cache's name ("femalehaircut").
std::string KindKey(AssetType kind) {
  // The sex is read at each call, so the key follows the profile when its sex changes.
  return Resources::CharacterProfile::instance().sexName() + std::string(Resources::AssetTypeName(kind));
}

/// The "type" form field of an item kind: its name.
NS::Fields KindField(AssetType kind) { return {{"type", std::string(Resources::AssetTypeName(kind))}}; }

/// A colour channel: a number, or a number's whole text.
std::optional<float> Channel(const engine::Json& value) {
  double number = 0;
  if (value.is_number()) {
    number = value.get<double>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    // "12" is taken, while "12px" and an empty text are refused.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(number)) return std::nullopt;
  // Out-of-range numbers are clamped and not refused: 300 becomes 255 and -5 becomes 0. The later
  // cast to a byte relies on this range.
  return static_cast<float>(std::clamp(number, 0.0, double(kChannelMax)));
}

void PointScrollAt(const engine::Ref<engine::ScrollRect>& scroll, engine::Object& content) {
  if (engine::ScrollRect* view = scroll.get())
    view->content = engine::Ref<engine::RectTransform>(content.GetComponent<engine::RectTransform>());
}

// The handle is the caller's own, so a bar once found is kept and the search by name runs only
// while the handle is empty.
TopBar* FindTopBar(engine::Ref<TopBar>& topBar, const std::string& panel) {
  if (!topBar.get())
    if (engine::Object* found = engine::Engine::Current().FindObject(TopBar::kSceneName))
      topBar = engine::Ref<TopBar>(found->GetComponent<TopBar>());
  if (!topBar.get()) Log::Warning(T::kNoTopBar, panel);
  return topBar.get();
}

/// The reply's data; none (logged for `panel`) when the reply has none.
const engine::Json* ReplyData(const NS::SuccessMap& reply, const std::string& panel) {
  // The pointer returned points into the reply and is good only as long as the reply lives.
  const auto found = reply.find(VelnariInterface::REQUESTRS);
  if (found != reply.end()) return &found->second;
  Log::Warning(T::kNoReply, panel);
  return nullptr;
}

/// Why a request failed, "" when the failure does not say.
std::string WhyFailed(const NS::FailureMap& failure) { return NS::FailureText(failure).value_or(""); }

// An empty list counts as nothing held, so a panel asks the service again instead of building no
// cells.
bool Holds(const std::optional<engine::Json>& list) {
  if (!list) return false;
  const auto info = list->find(kInfo);
  return info != list->end() && info->is_array() && !info->empty();
}

}  // namespace

// ---- The shared pieces ------------------------------------------------------

namespace Catalogue {

fs::path CachePath(const std::string& fileName) { return engine::Engine::Current().settings().persistent_data / fileName; }

std::optional<engine::Json> ReadCache(const fs::path& path) {
  std::error_code error;
  // A missing or empty file simply means no cache; it is neither logged nor removed.
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) == 0) return std::nullopt;
  const std::string text = Utils::FileUtility::ReadText(path.string());
  std::string why;
  engine::Json data;
  try {
    data = engine::Json::parse(text);
    // JSON that parses but is no object, such as a bare list, is treated like text that does not
    // parse.
    if (!data.is_object()) why = "no object";
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (why.empty()) return data;
  // A cache that does not read would stop every later visit: it goes.
  Log::Warning(T::kCacheUnreadable, "Catalogue", path.string(), why);
  fs::remove(path, error);
  return std::nullopt;
}

void WriteCache(const fs::path& path, const engine::Json& data) {
  std::string why;
  // A failed write is only logged: the panel goes on with the list it has in memory.
  if (!engine::WriteFileAtomically(path, data.dump(), &why)) Log::Error(T::kCacheWriteFailed, "Catalogue", path.string(), why);
}

std::vector<Resources::Color32> ParseColours(const engine::Json& records) {
  std::vector<Resources::Color32> colours;
  if (!records.is_array()) return colours;
  for (const engine::Json& record : records) {
    std::optional<float> channels[4];
    bool whole = record.is_object();
    int i = 0;
    for (const char* key : {"r", "g", "b", "a"}) {
      // The key is tested first because reading a missing key of a constant JSON object is
      // undefined.
      if (whole && record.contains(key)) channels[i] = Channel(record[key]);
      // Once false this stays false, so one bad or missing channel, alpha included, drops the
      // whole record while the other records still count.
      whole = whole && channels[i].has_value();
      ++i;
    }
    if (!whole) {
      Log::Warning(T::kBadColour, engine::Echo(record.dump()), "a channel is no number from 0 to 255");
      continue;
    }
    // The cast cuts off the fraction: 12.9 becomes 12.
    auto byte = [](float v) { return static_cast<std::uint8_t>(v); };
    colours.push_back({byte(*channels[0]), byte(*channels[1]), byte(*channels[2]), byte(*channels[3])});
  }
  return colours;
}

std::optional<engine::Json> ListData(const engine::Json& data, const char* list, const std::string& panel) {
  const char* why = nullptr;
  if (!data.is_object()) why = "data is no object";
  else if (!data.contains(list) || !data[list].is_array()) why = "its list is no array";
  // Returns a copy of the whole data and not just the list, since callers also read its other keys
  // and write it to the cache.
  if (!why) return data;
  Log::Warning(T::kNotAList, panel, why);
  return std::nullopt;
}

}  // namespace Catalogue

// ---- Item catalogues --------------------------------------------------------

fs::path ItemCatalogue::CacheFile() const {
  return Catalogue::CachePath(KindKey(assetType) + Catalogue::kCacheSuffix);
}

std::string ItemCatalogue::SelectionKey() const { return KindKey(assetType); }

void ItemCatalogue::Awake() { TakeToggleGroup(); }

void ItemCatalogue::Start() {
  lastIsLock = kLocked;
  TakeToggleGroup();
  if (!showRetryBt()) {
    SetActiveIfAny(LoadingObj, false);
    if (!heldReply) {
      std::optional<engine::Json> cached = Catalogue::ReadCache(CacheFile());
      // The request goes out even when there is a cache: the cache fills the panel at once, and
      // the reply rebuilds it only if it differs. A shown cache also keeps the loading sign away.
      SendRequest(cached.has_value());
      if (cached) {
        heldReply = std::move(cached);
        Build(*heldReply);
      }
    }
  }
  // The derived OnEnable methods test this flag, so they leave the first build to Start.
  isalreadyStart = true;
}

void ItemCatalogue::TakeToggleGroup() {
  if (!itemToggleGroup.get()) itemToggleGroup = engine::Ref<engine::ToggleGroup>(object().GetComponent<engine::ToggleGroup>());
}

// True means there is neither a network nor a readable cache, and the retry button is up. Each
// call also makes this panel the top bar's current one, whatever the result.
bool ItemCatalogue::showRetryBt() {
  if (TopBar* topBar = FindTopBar(_topBar, PanelName())) MakeCurrent(*topBar);
  if (Help::checkNetworkReachability() || Catalogue::ReadCache(CacheFile())) {
    SetActiveIfAny(TapTORetryBtObj, false);
    return false;
  }
  SetActiveIfAny(TapTORetryBtObj, true);
  SetActiveIfAny(LoadingObj, false);
  return true;
}

// The cache is read here only to decide whether the loading sign is needed.
void ItemCatalogue::requestFeatureItemData() { SendRequest(Catalogue::ReadCache(CacheFile()).has_value()); }

void ItemCatalogue::SendRequest(bool cacheShown) {
  if (!cacheShown) {
    SetActiveIfAny(LoadingObj, true);
    SetActiveIfAny(TapTORetryBtObj, false);
  }
  NS::PostHttpRequest(
      RequestPath(), KindField(assetType), [this](const NS::SuccessMap& reply) { OnReply(reply); },
      [this](const NS::FailureMap& failure) { OnFailure(failure); }, NS::Owner(this));
}

void ItemCatalogue::OnReply(const NS::SuccessMap& reply) {
  SetActiveIfAny(LoadingObj, false);
  const engine::Json* data = ReplyData(reply, PanelName());
  // A reply without data leaves the held list, the cells and the cache as they are.
  if (!data) return;
  lastReply = reply;
  std::optional<engine::Json> list = Catalogue::ListData(*data, kInfo, PanelName());
  if (!list) {
    // The cells stay on screen, but with nothing held the next enable sends a request instead of
    // rebuilding.
    heldReply.reset();
    return;
  }
  // The list shown already (a cache just as fresh): its cells stand.
  const bool same = heldReply && *heldReply == *list && !cells.empty();
  heldReply = std::move(list);
  if (!same) {
    DestroyCells();
    Build(*heldReply);
  }
  SaveCache(*heldReply);
}

void ItemCatalogue::OnFailure(const NS::FailureMap& failure) {
  Log::Warning(T::kRequestFailed, PanelName(), WhyFailed(failure));
  SetActiveIfAny(LoadingObj, false);
  // Brings up the retry button only when there is also no network and no cache; otherwise the
  // panel stays as it is.
  showRetryBt();
}

void ItemCatalogue::SaveCache(const engine::Json& data) { Catalogue::WriteCache(CacheFile(), data); }

void ItemCatalogue::Update() {
  std::size_t started = 0;
  // A cell destroyed in the meantime is dropped without using up the frame's share. With 60 cells,
  // 24 start while building, 24 in the next update and 12 in the one after.
  while (!pendingIcons_.empty() && started < kIconsAFrame) {
    if (ItemCell* cell = pendingIcons_.front().get()) {
      cell->StartDownImage();
      ++started;
    }
    pendingIcons_.pop_front();
  }
}

void ItemCatalogue::DestroyCells() {
  pendingIcons_.clear();
  // Runs from the back because destroying a child at once moves the later ones down an index.
  // Children without an ItemCell belong to the panel itself and stay.
  for (std::size_t i = object().childCount(); i-- > 0;) {
    engine::Object& child = object().child(i);
    if (child.GetComponent<ItemCell>()) engine::DestroyImmediate(child);
  }
  cells.clear();
  engine::ReleaseUnusedAssets();
}

void ItemCatalogue::BuildItems(const engine::Json& data) {
  DestroyCells();
  // Starts as unlocked; any cell whose lock applies sets it to locked in MakeCell.
  lastIsLock = kNoLock;
  // The stored selection is reduced to the bundle name, the form that MakeCell compares with a
  // record's res_name.
  const std::string worn = Help::GetCurrentAssetBunldeName(engine::Prefs().GetString(SelectionKey()));
  for (const engine::Json& record : data[kInfo])
    if (record.is_object()) MakeCell(record, worn);
  // Laid out once after the last cell, not once for each.
  if (auto* layout = object().GetComponent<MixedLayoutGroup>()) layout->UpdateLayout();
}

ItemCell* ItemCatalogue::MakeCell(const engine::Json& record, const std::string& worn) {
  const std::string name = RecordText(record, "res_name");
  const std::string android = Help::GetCurrentPlanfromAssetsBundleUrl(RecordText(record, "download_url_all"));
  // A record whose name and bundle do not make a usable item becomes a label, built from the other
  // template.
  const bool label = !ItemCell::IsUsableItem(name, android);
  engine::Object* prefab = (label ? LabelItemObj : ToggleItemObj).get();
  if (!prefab) {
    Log::Error(T::kNoTemplate, PanelName(), label ? "label" : "item", engine::Echo(name));
    return nullptr;
  }
  engine::Object& copy = engine::Instantiate(*prefab, &object());
  copy.transform().SetLocalScale({1, 1, 1});
  ItemCell* cell = copy.GetComponent<ItemCell>();
  if (!cell) {
    Log::Error(T::kNoCell, PanelName(), prefab->name(), engine::Echo(name));
    // The copy is already a child of the panel, so it has to go again or it would stay as an
    // object no list knows.
    engine::DestroyImmediate(copy);
    return nullptr;
  }
  cell->female_defaultIcon = female_defaultIcon;
  cell->male_defaultIcon = male_defaultIcon;
  cell->FillFromRecord(record);
  // Comes after the record is filled in, because the suit panel's FillCell reads the cell's label
  // and lock fields.
  FillCell(*cell, record);
  engine::Toggle* toggle = copy.GetComponent<engine::Toggle>();
  if (toggle) {
    toggle->isOn = false;
    toggle->group = itemToggleGroup;
  }
  copy.SetActive(true);
  // The first icons come at once; the rest a few a frame, so a long list
  // does not decode every icon in the frame that builds it.
  if (cells.size() < kIconsAtOnce) cell->StartDownImage();
  else pendingIcons_.emplace_back(cell);
  cells.emplace_back(cell);
  // Labels end here: they are never marked as worn and take no lock.
  if (cell->isLabel) return cell;
  // The selection handler joins when the cell starts: marking the worn
  // item does not put it on again.
  if (toggle && !worn.empty() && worn == name) {
    toggle->SetIsOn(true);
    MarkSelected(*cell, record);
  }
  if (cell->ApplyLock()) lastIsLock = kLocked;
  return cell;
}

void ItemCatalogue::UpdateCurrentFeatureData() {
  if (!heldReply) return;
  // If the list was built with a lock ("0") and the host now says "1", every cell is rebuilt. A
  // flag the host does not give reads as "", which matches neither value and also rebuilds.
  if (HomeNative::_getKivIsInstall().value_or("") != lastIsLock) {
    DestroyCells();
    Build(*heldReply);
    return;
  }
  // A suit's lock also follows the friend count, which the install flag
  // does not tell: the cells take their rule again where they stand.
  lastIsLock = kNoLock;
  for (const engine::Ref<ItemCell>& cell : cells)
    if (ItemCell* c = cell.get(); c && !c->isLabel && c->ApplyLock()) lastIsLock = kLocked;
}

void ItemCatalogue::OnDisable() {
  DestroyCells();
  // Hidden here because the routine that would hide it stops with the panel.
  SetActiveIfAny(InputMaskObj, false);
}

void ItemCatalogue::MaskInputWhileApplying() {
  // Without a mask object there is nothing to hide later, so no routine is started.
  if (!InputMaskObj.get()) return;
  SetActiveIfAny(InputMaskObj, true);
  StartRoutine(HideInputMaskLater());
}

engine::Routine ItemCatalogue::HideInputMaskLater() {
  for (int frame = 0; frame < kApplyFrames; ++frame) co_await engine::NextFrame{};
  SetActiveIfAny(InputMaskObj, false);
}

// ---- FeatureItemInit --------------------------------------------------------

void FeatureItemInit::Describe(engine::Describer<FeatureItemInit>& d) {
  DescribeCatalogue(d);
  d.Field("colorSelectionPanelObj", &FeatureItemInit::colorSelectionPanelObj)
      .Field("_featureItemColorGrid", &FeatureItemInit::_featureItemColorGrid)
      .Message("ClearItem", &FeatureItemInit::ClearItem)
      .Message("DeletItem", &FeatureItemInit::DeletItem);
}

bool FeatureItemInit::InMask(AssetType kind, unsigned mask) {
  const int bit = static_cast<int>(kind);
  // Kind 2 with mask 4 gives 4 >> 2 & 1 = 1, so it is in the mask. The range test comes first,
  // since a negative or too large shift is undefined.
  return bit >= 0 && bit < kMaskBits && (mask >> bit & 1U) != 0;
}

std::string FeatureItemInit::ColourFlag(const engine::Json& record) {
  const std::string name = RecordText(record, "res_name");
  // These items never open the colour panel, whatever their record says. The glasses name may have
  // any text around it, while the beard name must match in full.
  if (name.find("_glasses_a000") != std::string::npos || name == "b_beard_a000") return "0";
  return RecordText(record, "is_color");
}

const char* FeatureItemInit::RequestPath() const { return VelnariInterface::GET_BODY_LIST_INFO; }
void FeatureItemInit::MakeCurrent(TopBar& topBar) { topBar.SetCurrent(this); }
std::string FeatureItemInit::PanelName() const {
  return "FeatureItemInit " + std::string(Resources::AssetTypeName(assetType));
}

void FeatureItemInit::FindColourGrid() {
  if (_featureItemColorGrid.get()) return;
  engine::Object* panel = colorSelectionPanelObj.get();
  // The grid is looked for under the panel's second child; a panel with fewer children leaves it
  // unset, and Build then skips the colours.
  if (panel && panel->childCount() > 1)
    _featureItemColorGrid = engine::Ref<FeatureItemColorGrid>(panel->child(1).GetComponentInChildren<FeatureItemColorGrid>(true));
}

void FeatureItemInit::Start() {
  // Must precede the base Start, which may build from the cache at once and hand the colours to
  // this grid.
  FindColourGrid();
  mIsShowColor.clear();
  ItemCatalogue::Start();
}

void FeatureItemInit::OnEnable() {
  ShowColorSelectPanal();
  // Before Start has run only the colour panel and the scroll view are set here.
  if (isalreadyStart && !showRetryBt()) {
    if (Holds(heldReply)) Build(*heldReply);
    else requestFeatureItemData();
  }
  PointScrollAt(scroll, object());
}

void FeatureItemInit::OnDisable() {
  // Their results would go to cells about to be destroyed.
  NS::CancalRequest();
  ItemCatalogue::OnDisable();
}

void FeatureItemInit::FillCell(ItemCell& cell, const engine::Json& record) {
  // A cell of another type keeps its defaults and gets no selection handler.
  auto* item = dynamic_cast<DownLoadIconImage*>(&cell);
  if (!item) return;
  item->CurrentAssetType = assetType;
  item->isShowColorPanel = InMask(assetType, kFlagColour) ? ColourFlag(record) : "";
  // The lambdas live on the cell they name.
  item->onSelected = [this, item](const std::string& isShowColorPanel) {
    // An item that is not downloaded yet raises no mask.
    if (item->downloaded) MaskInputWhileApplying();
    ShowEyeBallOrGlassColorSelectPanel(isShowColorPanel);
  };
}

void FeatureItemInit::MarkSelected(ItemCell& /*cell*/, const engine::Json& record) {
  // The cell's selection handler is not joined yet when the worn item is marked, so the colour
  // panel is set here by hand.
  if (InMask(assetType, kFlagColour)) ShowEyeBallOrGlassColorSelectPanel(ColourFlag(record));
}

void FeatureItemInit::Build(const engine::Json& data) {
  const auto found = data.find(kColour);
  const std::vector<Resources::Color32> colours =
      found != data.end() ? Catalogue::ParseColours(*found) : std::vector<Resources::Color32>();
  if (!colours.empty()) ShowColorSelectPanal();
  // The grid is also called with an empty list when the data has no readable colours.
  if (FeatureItemColorGrid* grid = _featureItemColorGrid.get()) grid->CreateColorWithColors(colours, assetType);
  // Last, so that the worn item's colour flag has the final say on whether the colour panel shows.
  BuildItems(data);
}

void FeatureItemInit::ShowColorSelectPanal() {
  // Shows the panel for the kinds that always have colours and hides it for the others; the next
  // call then decides anew for the kinds that go by an item's flag.
  SetActiveIfAny(colorSelectionPanelObj, InMask(assetType, kAlwaysColour));
  ShowEyeBallOrGlassColorSelectPanel(mIsShowColor);
}

void FeatureItemInit::ShowEyeBallOrGlassColorSelectPanel(const std::string& isShowColor) {
  // The flag is kept even when it changes nothing on screen, so that enabling the panel again can
  // restore its state.
  mIsShowColor = isShowColor;
  if (InMask(assetType, kFlagColour)) SetActiveIfAny(colorSelectionPanelObj, isShowColor == kColourShown);
}

void FeatureItemInit::ClearItem() { Log::Info(T::kClearItem, object().name()); }
void FeatureItemInit::DeletItem() { Log::Info(T::kDeletItem, object().name()); }

// ---- SuitItemInit -----------------------------------------------------------

const char* SuitItemInit::RequestPath() const { return VelnariInterface::GET_SUIT_LIST_INFO; }
// Fixed to the suit kind, whatever kind the scene has set on the panel.
std::string SuitItemInit::SelectionKey() const { return KindKey(AssetType::suit); }
void SuitItemInit::MakeCurrent(TopBar& topBar) { topBar.SetCurrent(this); }
std::string SuitItemInit::PanelName() const { return "SuitItemInit"; }

void SuitItemInit::OnEnable() {
  if (!isalreadyStart) return;
  if (showRetryBt()) {
    // Nothing to show and nothing to retry with: the panel stays bare.
    SetActiveIfAny(TapTORetryBtObj, false);
    return;
  }
  if (Holds(heldReply)) Build(*heldReply);
  else requestFeatureItemData();
}

void SuitItemInit::OnDisable() {
  // Its routine stops with the panel: a cache still waiting is written now.
  FlushCache();
  ItemCatalogue::OnDisable();
}

void SuitItemInit::FillCell(ItemCell& cell, const engine::Json& record) {
  auto* suit = dynamic_cast<DownLoadSuit*>(&cell);
  if (!suit) return;
  if (suit->isLabel) {
    if (engine::Text* title = suit->titleLb.get()) title->text.clear();
    return;
  }
  // Only suits locked by the friends rule take a lock_status from their record; the others keep
  // what the cell has.
  if (suit->isKivLock == kSuitLockByFriends) suit->lock_status = RecordText(record, "lock_status");
  suit->onSelected = [this, suit] {
    if (suit->downloaded) MaskInputWhileApplying();
  };
}

void SuitItemInit::SaveCache(const engine::Json& data) {
  // Path and bytes are fixed now, so a later change of the list or of the profile's sex does not
  // alter what is written. A newer reply replaces a cache still waiting.
  pendingCache_ = PendingCache{CacheFile(), data.dump()};
  // An inactive panel cannot run the delay routine, so it writes straight away.
  if (isActiveAndEnabled()) StartRoutine(WriteCacheLater());
  else FlushCache();
}

engine::Routine SuitItemInit::WriteCacheLater() {
  co_await engine::Seconds{kCacheDelay};
  FlushCache();
}

void SuitItemInit::FlushCache() {
  // Two replies within the delay start two routines: the first to wake writes the newest bytes and
  // the second finds nothing left.
  if (!pendingCache_) return;
  const PendingCache cache = std::move(*pendingCache_);
  pendingCache_.reset();
  std::string why;
  if (!engine::WriteFileAtomically(cache.path, cache.bytes, &why))
    Log::Error(T::kCacheWriteFailed, PanelName(), cache.path.string(), why);
}

// ---- SkinColorItemGrid ------------------------------------------------------

void SkinColorItemGrid::Describe(engine::Describer<SkinColorItemGrid>& d) {
  DescribeGrid(d);
  d.Field("scroll", &SkinColorItemGrid::scroll)
      .Field("DownloadBlockerObj", &SkinColorItemGrid::DownloadBlockerObj)
      .Field("colorSelectionPanelObj", &SkinColorItemGrid::colorSelectionPanelObj)
      .Field("LoadingObj", &SkinColorItemGrid::LoadingObj)
      .Field("TapTORetryBtObj", &SkinColorItemGrid::TapTORetryBtObj)
      .Message("requestFeatureItemData", &SkinColorItemGrid::requestFeatureItemData);
}

engine::Event<>& SkinColorItemGrid::onEnable() {
  // One event shared by all grids, made on first use, so listeners can subscribe before any grid
  // exists.
  static engine::Event<> event;
  return event;
}

engine::Event<>& SkinColorItemGrid::onDisable() {
  static engine::Event<> event;
  return event;
}

fs::path SkinColorItemGrid::CacheFile() const {
  return Catalogue::CachePath(KindKey(AssetType::skincolor) + Catalogue::kCacheSuffix);
}

void SkinColorItemGrid::UpdateContentSize(engine::RectTransform& /*lastItem*/) {
  if (auto* layout = object().GetComponent<MixedLayoutGroup>()) layout->UpdateLayout();
  else Log::Error(T::kNoMixedLayout);
}

bool SkinColorItemGrid::showRetryBt() {
  if (TopBar* topBar = FindTopBar(_topBar, kSkinPanel)) topBar->SetCurrent(this);
  // Unlike the item panels, this one counts the colours already on screen and not the cache file.
  if (Help::checkNetworkReachability() || !mCreatedToggles.empty()) {
    SetActiveIfAny(TapTORetryBtObj, false);
    return false;
  }
  SetActiveIfAny(TapTORetryBtObj, true);
  SetActiveIfAny(LoadingObj, false);
  return true;
}

bool SkinColorItemGrid::BuildFrom(const engine::Json& data) {
  // The data must hold the list under this key; both callers check that with Holds first.
  const std::vector<Resources::Color32> colours = Catalogue::ParseColours(data[kInfo]);
  // With no readable colour the grid keeps what it shows.
  if (colours.empty()) return false;
  ShowColors(colours);
  return true;
}

void SkinColorItemGrid::SetScrollContent() { PointScrollAt(scroll, object()); }

void SkinColorItemGrid::requestFeatureItemData() {
  if (!heldReply) SetActiveIfAny(LoadingObj, true);
  NS::PostHttpRequest(
      VelnariInterface::GET_BODY_LIST_INFO, KindField(AssetType::skincolor),
      [this](const NS::SuccessMap& reply) {
        SetActiveIfAny(LoadingObj, false);
        const engine::Json* data = ReplyData(reply, kSkinPanel);
        std::optional<engine::Json> list = data ? Catalogue::ListData(*data, kInfo, kSkinPanel) : std::nullopt;
        // An unusable reply leaves the held list, the colours and the cache untouched.
        if (!list) return;
        heldReply = std::move(list);
        ShowColors(Catalogue::ParseColours((*heldReply)[kInfo]));
        Catalogue::WriteCache(CacheFile(), *heldReply);
      },
      [this](const NS::FailureMap& failure) {
        Log::Warning(T::kRequestFailed, kSkinPanel, WhyFailed(failure));
        SetActiveIfAny(LoadingObj, false);
        showRetryBt();
      },
      NS::Owner(this));
}

void SkinColorItemGrid::Start() {
  ColorGrid::Start();
  if (!DownloadBlockerObj.get()) Log::Error(T::kNoDownloadBlocker);
  if (!showRetryBt()) {
    if (std::optional<engine::Json> cached = Catalogue::ReadCache(CacheFile()); Holds(cached)) {
      heldReply = std::move(cached);
      BuildFrom(*heldReply);
    }
    // Sent even after building from the cache, so Start always brings the colours up to date when
    // it can.
    requestFeatureItemData();
    SetScrollContent();
  }
  SetActiveIfAny(colorSelectionPanelObj, false);
  isalreadyStart = true;
}

void SkinColorItemGrid::OnEnable() {
  SetActiveIfAny(colorSelectionPanelObj, false);
  // An enable before Start, or one with neither network nor colours, ends here: it raises no event
  // and leaves the download blocker alone.
  if (!isalreadyStart || showRetryBt()) return;
  std::optional<engine::Json> cached = Catalogue::ReadCache(CacheFile());
  // A usable cache is enough on a later enable, and no request is sent.
  if (Holds(cached)) {
    heldReply = std::move(cached);
    BuildFrom(*heldReply);
  } else {
    requestFeatureItemData();
  }
  onEnable().Raise();
  SetActiveIfAny(DownloadBlockerObj, true);
  SetScrollContent();
}

void SkinColorItemGrid::OnDisable() {
  SetActiveIfAny(DownloadBlockerObj, false);
  onDisable().Raise();
}

// ---- SkinColorToggle --------------------------------------------------------

void SkinColorToggle::Start() {
  if (!grid.get()) Log::Error(T::kNoSkinGrid);
  if (auto* t = object().GetComponent<engine::Toggle>()) {
    t->onValueChanged.Subscribe(*this, [this](bool isOn) { OnValueChanged(isOn); });
    // The subscription tells only of later changes, so the toggle's present state is applied once
    // here.
    OnValueChanged(t->isOn);
  }
}

void SkinColorToggle::OnValueChanged(bool isOn) {
  if (SkinColorItemGrid* g = grid.get()) g->object().SetActive(isOn);
}

// ---- FeatureTypeInit --------------------------------------------------------

void FeatureTypeInit::Awake() {
  // Measured before any tab is added, because ClearTabs returns to this width.
  if (auto* rect = object().GetComponent<engine::RectTransform>()) baseWidth_ = rect->rect().size.x;
  const std::string isChange = engine::Prefs().GetString(kIsChange);
  Log::Info(T::kIsChange, isChange);
  // Changed resources ask once more; each reply lists every tab again.
  RequestTypes();
  if (isChange == kChanged) RequestTypes();
}

void FeatureTypeInit::RequestTypes() {
  const bool male = Resources::CharacterProfile::instance().sex == Resources::Sex::male;
  NS::PostHttpRequest(
      VelnariInterface::GET_BODY_TYPE_LIST_INFO, NS::Fields{{"sex", male ? "1" : "0"}},
      [this](const NS::SuccessMap& reply) { OnReply(reply); },
      [](const NS::FailureMap& failure) { Log::Warning(T::kBodyTypeFailed, WhyFailed(failure)); },
      NS::Owner(this));
}

void FeatureTypeInit::ClearTabs() {
  for (const engine::Ref<engine::Object>& tab : tabs)
    if (engine::Object* o = tab.get()) engine::DestroyImmediate(*o);
  // The width goes back to the base, or each further reply would widen the strip on top of the
  // last one.
  tabs.clear();
  lastTab = {};
  if (auto* rect = object().GetComponent<engine::RectTransform>()) rect->SetSize({baseWidth_, rect->rect().size.y});
}

void FeatureTypeInit::OnReply(const NS::SuccessMap& reply) {
  const engine::Json* data = ReplyData(reply, kTypeStrip);
  std::optional<engine::Json> list = data ? Catalogue::ListData(*data, kBodyType, kTypeStrip) : std::nullopt;
  // An unusable reply keeps the tabs of the one before.
  if (!list) return;
  const engine::Json& types = (*list)[kBodyType];
  Log::Info(T::kBodyTypes, engine::Echo(types.dump()));
  engine::Object* prefab = tabTemplate.get();
  // Checked before the old tabs are cleared, so a missing template does not empty the strip.
  if (!prefab) return Log::Error(T::kNoTabTemplate);
  // A later reply lists every tab again: it replaces the earlier ones.
  ClearTabs();
  auto* rect = object().GetComponent<engine::RectTransform>();
  const auto* grid = object().GetComponent<engine::GridLayoutGroup>();
  auto* group = object().GetComponent<engine::ToggleGroup>();
  for (std::size_t i = 0; i < types.size(); ++i) {
    engine::Object& tab = engine::Instantiate(*prefab, &object());
    if (auto* toggle = tab.GetComponent<engine::Toggle>()) {
      // Only the first tab starts switched on.
      toggle->isOn = i == 0;
      toggle->group = engine::Ref<engine::ToggleGroup>(group);
    }
    tab.SetActive(true);
    tabs.emplace_back(&tab);
    lastTab = engine::Ref<engine::Object>(&tab);
    // Each tab widens the strip by one cell and one gap: from a base of 0, three tabs with cells
    // of 100 and gaps of 10 give 330.
    if (rect && grid) rect->SetSize({rect->rect().size.x + grid->cellSize.x + grid->spacing.x, rect->rect().size.y});
  }
}

void RegisterItemCatalogues(engine::ComponentRegistry& registry) {
  registry.Register<FeatureItemInit>("FeatureItemInit");
  registry.Register<SuitItemInit>("SuitItemInit");
  registry.Register<SkinColorItemGrid>("SkinColorItemGrid");
  registry.Register<SkinColorToggle>("SkinColorToggle");
  registry.Register<FeatureTypeInit>("FeatureTypeInit");
}

}  // namespace Velnari::Characters
