#pragma once

// Every text the asset manifest library logs, in one place. {0}, {1}, {2}
// stand for the arguments, in order.
namespace Velnari::Utils::AssetManagement::AssetText {

// Manifests.
inline constexpr char kLoadManifestFailed[] = "Load local asset mainfest failed";
inline constexpr char kAssetMetaNull[] = "Asset meta is null!";
inline constexpr char kManifestMissing[] = "Local asset manifest doesn't exsit, path : {0}";
/// {0} the reader's error, {1} the file.
inline constexpr char kManifestUnreadable[] = "Load asset manifest failed, error : {0}, path : {1}";
inline constexpr char kLocalVersion[] = "Local version : {0}";
inline constexpr char kWriteManifestFailed[] = "Write file failed, path : {0}";
inline constexpr char kWriteDownloadManifestFailed[] = "Write file failed : {0}";
/// A listed asset that cannot be used: {0} its ID, {1} why.
inline constexpr char kAssetRefused[] = "Asset {0} refused: {1}";
inline constexpr char kBadID[] = "its ID does not name a file below the asset folder";
inline constexpr char kBadURL[] = "its download URL is neither http nor https";

// The manifest check.
inline constexpr char kVersionCheckStart[] = "[Version Check] Start get lastest version, URL : {0}";
inline constexpr char kVersionRetry[] = "Download version number failed, wait and retry...";
inline constexpr char kManifestLatest[] = "Local manifest is latest version.";
inline constexpr char kManifestStart[] = "[Manifest] Start downloading latest asset manifest, version : {0}, URL : {1}";
inline constexpr char kManifestRetry[] = "Download manifest {0} failed, wait and retry...";
inline constexpr char kManifestComplete[] = "Asset manifest download complete.";
/// A fetch that failed: {0} the address, {1} why.
inline constexpr char kFetchFailed[] = "Fetch of {0} failed: {1}";
inline constexpr char kNoAssetRoot[] = "no asset_root setting";
/// A reply whose status is no success: {0} the status.
inline constexpr char kHttpStatus[] = "HTTP status {0}";

// Requests.
inline constexpr char kNotInTaskList[] = "Asset doesn't exsit in download task list, asset ID : {0}";
inline constexpr char kMetaNotInTasks[] = "Asset meta is not found in download tasks! asset ID : {0}";
inline constexpr char kRetryTask[] = "Download {0} failed, wait and retry, retry count : {1}";
inline constexpr char kTaskFailed[] = "Download {0} failed.";
inline constexpr char kStreamingAsset[] = "Streaming asset doesn't need to be downloaded";
inline constexpr char kAssetsStart[] = "Start downloading assets, asset count : {0}";
inline constexpr char kAssetsFailed[] = "Download asset failed.";
inline constexpr char kAssetsComplete[] = "Download assets complete.";

// One asset's download.
inline constexpr char kDownloadStart[] = "Start downloading asset : {0}";
inline constexpr char kAlreadyDownloaded[] = "{0} has already been downloaded";
inline constexpr char kAlreadyDownloadedShare[] = "{0} has already been downloaded.";
inline constexpr char kDependencyFailed[] = "Download dependent asset failed : {0}";
inline constexpr char kMainFailed[] = "Download main asset failed : {0}";
/// Assets that depend on themselves: {0} the chain, "a -> b -> a".
inline constexpr char kCycle[] = "Dependency cycle: {0}";
inline constexpr char kTimeout[] = "Download timeout";
inline constexpr char kAttemptFailed[] = "Asset download failed : {0}";
inline constexpr char kGiveUp[] = "Download asset failed, asset ID : {0}";
inline constexpr char kWaitRetry[] = "Wait and retry, retry count : {0}";
inline constexpr char kDownloadDone[] = "Download {0} completed";
/// A finished transfer that could not be put in place: {0} the file, {1} why.
inline constexpr char kCannotPlace[] = "{0} cannot be put in place: {1}";
inline constexpr char kNoFileName[] = "the asset has no file name";

// Loads.
inline constexpr char kNoMeta[] = "Asset meta data doesn't exist, asset ID : {0}";
inline constexpr char kAlreadyLoaded[] = "Task has already been loaded, ID : {0}";
inline constexpr char kNotLocal[] = "{0} doesn't exist in local assets!";
inline constexpr char kSameLoadTask[] = "{0} has already been loaded! same load task detected!";
inline constexpr char kLoadStart[] = "Start load asset, ID : {0}";
inline constexpr char kDependencySize[] = "Get dependent asset size failed, Asset ID : {0}";
inline constexpr char kLoadDependencies[] = "Start load dependencies of {0}, count : {1}";
inline constexpr char kLoadDependency[] = "Start load dependency : {0}";
inline constexpr char kLoadDependencyFailed[] = "Load dependent asset failed : {0}";
inline constexpr char kLoadMainFailed[] = "Load main asset failed : {0}";
/// A bundle that does not open: {0} the reader's error.
inline constexpr char kBundleRefused[] = "Bundle refused: {0}";

}  // namespace Velnari::Utils::AssetManagement::AssetText
