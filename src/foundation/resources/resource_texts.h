#pragma once

// The texts the resource facade and the download manager log. {0}, {1}
// stand for the arguments, in order.
namespace Velnari::Resources::ResourceText {

inline constexpr char kNoMetaData[] = "Get AssetMetaData failed, ID : {0}";
/// Extra information that is no colour data: {0} the asset ID (or "the manifest"), {1} why.
inline constexpr char kBadExtraInfo[] = "Extra information of {0} is no colour data, ignored: {1}";
inline constexpr char kTheManifest[] = "the manifest";

inline constexpr char kNoGifTasks[] = "No gif tasks to download";
inline constexpr char kGifFailed[] = "Download thumbnail failed, ID : {0}";
/// The host's download report, as it reads it.
inline constexpr char kDownloaded[] = "True";
inline constexpr char kNotDownloaded[] = "False";
/// A feature download's profile text that is no profile: {0} why.
inline constexpr char kBadProfile[] = "DownloadFeatures: the profile cannot be read: {0}";
/// A selected feature neither listed for download nor on the device: {0} its asset ID.
inline constexpr char kFeatureUnavailable[] = "DownloadFeatures: {0} can be neither downloaded nor found on the device";

}  // namespace Velnari::Resources::ResourceText
