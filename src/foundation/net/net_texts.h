#pragma once

// Every text the network service logs or hands to its callers, in one
// place. {0}, {1}, {2} stand for the arguments, in order. The end states'
// texts of a transfer come from the HTTP client (engine/net/net_texts.h).
namespace Velnari::NetworkService::NetText {

// What callers hear.
/// A request made while the device is offline.
inline constexpr char kNoNetwork[] = "无网络，请检查网络连接！";
/// An icon asked for while offline and not cached.
inline constexpr char kIconNoNetwork[] = "无网络，请检查网络连接";
/// An icon that could not be fetched or decoded.
inline constexpr char kIconFailed[] = "图片下载失败";
/// A 2xx reply that is no JSON object with "code": {0} its first bytes.
inline constexpr char kNotEnvelope[] = "The server's reply is not a JSON object with \"code\": {0}";
/// A reply with an error status: {0} the status, {1} its reason, {2} the body.
inline constexpr char kServerError[] =
    "Request finished Successfully, but the server sent an error. Status Code: {0}-{1} Message: {2}";

// Requests.
inline constexpr char kRequestUrl[] = "请求URL=={0}";
inline constexpr char kField[] = "Key = {0}, Value = {1}";
inline constexpr char kReply[] = "reply of {0}: {1}";
inline constexpr char kBaseUrl[] = "BaseURL=={0}";
/// A request whose URL is no http or https one (no server root is known):
/// {0} the URL. Nothing is sent.
inline constexpr char kNoServer[] = "no server for the request {0}";

// The version check.
inline constexpr char kVersionAsked[] = "VersionCheck res_version=={0}";
inline constexpr char kVersionNoServer[] = "VersionCheck no server root: nothing to ask";
inline constexpr char kVersionStored[] = "VersionCheck is_change=={0}";
/// {0} the answer's data.
inline constexpr char kVersionNotObject[] = "VersionCheck the answer's data is no object: {0}";
inline constexpr char kVersionNoChange[] = "VersionCheck the answer holds no plain \"is_change\": {0}";
/// {0} the failure's text; then the whole failure map.
inline constexpr char kVersionFailed[] = "VersionCheck failed: {0}";
inline constexpr char kVersionFailure[] = "VersionCheck failure map: {0}";

// Icons: {0} the cache file.
inline constexpr char kIconCached[] = "icon cached as {0}";
inline constexpr char kIconBadCache[] = "icon cache {0} does not decode; fetched again";
inline constexpr char kIconNotSaved[] = "icon cache {0} cannot be written: {1}";

// Downloads.
inline constexpr char kOffline[] = "3 DownLoadFile == 无网络，请检查网络连接！";
inline constexpr char kStartNow[] = "--- Start Now : === {0}";
inline constexpr char kProgress[] = "{0}progress==={1}";
/// A save name that cannot name a file in the feature folder: {0} the name.
inline constexpr char kBadSaveName[] = "DownLoadFile: refused the save name \"{0}\"";
/// A suit archive whose entry names no folder: {0} the entry's value.
inline constexpr char kBadSuitName[] = "DownLoadFile: the suit \"{0}\" has no save name";
/// A finished download that could not be put in place: {0} the file, {1} why.
inline constexpr char kCannotPlace[] = "DownLoadFile: {0} cannot be put in place: {1}";

}  // namespace Velnari::NetworkService::NetText
