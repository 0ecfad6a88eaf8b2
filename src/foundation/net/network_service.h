#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_link.h"
#include "engine/core/ref.h"

namespace engine {
struct HttpResult;
class Texture;
}  // namespace engine

// The engine's side of the server: form POST requests answered by a JSON
// envelope (network_requests.cpp), item icons with a disk cache
// (network_icons.cpp) and item downloads streamed one at a time into the
// feature folder F (network_downloads.cpp). Engine thread only; every
// callback runs there, at step 1 of a frame or inside the call that was
// refused at once. A callback given with an owner is dropped with it.
namespace Velnari::NetworkService {

/// Form fields in the order they go out; repeats are kept.
using Fields = std::vector<std::pair<std::string, std::string>>;
/// "ReqestResult" → the reply's "data".
using SuccessMap = std::map<std::string, engine::Json>;
/// "ErrorMessage" → why the request failed.
using FailureMap = std::map<std::string, std::string>;
using RequestSuccess = std::function<void(const SuccessMap&)>;
using RequestFail = std::function<void(const FailureMap&)>;
/// Why a request failed: its failure's "ErrorMessage", none without one.
std::optional<std::string> FailureText(const FailureMap& failure);
using Owner = engine::Ref<engine::Tracked>;

// API requests.

/// One API request being built: where it goes, its fields, and the two
/// callbacks of which exactly one is called once.
struct Request {
  std::string url;
  Fields fields;
  RequestSuccess success;
  RequestFail fail;
  Owner owner;
};

/// Sends a form POST to getRequestUrl(requestUrl) with the caller's fields
/// and then the public ones. Offline, `requestFail` hears "ErrorMessage" →
/// NetText::kNoNetwork before this returns and nothing is sent; so does a
/// URL that is no http or https one (no server root known), with
/// NetText::kNoServer. A request
/// that ends without a reply fails with its end state's text.
void PostHttpRequest(const std::string& requestUrl, const std::optional<Fields>& requestDic, RequestSuccess requestSuccess,
                     RequestFail requestFail, Owner owner = {});
/// The caller's fields in order (each logged), then the public ones; no map
/// adds nothing, not even those.
Request& AddFieldToRequest(const std::optional<Fields>& requestDic, Request& request);
/// "app_version", "channel" and "sex" ("2" for a female profile, else "1").
void addPublicParameter(Request& request);
/// Calls one of the request's callbacks for the reply.
void OnRequestFinished(const Request& request, const engine::HttpResult& response);
/// `url` when it begins with "http", else BaseURL + `url`.
std::string getRequestUrl(const std::string& url);
/// MD5(app version) + time + MD5(time) + the app key, hashed again.
std::string creatToken();

// Icons.

/// One entry: "ReqestResult" → "1" (loaded), "result" → NetText::kIconFailed,
/// or "ErrorMessage" → NetText::kIconNoNetwork (offline, not cached).
using IconResult = std::function<void(const std::map<std::string, std::string>&)>;

/// An icon download in flight: the texture is filled only while someone
/// still holds it.
struct IconRequest {
  std::string url;
  std::string cacheFile;
  std::weak_ptr<engine::Texture> texture;
  IconResult callback;
};

/// Loads the icon into `currTexture`: from `saveImgPath` + "/" + the string
/// hash of the full URL with "https" made "http" when that file decodes
/// (a file that does not is deleted), else from the network. `requestDic`
/// is not used; `CallBackImageDownLoadResult` may be empty. Only a body
/// that decodes is kept in the cache; an empty `saveImgPath` keeps none.
void ImageDownLoad(const std::string& requestUrl, const std::optional<Fields>& requestDic,
                   IconResult CallBackImageDownLoadResult, std::shared_ptr<engine::Texture> currTexture,
                   const std::string& saveImgPath, Owner owner = {});
/// Decodes the PNG or JPEG file into `texture` (the time taken is logged).
/// False, with a log line and the texture as it was, when it does not.
bool LoadExistsImageWithPath(const std::string& ImageSavePath, engine::Texture& texture);
/// The completion of an icon download.
void ImageDownloaded(const IconRequest& request, const engine::HttpResult& response);
/// The cache file of an icon: `saveImgPath` + "/" + hash; "" without a folder.
std::string IconCacheFile(const std::string& requestUrl, const std::string& saveImgPath);

// Item downloads.

enum class ProgessType { augmenter = 0, fulldose = 1 };

/// What the caller passes along with a download: for another person's item,
/// the profile entry being fetched (key, value); none for the user's own.
using RequestPar = std::optional<std::pair<std::string, std::string>>;

/// What a download's result callback hears.
struct DownloadResult {
  std::string SaveBundleName;
  RequestPar requestPar;
  /// Help::SUCCES, Help::Fail, Help::NotNetWork, the server-error text or an
  /// end state's text.
  std::string result;
  /// The save name with a success, a "saveFail" and a server error; none
  /// with the offline text and the transport texts.
  std::optional<std::string> AssetsName;
};
using SaveResult = std::function<void(const DownloadResult&)>;
using DownloadProgress = std::function<void(float ratio)>;

/// A callback and the owner it is dropped with (none: it lives on).
template <class F>
struct Bound {
  F call;
  Owner owner;
  bool callable() const { return call && (!owner.assigned() || !owner.empty()); }
};
using BoundResult = Bound<SaveResult>;
using BoundProgress = Bound<DownloadProgress>;

/// One queued or running download.
struct Download {
  std::string url;
  RequestPar parDictionary;
  BoundResult saveResult;
  BoundProgress progress;
  ProgessType type = ProgessType::fulldose;
  std::string savePath;
  std::string saveName;
  bool forOther = false;
  std::string time;
  std::string tempFolder;
  /// Engine time from which it may be sent.
  double due = 0;
  /// The announced length (0 when none or unusable) and the bytes counted.
  std::int64_t total = 0;
  std::int64_t counted = 0;
  /// Bytes handed to ProcessFragments so far.
  std::int64_t processed = 0;
  std::string tempFile() const { return tempFolder + time + saveName; }
};

/// Registers both callbacks under the URL (replacing earlier ones), then
/// queues the download of the user's own item.
void DownloadFileForAsset(const std::string& requestUrl, RequestPar parDictionary, SaveResult saveResult,
                          DownloadProgress progress, ProgessType progesstype, const std::string& savePath,
                          const std::string& saveName, Owner owner = {});
/// Keeps each given callback in the other-person slot, then queues the
/// download of another person's item. A suit archive (an entry whose key
/// holds "suit", a save name holding ".zip") is unzipped into `savePath` +
/// the entry's save name.
void DownloadFileForOtherCharater(const std::string& requestUrl, RequestPar parDictionary, SaveResult saveResult,
                                  DownloadProgress progress, ProgessType progesstype, const std::string& savePath,
                                  const std::string& saveName, Owner owner = {});
/// Queues one download; it is sent 0.1 s of engine time later at the
/// earliest, after those queued before it, one at a time. Offline it
/// reports Help::NotNetWork, and a save name that cannot name a file in F
/// Help::Fail, before this returns, queueing nothing. A URL being
/// downloaded now is not queued again: that download reports to the
/// callbacks now registered for it.
void DownLoadFile(const std::string& requestUrl, RequestPar parDictionary, SaveResult saveResult,
                  DownloadProgress progress, ProgessType progesstype, const std::string& savePath,
                  const std::string& saveName, bool bForOtherCharator, Owner owner = {});
/// Sends the first queued download when none runs and it is due.
bool checkAndSendNextRequest();
/// Counts the stream's bytes up to `received` in fragments of 4096 (the
/// last shorter, once the stream ended) and reports each one's ratio:
/// without a usable total none goes out, and 1.0 once before the result.
void ProcessFragments(Download& download, std::int64_t received, bool ended);
/// Delivers a result: with a URL only while it is current, to the other
/// person's slot, the URL's callback or `saveResult`, in that order.
void saveResultWithParam(const std::optional<std::string>& url, const BoundResult& saveResult, const DownloadResult& result,
                         bool bForOtherCharator);
void updateProgress(const std::optional<std::string>& url, const BoundProgress& progress, float ratio,
                    bool bForOtherCharator);
/// Milliseconds since 1970 UTC as decimal digits, rising with each call.
std::string getTimeString();
/// Forgets the current URLs, the queue, the URL callbacks and the running
/// flag. A running download still lands its file, unreported, and starts
/// the next queued one when it ends.
void CancalRequest();

std::deque<std::shared_ptr<Download>>& GetAssetBundlehttpRequestsList();
std::vector<std::string>& getListForCurrentRequest();
std::vector<std::string>& getListForLiveRequestNow();
std::map<std::string, BoundResult>& getDictForSaveResult();
std::map<std::string, BoundProgress>& getDictForProgress();
void setSaveResultValue(const std::string& url, BoundResult callback);
void setDownloadProgressValue(const std::string& url, BoundProgress callback);
const BoundResult* getValueFromSaveResultWithKey(const std::string& url);
const BoundProgress* getValueFromDownloadProgressWithKey(const std::string& url);

}  // namespace Velnari::NetworkService
