/*
 * Runs the download cells of the avatar editor and the toggles that drive them. FillFromRecord
 * decides whether a record is an item or a mere label, StartDownImage fetches the icon, and its
 * answer leads to the check for a bundle on disk. A click starts the download, which ends in
 * OnResult or NetWorkChange; switching the toggle on wears and stores the item, but only once it
 * is downloaded. A ClothesSuitToggle without a cell instead downloads the parts of a manifest suit
 * as separate tasks. Labels take part in none of this beyond showing their icon and title.
 */
#include "avatar/editor/thumbnails/download_cells.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "avatar/editor/body_type_data.h"
#include "avatar/editor/help_assemble.h"
#include "avatar/editor/thumbnails/thumbnail_texts.h"
#include "avatar/model/character.h"
#include "engine/assets/bundle.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "foundation/assets/asset_downloader.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/net/net_work_check.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/item_records.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/util/feature_folder.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"
#include "foundation/util/plain_file_name.h"
#include "foundation/util/scene_object_extensions.h"

namespace Velnari::Characters {
namespace {

namespace T = ThumbnailText;
namespace NS = NetworkService;
namespace AM = Utils::AssetManagement;
using Resources::ResourceManager;
namespace fs = std::filesystem;
using Resources::AssetType;

constexpr const char* kZip = ".zip";
constexpr const char* kUnlocked = "0";
constexpr const char* kInstalled = "1";
// OnIconAnswer looks the answer up under exactly this spelling.
constexpr const char* kIconAnswer = "ReqestResult";
constexpr const char* kIconLoaded = "1";

// An unset reference counts as not shown, so a cell without the object is not held back by it.
bool Shown(const engine::Ref<engine::Object>& ref) { return ref.get() && ref->activeSelf(); }

// Accepts a number only if it fills the whole text: "12" gives 12, while "", "12a", " 12", "+12"
// and a value too large for long long give nothing.
std::optional<long long> Integer(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

/// The avatar below the scene object `anchor`, found once into `character`.
Character* FindAvatar(engine::Ref<Character>& character, const char* anchor) {
  // The search runs only while the reference is empty, so an avatar that appears later is still
  // found by the next call.
  if (Character* found = character.get()) return found;
  if (engine::Object* root = engine::Engine::Current().FindObject(anchor))
    character = engine::Ref<Character>(root->GetComponentInChildren<Character>(true));
  if (!character.get()) DIradi::Log::Error(T::kNoAvatar, anchor);
  return character.get();
}

}  // namespace

// A missing key and a value that is not a string both read as empty: a record holding the number 3
// instead of "3" gives "".
std::string RecordText(const engine::Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// ---- DownLoadAssetTypeBundle ------------------------------------------------

DownLoadAssetTypeBundle& DownLoadAssetTypeBundle::instance() {
  // Created on first use and shared by every cell; it keeps no state of a download.
  static DownLoadAssetTypeBundle relay;
  return relay;
}

void DownLoadAssetTypeBundle::StartDownLoadAssetTyptBundle(const std::string& requestUrl, NS::SaveResult result,
                                                           NS::DownloadProgress progress,
                                                           const std::string& assetBundleSaveName, NS::Owner owner) {
  // Each download carries its own cell's callbacks, bound to the cell, so
  // a second download started before the first ends cannot take them over.
  NS::DownloadFileForAsset(requestUrl, std::nullopt, std::move(result), std::move(progress), NS::ProgessType::fulldose,
                           Help::GetBodyABSaveFolder(), assetBundleSaveName, std::move(owner));
}

// ---- ItemCell ---------------------------------------------------------------

bool ItemCell::IsUsableItem(const std::string& itemName, const std::string& androidUrl) {
  // The name becomes part of a path on disk and the address is handed to the downloader, so both
  // must pass before a record counts as an item.
  return Help::IsPlainFileName(itemName) && Help::IsWebUrl(androidUrl);
}

bool ItemCell::FillFromRecord(const engine::Json& record) {
  imageUrl = RecordText(record, "icon_url");
  assetBundleName = RecordText(record, "res_name");
  rs_version = RecordText(record, "res_version");
  last_version = RecordText(record, "last_sup_app_version");
  isKivLock = RecordText(record, "lock_type");
  const std::string urls = RecordText(record, "download_url_all");
  // Only the address picked for the current platform is tested, not the whole download_url_all
  // text.
  isLabel = !IsUsableItem(assetBundleName, Help::GetCurrentPlanfromAssetsBundleUrl(urls));
  if (isLabel) {
    DIradi::Log::Warning(T::kLabelRecord, assetBundleName);
    assetBundleUrl = urls;
    // Clearing these keeps a refilled cell from carrying the previous item's address and save name
    // into a label.
    assetBundleUrlAll.clear();
    assetBundleSaveName.clear();
    if (engine::Text* title = titleLb.get()) title->text = assetBundleName;
    SetActiveIfAny(DownLoadBtObj, false);
    SetActiveIfAny(KivLockBtObj, false);
    return false;
  }
  assetBundleUrlAll = urls;
  // Must come after the label flag, the name and the addresses are set, since ComputeSaveName
  // reads all three.
  assetBundleSaveName = ComputeSaveName();
  return true;
}

// An empty result means the item has no place on disk. BundlePath then returns an empty path too,
// and no download starts. A built-in item keeps its bare name; any other gets one derived from its
// address and name.
std::string ItemCell::ComputeSaveName() const {
  if (isLabel) return {};
  if (Help::IsDefaultBundleName(assetBundleName)) return assetBundleName;
  const std::string android = Help::GetCurrentPlanfromAssetsBundleUrl(assetBundleUrlAll);
  if (!IsUsableItem(assetBundleName, android)) return {};
  return Help::GetItemResSaveNameWith(android, assetBundleName);
}

std::string ItemCell::BundlePath() const {
  if (assetBundleSaveName.empty()) return {};
  // A name that InFeatureFolder turns down becomes an empty path, which callers treat as not on
  // disk.
  return Help::InFeatureFolder("ItemCell", assetBundleSaveName).value_or("");
}

void ItemCell::TakeToggle() {
  if (!_thumbnailToggle.get()) _thumbnailToggle = engine::Ref<ThumbnailToggle>(object().GetComponent<ThumbnailToggle>());
}

void ItemCell::Start() {
  TakeToggle();
  if (ThumbnailToggle* toggle = _thumbnailToggle.get()) toggle->SetUpToggle();
  isDownLoading = false;
}

void DownLoadIconImage::Start() {
  ItemCell::Start();
  assetBundleSaveName = ComputeSaveName();
}

// Ends the network subscription, which a cell destroyed during a download would otherwise still
// hold.
void ItemCell::OnDestroy() { StopWatchingNetwork(); }

void ItemCell::StartDownImage() {
  // The icon may answer before the cell starts: the toggle it shows is taken now.
  TakeToggle();
  engine::RawImage* icon = IconRawImage.get();
  if (!icon) return;
  // A built-in item needs no network: it takes the picture for the profile's sex and counts as
  // downloaded at once, which is what lets UpdateBodyMeshWithType wear it.
  if (!isLabel && Help::IsDefaultBundleName(assetBundleName)) {
    const bool male = Resources::CharacterProfile::instance().sex == Resources::Sex::male;
    icon->texture = male ? male_defaultIcon : female_defaultIcon;
    icon->color = Icon::kWhite;
    SetActiveIfAny(DownLoadBgObj, false);
    SetActiveIfAny(DownLoadBtObj, false);
    assetBundleSaveName = assetBundleName;
    downloaded = true;
    return;
  }
  // A white, opaque square of four bytes per pixel, so the download tint shows evenly until the
  // picture arrives; a size of 64 would need 16384 bytes. Casting the first factor makes the whole
  // product a size_t.
  iconTexture_ = std::make_shared<engine::Texture>(
      "icon", kIconSize, kIconSize, std::vector<std::uint8_t>(std::size_t(kIconSize) * kIconSize * 4, 0xFF));
  icon->texture = iconTexture_;
  icon->color = Help::DOWNLOAD_COLOR;
  if (imageUrl.empty()) return;
  // The request gets the same texture object that the icon already shows, and is bound to this
  // cell as its owner.
  NS::ImageDownLoad(
      imageUrl, std::nullopt, [this](const std::map<std::string, std::string>& answer) { OnIconAnswer(answer); },
      iconTexture_, Help::GetBodyABSaveFolder(), NS::Owner(this));
}

// A missing result and any result other than "1" are both failures, but only a label stops there.
void ItemCell::OnIconAnswer(const std::map<std::string, std::string>& answer) {
  const auto it = answer.find(kIconAnswer);
  if (it == answer.end() || it->second != kIconLoaded) {
    DIradi::Log::Warning(T::kIconFailed, imageUrl);
    // A label needs no picture; an item still downloads with a blank tinted icon.
    if (isLabel) return;
  }
  // Hiding this object also opens the way for downloads: DownLoadAssetBunldeWith does nothing
  // while it is shown.
  SetActiveIfAny(DownLoadBgObj, false);
  if (isLabel) return;
  SetActiveIfAny(DownLoadBtObj, true);
  assetBundleSaveName = ComputeSaveName();
  std::error_code error;
  const std::string path = BundlePath();
  // A suit lives on disk as an unpacked folder, any other item as a single file. With the error
  // code, a missing path gives false instead of an exception.
  const bool onDisk = !path.empty() && (IsSuit() ? fs::is_directory(path, error) : fs::is_regular_file(path, error));
  if (onDisk) ShowOnDisk();
}

// The one place where a fetched item becomes downloaded, used both for a bundle found on disk and
// for one just saved.
void ItemCell::ShowOnDisk() {
  downloaded = true;
  SetActiveIfAny(DownLoadBtObj, false);
  if (ThumbnailToggle* toggle = _thumbnailToggle.get()) {
    toggle->HideResetDownloadUI(true);
    toggle->currentLoadAbPath = assetBundleName;
  }
  if (engine::RawImage* icon = IconRawImage.get()) icon->color = Icon::kWhite;
}

// Starts the download only if every check passes. Apart from the network check, which shows a
// toast, the refusals here change nothing on the cell.
void ItemCell::DownLoadAssetBunldeWith() {
  if (isLabel) return;
  // Only the answer 1 stops the download; any other result lets it go on.
  if (Help::ShowResVersionNotMatch(last_version) == 1) return;
  if (Shown(DownLoadBgObj)) return;
  if (!Help::checkNetworkReachability()) {
    HomeNative::_toast(T::kNetworkToast);
    return;
  }
  // The flag stops a second click from starting the same download twice.
  if (isDownLoading || assetBundleName.empty() || assetBundleUrlAll.empty()) return;
  assetBundleSaveName = ComputeSaveName();
  if (assetBundleSaveName.empty()) return;
  if (ThumbnailToggle* toggle = _thumbnailToggle.get()) {
    toggle->ShowStartDownloadAsset();
    toggle->currentLoadAbPath = assetBundleName;
  }
  // One subscription per cell is enough; the flag also tells StopWatchingNetwork whether there is
  // a token to give back.
  if (!watchingNetwork_) {
    watchingNetwork_ = true;
    networkToken_ = NetWorkCheck::netWorkCheckDelegate().Subscribe(*this, [this](int index) { NetWorkChange(index); });
  }
  // Set before the request, so a result delivered during the call is not overwritten and the cell
  // left busy.
  isDownLoading = true;
  downloaded = false;
  // A suit arrives as an archive beside its later folder name: save name "a" is fetched as "a.zip"
  // and unpacked to "a".
  DownLoadAssetTypeBundle::instance().StartDownLoadAssetTyptBundle(
      Help::GetCurrentPlanfromAssetsBundleUrl(assetBundleUrlAll),
      [this](const NS::DownloadResult& result) { OnResult(result); }, [this](float ratio) { OnProgress(ratio); },
      IsSuit() ? assetBundleSaveName + kZip : assetBundleSaveName, NS::Owner(this));
}

void ItemCell::OnProgress(float ratio) {
  // A full ring is no download yet: only the result says the file is there.
  if (ThumbnailToggle* toggle = _thumbnailToggle.get()) toggle->SetProgess(ratio);
}

void ItemCell::OnResult(const NS::DownloadResult& result) {
  // Done before the result is judged, so the cell can be tried again after a failure as well.
  isDownLoading = false;
  StopWatchingNetwork();
  if (result.result != Help::SUCCES) {
    DIradi::Log::Warning(T::kDownloadFailed, assetBundleName, result.result);
    return ShowFailed();
  }
  std::error_code error;
  const std::string path = BundlePath();
  if (IsSuit()) {
    const std::string zip = Help::InFeatureFolder("DownLoadSuit", assetBundleSaveName + kZip).value_or("");
    // If either path is empty nothing is unpacked, and the refusal code leads to the same failure
    // branch as a broken archive.
    const int unzipped = zip.empty() || path.empty() ? Help::kUnzipRefusedFolder : Help::Unzip(zip, path);
    // The archive is deleted whether or not unpacking worked, since only the folder is used
    // afterwards.
    if (!zip.empty()) Utils::FileUtility::DeleteFile(zip);
    // A good unzip code alone is not enough: the folder must exist, because that is what a later
    // disk check looks for.
    if (unzipped != Help::kUnzipped || !fs::is_directory(path, error)) {
      DIradi::Log::Warning(T::kUnzipFailed, assetBundleName, unzipped);
      return ShowFailed();
    }
  } else if (path.empty() || !fs::is_regular_file(path, error)) {
    DIradi::Log::Warning(T::kSavedMissing, assetBundleName);
    return ShowFailed();
  }
  ShowOnDisk();
}

// Puts the cell back to a state from which it can be retried. It serves failed downloads and also
// bundles that BundleOpens could not open.
void ItemCell::ShowFailed() {
  downloaded = false;
  if (IsSuit()) {
    if (auto zip = Help::InFeatureFolder("DownLoadSuit", assetBundleSaveName + kZip)) {
      std::error_code error;
      if (fs::exists(*zip, error)) {
        DIradi::Log::Info(T::kDeletePartial, *zip);
        Utils::FileUtility::DeleteFile(*zip);
      }
    }
  } else if (const std::string path = BundlePath(); !path.empty()) {
    std::error_code error;
    if (fs::exists(path, error)) {
      DIradi::Log::Info(T::kDeletePartial, path);
      Help::DelAssetBundleWithSaveName(assetBundleSaveName);
    }
  }
  if (ThumbnailToggle* toggle = _thumbnailToggle.get()) toggle->SetReTry();
  SetActiveIfAny(DownLoadBtObj, true);
}

void ItemCell::NetWorkChange(int index) {
  // Only index 0 is handled as a lost network; other values leave the download running.
  if (index != 0) return;
  DIradi::Log::Warning(T::kNetworkLost, assetBundleName);
  isDownLoading = false;
  StopWatchingNetwork();
  if (ThumbnailToggle* toggle = _thumbnailToggle.get()) toggle->SetReTry();
  SetActiveIfAny(DownLoadBtObj, true);
  // The request is cancelled last, when the cell already shows retry and no longer listens to the
  // network.
  NS::CancalRequest();
}

void ItemCell::StopWatchingNetwork() {
  // May be called at any time and any number of times: OnResult, NetWorkChange and OnDestroy all
  // use it, and only the first call after a subscription acts.
  if (!watchingNetwork_) return;
  watchingNetwork_ = false;
  NetWorkCheck::netWorkCheckDelegate().Unsubscribe(networkToken_);
}

bool ItemCell::BundleOpens() {
  // A suit is a folder and a built-in item has no downloaded file, so neither can be tried as a
  // bundle here; they pass.
  if (IsSuit() || Help::IsDefaultBundleName(assetBundleName)) return true;
  try {
    // The opened bundle is not kept: this only tries whether the file can be read as one. If it
    // throws, ShowFailed deletes the file and offers the download again.
    engine::OpenBundle(fs::path(BundlePath()));
    return true;
  } catch (const std::exception&) {
    DIradi::Log::Warning(T::kNotABundle, assetBundleSaveName);
    ShowFailed();
    return false;
  }
}

void ItemCell::UpdateBodyMeshWithType(AssetType kind, Character* avatar) {
  // Only an item on disk is worn and stored: a choice must name a file in F.
  if (isLabel || !downloaded || Shown(DownLoadBtObj)) return;
  // Comes after the cheaper checks because it opens the file. On failure the item is neither worn
  // nor stored.
  if (!BundleOpens()) return;
  const std::string sex = Resources::CharacterProfile::instance().sexName();
  BodyTypeData request;
  request._assetType = kind;
  request._character = engine::Ref<Character>(avatar);
  request._assetBundleName = assetBundleName;
  request._assetBundleSaveName = assetBundleSaveName;
  request._sex = sex;
  request._color = Help::GetTypeColor(kind, Resources::CharacterProfile::instance().sex);
  // The request carries its own copies of names, sex and colour, so refilling the cell later does
  // not alter an assembly already started.
  StartRoutine(Help::StartAssembleCharacter(std::move(request)));
  // A built-in item is stored by its name alone, as the default profiles hold it.
  const bool builtIn = Help::IsDefaultBundleName(assetBundleName);
  // A downloaded item is stored as addresses, comma, name: "u" and "hat" give "u,hat". The choice
  // is saved right after the routine is started, whatever its outcome.
  Help::SaveInitAssets(builtIn ? assetBundleName : assetBundleUrlAll + "," + assetBundleName, sex, kind);
}

void ItemCell::ShowLocked(bool locked) {
  // A label never shows the lock, even if it is asked to.
  SetActiveIfAny(KivLockBtObj, locked && !isLabel);
  // A lock lifted in place leaves a bundle on disk untinted.
  if (engine::RawImage* icon = IconRawImage.get(); icon && (locked || downloaded))
    icon->color = locked ? Help::DOWNLOAD_COLOR : Icon::kWhite;
}

// ---- DownLoadIconImage ------------------------------------------------------

bool DownLoadIconImage::ApplyLock() {
  // Locked only if the cell is an item, the host does not answer "1" for installed, and the lock
  // type is not "0". No answer counts as not installed, and a record without a lock type counts as
  // locked.
  const bool locked = !isLabel && HomeNative::_getKivIsInstall().value_or("") != kInstalled && isKivLock != kUnlocked;
  ShowLocked(locked);
  return locked;
}

void DownLoadIconImage::FeatureItemLock() {
  // Sends a fixed "1", whereas DownLoadSuit::SuitItemLock sends the record's own lock type.
  HomeNative::_unityFeatureItemLockToNative(Resources::AssetTypeName(CurrentAssetType), kInstalled);
}

// ---- DownLoadSuit -----------------------------------------------------------

bool DownLoadSuit::IsFree(const std::string& lockType, const std::string& lockStatus) {
  // Type "0" is free, "1" needs the installed answer, and "2" needs enough friends.
  if (lockType == "0") return true;
  if (lockType == "1") return HomeNative::_getKivIsInstall().value_or("") == kInstalled;
  if (lockType == "2") {
    const std::optional<long long> friends = Integer(HomeNative::_getFriendsCount().value_or(""));
    const std::optional<long long> needed = Integer(lockStatus);
    // Both texts must be whole numbers, or the suit stays locked. With 5 friends, a lock status of
    // "5" is free and "6" is not.
    return friends && needed && *friends >= *needed;
  }
  // An unknown or empty lock type counts as locked.
  return false;
}

bool DownLoadSuit::ApplyLock() {
  const bool locked = !isLabel && !IsFree(isKivLock, lock_status);
  ShowLocked(locked);
  return locked;
}

void DownLoadSuit::SuitItemLock() {
  HomeNative::_unityFeatureItemLockToNative(Resources::AssetTypeName(AssetType::suit), isKivLock);
}

// ---- The toggles ------------------------------------------------------------

void FeatureItemToggle::OnClick() {
  // A click only asks for the download; wearing the item happens in OnValueChanged.
  if (DownLoadIconImage* cell = _DownLoadIconImage.get()) cell->DownLoadAssetBunldeWith();
}

void FeatureItemToggle::OnValueChanged(bool isOn) {
  DownLoadIconImage* cell = _DownLoadIconImage.get();
  DIradi::Log::Info(T::kToggleChanged, cell ? cell->assetBundleName : std::string(), isOn);
  if (!isOn || !cell) return;
  Character* avatar = FindAvatar(character, kAnchor);
  // The panel is told before the item is worn, and also when UpdateBodyMeshWithType then declines
  // because the item is not on disk.
  if (cell->onSelected) cell->onSelected(cell->isShowColorPanel);
  currAssetType = cell->CurrentAssetType;
  cell->UpdateBodyMeshWithType(currAssetType, avatar);
}

// One reference shared by all suit toggles, replaced by whichever was switched on last.
engine::Ref<ClothesSuitToggle>& ClothesSuitToggle::selectedSuit() {
  static engine::Ref<ClothesSuitToggle> selected;
  return selected;
}

bool ClothesSuitToggle::IsSelected() const {
  // A cell's suit is marked by its panel; a manifest suit by the profile.
  if (downLoadSuit.get() || top.empty()) return false;
  const Resources::CharacterProfile& profile = Resources::CharacterProfile::instance();
  const std::string ids[] = {top, bottom, shoe};
  const AssetType kinds[] = {AssetType::top, AssetType::bottom, AssetType::shoe};
  // Every part must match what the profile wears; one missing or different part means the suit is
  // not selected.
  for (int i = 0; i < kParts; ++i) {
    const Resources::FeatureDesc* worn = profile.GetSelectedFeature(kinds[i]);
    if (!worn || worn->assetID != ids[i]) return false;
  }
  return true;
}

bool ClothesSuitToggle::IsAssetDownloaded() const {
  if (const DownLoadSuit* cell = downLoadSuit.get()) return cell->downloaded;
  // Until OnLoaded has filled in the part ids, a manifest suit counts as not downloaded.
  if (top.empty()) return false;
  for (const std::string& id : Parts())
    if (!ResourceManager::instance().HasLocalAsset(id)) return false;
  return true;
}

void ClothesSuitToggle::OnClick() {
  if (DownLoadSuit* cell = downLoadSuit.get()) return cell->DownLoadAssetBunldeWith();
  ThumbnailToggle::OnClick();
}

void ClothesSuitToggle::OnValueChanged(bool isOn) {
  // Set before the cell is looked at, so manifest suits are recorded too. Switching off leaves the
  // record as it is.
  if (isOn) selectedSuit() = engine::Ref<ClothesSuitToggle>(this);
  DownLoadSuit* cell = downLoadSuit.get();
  if (!isOn || !cell) return;
  Character* avatar = FindAvatar(character, kAnchor);
  if (cell->onSelected) cell->onSelected();
  cell->UpdateBodyMeshWithType(AssetType::suit, avatar);
}

void ClothesSuitToggle::OnLoaded(const std::shared_ptr<LoadTask>& sender, bool success) {
  if (success && sender) {
    if (auto suit = std::dynamic_pointer_cast<Resources::ClothesSuitAsset>(sender->instance)) {
      // The ids are taken before the base handler runs, because IsSelected and IsAssetDownloaded
      // answer false for a manifest suit while top is empty.
      top = suit->topAssetID;
      bottom = suit->bottomAssetID;
      shoe = suit->shoeAssetID;
    } else {
      DIradi::Log::Error(T::kNotASuit, sender->instance ? sender->instance->name() : sender->ID);
    }
  }
  ThumbnailToggle::OnLoaded(sender, success);
}

void ClothesSuitToggle::UpdateIconTexture(const LoadTask& task) {
  auto suit = std::dynamic_pointer_cast<Resources::ClothesSuitAsset>(task.instance);
  // Anything that is not a suit asset falls back to the base class's way of showing an icon.
  if (!suit) return ThumbnailToggle::UpdateIconTexture(task);
  if (engine::RawImage* image = rawImage.get()) image->texture = suit->thumbnail;
}

float ClothesSuitToggle::assetDownloadProgress() const {
  if (downLoadSuit.get()) return ThumbnailToggle::assetDownloadProgress();
  if (tasks.empty()) return 1;
  float done = 0;
  for (const auto& task : tasks) done += task->progress();
  // Parts no longer in the list count as done, including those already on disk. With three parts
  // and one task left at 0.5, the result is (3 - 1 + 0.5) / 3, about 0.83.
  return (kParts - static_cast<float>(tasks.size()) + done) / kParts;
}

void ClothesSuitToggle::DownloadAsset() {
  // A suit with a cell is downloaded by that cell, through OnClick.
  if (downLoadSuit.get()) return;
  tasks.clear();
  allDownloadSuccess = true;
  for (const std::string& id : Parts()) {
    if (ResourceManager::instance().HasLocalAsset(id)) continue;
    std::shared_ptr<DownloadTask> task = AM::AssetDownloader::instance().DownloadAsset(id, MANIFEST_TIMEOUT);
    if (!task) {
      DIradi::Log::Error(T::kSuitPartFailed, id);
      // One part that cannot be started makes the whole suit fail, but the remaining parts are
      // still fetched.
      allDownloadSuccess = false;
      continue;
    }
    tasks.push_back(task);
  }
  // Nothing to wait for: either all parts were on disk, which is a success, or the missing ones
  // could not be started.
  if (tasks.empty()) return ResetDownloadUI(allDownloadSuccess);
  // A task may have ended already; each is heard once, through its completion or here.
  for (const std::shared_ptr<DownloadTask>& task : std::vector(tasks)) {
    // The loop walks a copy of the list because OnPartDownloaded erases from tasks while it runs.
    if (!task->processing) {
      OnPartDownloaded(task, task->success);
      continue;
    }
    task->onDownloadComplete.Add(
        [this](const std::shared_ptr<DownloadTask>& sender, bool success) { OnPartDownloaded(sender, success); },
        engine::Ref<engine::Tracked>(this));
  }
}

void ClothesSuitToggle::OnPartDownloaded(const std::shared_ptr<DownloadTask>& sender, bool success) {
  const auto it = std::find(tasks.begin(), tasks.end(), sender);
  // A task not in the list was already counted or belongs to a cleared run, so it must not end the
  // download again.
  if (it == tasks.end()) return;
  tasks.erase(it);
  // Once false it stays false until the next DownloadAsset; the UI is reset only when the last
  // part has ended.
  allDownloadSuccess = allDownloadSuccess && success;
  if (tasks.empty()) ResetDownloadUI(allDownloadSuccess);
}

void ClothesSuitToggle::OnDestroy() {
  // With the list empty, a completion that still arrives finds no task and does nothing.
  tasks.clear();
  // Cleared only if it points here, so destroying one suit does not drop the selection of another.
  if (selectedSuit().get() == this) selectedSuit() = {};
  ThumbnailToggle::OnDestroy();
}

// ---- Grids and ClearItem ----------------------------------------------------

void FeatureItemGrid::OnEnable() {
  IconContainer<FeatureItemToggle>::OnEnable();
  // Enabling a grid makes its own rectangle the content that the scroll view moves.
  if (engine::ScrollRect* view = scroll.get())
    view->content = engine::Ref<engine::RectTransform>(object().GetComponent<engine::RectTransform>());
}

void ClearItem::DeletItemIcon() {
  engine::Object* parent = LastTransform.get();
  if (!parent) return;
  std::vector<engine::Object*> children;
  // The children are collected first, so destroying them cannot shift the indices of a walk still
  // under way.
  for (std::size_t i = 0; i < parent->childCount(); ++i) children.push_back(&parent->child(i));
  for (engine::Object* child : children) engine::Destroy(*child);
}

// The strings are the names the registry knows these types by; renaming a class does not change
// them.
void RegisterDownloadCells(engine::ComponentRegistry& registry) {
  registry.Register<DownLoadIconImage>("DownLoadIconImage");
  registry.Register<DownLoadSuit>("DownLoadSuit");
  registry.Register<FeatureItemToggle>("FeatureItemToggle");
  registry.Register<ClothesSuitToggle>("ClothesSuitToggle");
  registry.Register<FeatureItemGrid>("FeatureItemGrid");
  registry.Register<ClothesSuitGrid>("ClothesSuitGrid");
  registry.Register<ClearItem>("ClearItem");
}

}  // namespace Velnari::Characters
