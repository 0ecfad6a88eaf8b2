/*
 * Downloads files one at a time into a temporary file and moves each into place once its transfer
 * has finished well. A request is checked, stamped with a due time and queued; Pump sends the
 * front entry when it is due, Streamed turns incoming bytes into progress, and Ended places the
 * file, reports the result and pumps again. The queue, URL lists and callback maps sit in one
 * DownloadState held by the engine, so each function here works on the same state. A result or
 * progress report that carries a URL gets through only while that URL is in the current list.
 */
#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/outside_text.h"
#include "engine/net/http_client.h"
#include "foundation/framework/log.h"
#include "foundation/net/net_internal.h"
#include "foundation/net/net_texts.h"
#include "foundation/net/net_work_check.h"
#include "foundation/net/network_service.h"
#include "foundation/util/feature_folder.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"
#include "foundation/util/plain_file_name.h"

namespace Velnari::NetworkService {
namespace {

namespace fs = std::filesystem;
namespace Log = DIradi::Log;

/// How long a queued download waits before it may be sent, in engine time.
constexpr double kQueueDelay = 0.1;
/// Engine time is a sum of frame lengths: a due time reached by them may
/// miss by rounding.
constexpr double kDueSlack = 1e-9;
constexpr std::int64_t kFragmentBytes = engine::HttpClient::kFragmentBytes;
/// The longest name a file may have here: the temporary name is the time
/// string and the save name.
constexpr std::size_t kMostNameBytes = NAME_MAX;
constexpr float kWhole = 1.0f;

/// The run's downloads.
struct DownloadState {
  std::deque<std::shared_ptr<Download>> queue;
  // URLs whose reports are wanted. A finished download stays listed and a URL may appear more than
  // once; CancalRequest empties the list.
  std::vector<std::string> current;
  // URLs sent and not yet ended. Unlike the current list it survives a cancel, because the
  // transfer itself goes on.
  std::vector<std::string> live;
  std::map<std::string, BoundResult> results;
  std::map<std::string, BoundProgress> progresses;
  BoundResult otherResult;
  BoundProgress otherProgress;
  /// Set from a send until that transfer ends. A cancel leaves it set, so
  /// two never run at once.
  bool requestNow = false;
  // Set while a Pump is waiting in the engine's posted calls, so that many requests in one frame
  // post only one.
  bool pumpPosted = false;
  std::int64_t lastTime = 0;
};

DownloadState& State() { return engine::Engine::Current().Local<DownloadState>(); }

bool Contains(const std::vector<std::string>& list, const std::string& url) {
  return std::find(list.begin(), list.end(), url) != list.end();
}

bool IsSuitArchive(const RequestPar& par, const std::string& saveName) {
  return par && par->first.find("suit") != std::string::npos && saveName.find(".zip") != std::string::npos;
}

// `prefix` is the length of what will be put in front of the name. With a 13-digit time string and
// a NAME_MAX of 255, a save name may have up to 242 bytes. The temporary folder's own name is
// refused so that no download can claim it.
bool FitsFeatureFolder(const std::string& name, std::size_t prefix) {
  return Help::IsPlainFileName(name) && name != Help::kTempFolderName && prefix + name.size() <= kMostNameBytes;
}

/// Whether the download can land in F: its temporary name and its final
/// name (an archive's folder) are plain names that fit.
bool NamesFit(const std::string& time, const RequestPar& par, const std::string& saveName) {
  if (!FitsFeatureFolder(saveName, time.size())) {
    Log::Error(NetText::kBadSaveName, engine::Echo(saveName));
    return false;
  }
  // The archive's folder gets no time string in front, hence the prefix of 0. This is tested
  // before anything is sent, so a bad folder name costs no transfer.
  if (IsSuitArchive(par, saveName) && !FitsFeatureFolder(Help::GetSaveBundleName(par->second), 0)) {
    Log::Error(NetText::kBadSuitName, engine::Echo(par->second));
    return false;
  }
  return true;
}

void RemoveOne(std::vector<std::string>& list, const std::string& url) {
  if (auto it = std::find(list.begin(), list.end(), url); it != list.end()) list.erase(it);
}

/// Sends the next due download now, or at a later frame when it is not due.
void Pump() {
  DownloadState& s = State();
  // Nothing is posted after a send or while a transfer runs, because Ended calls Pump itself. Only
  // a queue whose front is not yet due needs another look later.
  if (checkAndSendNextRequest() || s.requestNow || s.queue.empty() || s.pumpPosted) return;
  s.pumpPosted = true;
  engine::Engine::Current().Post([] {
    // Cleared before pumping: still set, it would stop this Pump from posting the next one, and a
    // download not yet due would wait until something else pumped.
    State().pumpPosted = false;
    Pump();
  });
}

void RemoveTemp(const Download& d) {
  // The error code keeps remove from throwing. Its value is ignored, since the file may already be
  // gone: Place and Ended can both ask for the same removal.
  std::error_code error;
  fs::remove(d.tempFile(), error);
}

/// Puts a finished download in place: renamed over the old file, or an
/// archive unzipped into its folder. False leaves F as it was.
bool Place(const Download& d) {
  const std::string temp = d.tempFile();
  if (IsSuitArchive(d.parDictionary, d.saveName)) {
    // Path and name are joined without a separator, so savePath has to end with one. The archive
    // is removed whether or not it unzipped; only its contents are wanted.
    const int code = Help::Unzip(temp, d.savePath + Help::GetSaveBundleName(d.parDictionary->second));
    RemoveTemp(d);
    return code == Help::kUnzipped;
  }
  std::error_code error;
  // The rename replaces an existing file in one step, so a reader never finds a half-written one.
  // It works only within one file system, so the temporary folder and savePath must share it.
  fs::rename(temp, d.savePath + d.saveName, error);
  if (!error) return true;
  Log::Error(NetText::kCannotPlace, d.savePath + d.saveName, error.message());
  RemoveTemp(d);
  return false;
}

void Streamed(Download& d, std::int64_t received, std::int64_t length) {
  // The first positive length is kept for the whole transfer, so that all ratios are measured
  // against the same total.
  if (d.total == 0 && length > 0) d.total = length;
  ProcessFragments(d, received, false);
}

// Runs once a transfer has ended, however it went: it settles the result text, cleans up, frees
// the slot, reports, and starts the next download. Each path must reach the end, because
// requestNow left set would hold up the whole queue.
void Ended(Download& d, const engine::HttpResult& r) {
  DownloadResult result{d.saveName, d.parDictionary, "", std::nullopt};
  // Covers a transfer whose length was not learned while streaming. It has to come before the last
  // ProcessFragments, which divides by the total.
  if (d.total == 0 && r.length > 0) d.total = r.length;
  switch (r.end) {
    case engine::HttpEnd::kNoResponse:
      // Connectivity subscribers hear of the failure before this download's own callback does.
      NetWorkCheck::HandleErrorLikeNoNet();
      result.result = Help::Fail;
      result.AssetsName = d.saveName;
      break;
    case engine::HttpEnd::kFinished:
      result.AssetsName = d.saveName;
      if (!r.ok()) {
        result.result = detail::ServerErrorText(r.status, r.body);
        Log::Warning(result.result);
        break;
      }
      // Flushes the last piece shorter than a fragment, so the progress reports are complete
      // before the file is placed and the result goes out.
      ProcessFragments(d, r.received, true);
      if (d.total <= 0) updateProgress(d.url, d.progress, kWhole, d.forOther);
      result.result = Place(d) ? Help::SUCCES : Help::Fail;
      break;
    case engine::HttpEnd::kIncomplete:
      result.result = Help::Fail;
      result.AssetsName = d.saveName;
      break;
    // Other end states pass on the client's own text and leave AssetsName without a value.
    default:
      result.result = r.text;
      Log::Error(r.text);
      break;
  }
  // The client removes the file of every transfer that did not finish
  // well; this covers any that it could not.
  if (result.result != Help::SUCCES) RemoveTemp(d);
  DownloadState& s = State();
  // Freed before the callback, so that a download requested inside it can pump the queue. If that
  // already started a transfer, the Pump below finds requestNow set and sends nothing.
  s.requestNow = false;
  saveResultWithParam(d.url, d.saveResult, result, d.forOther);
  Pump();
}

/// Calls a copy of the callback: it may change the maps it came from.
template <class F, class... Args>
void Call(const Bound<F>& bound, const char* what, Args&&... args) {
  const F call = bound.call;
  engine::Engine::Current().Guard(what, [&] { call(std::forward<Args>(args)...); });
}

// Chooses who hears a report: the other-person slot if asked for, then the callback registered for
// the URL, then the download's own. One that is empty or whose owner is gone is passed over for
// the next, and null means nobody is left. The pointer may lead into a map that the callback
// itself changes, so use it only through Call, which copies first.
template <class F>
const Bound<F>* Pick(const std::optional<std::string>& url, const Bound<F>& own, const Bound<F>& other,
                     const std::map<std::string, Bound<F>>& byUrl, bool forOther) {
  if (forOther && other.callable()) return &other;
  if (url) {
    if (auto it = byUrl.find(*url); it != byUrl.end() && it->second.callable()) return &it->second;
  }
  return own.callable() ? &own : nullptr;
}

/// The reason phrase of the common statuses; "" for another.
const char* Reason(long status) {
  static constexpr std::pair<long, const char*> kReasons[] = {
      {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"},
      {408, "Request Timeout"}, {429, "Too Many Requests"}, {500, "Internal Server Error"},
      {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"}};
  for (const auto& [code, reason] : kReasons)
    if (code == status) return reason;
  return "";
}

}  // namespace

std::string detail::ServerErrorText(long status, const std::string& body) {
  return fmt::format(NetText::kServerError, status, Reason(status), engine::Echo(body));
}

// The accessors below hand out the state itself, not copies: a change made through them acts on
// the queue and on the next report at once.
std::deque<std::shared_ptr<Download>>& GetAssetBundlehttpRequestsList() { return State().queue; }
std::vector<std::string>& getListForCurrentRequest() { return State().current; }
std::vector<std::string>& getListForLiveRequestNow() { return State().live; }
std::map<std::string, BoundResult>& getDictForSaveResult() { return State().results; }
std::map<std::string, BoundProgress>& getDictForProgress() { return State().progresses; }
void setSaveResultValue(const std::string& url, BoundResult callback) { State().results[url] = std::move(callback); }
void setDownloadProgressValue(const std::string& url, BoundProgress callback) {
  State().progresses[url] = std::move(callback);
}
// Null when nothing is registered. The pointer holds until the entry is erased, as CancalRequest
// does; registering again overwrites the value it points to.
const BoundResult* getValueFromSaveResultWithKey(const std::string& url) {
  const auto& map = State().results;
  auto it = map.find(url);
  return it == map.end() ? nullptr : &it->second;
}
const BoundProgress* getValueFromDownloadProgressWithKey(const std::string& url) {
  const auto& map = State().progresses;
  auto it = map.find(url);
  return it == map.end() ? nullptr : &it->second;
}

std::string getTimeString() {
  using namespace std::chrono;
  DownloadState& s = State();
  // The wall clock may be set back, and the max below covers that too: with 5000 given out last
  // and a clock now at 4200, the next string is 5001.
  const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // Two downloads asked for in one millisecond still get their own
  // temporary files.
  s.lastTime = std::max(now, s.lastTime + 1);
  return std::to_string(s.lastTime);
}

void DownloadFileForAsset(const std::string& requestUrl, RequestPar parDictionary, SaveResult saveResult,
                          DownloadProgress progress, ProgessType progesstype, const std::string& savePath,
                          const std::string& saveName, Owner owner) {
  // Registered under the full URL, the same form DownLoadFile stores in the download, since
  // reports look the callback up by it.
  const std::string url = getRequestUrl(requestUrl);
  // Both callbacks are registered before the request goes on, so a transfer already running for
  // this URL reports to the new ones even though nothing is queued again.
  setSaveResultValue(url, {saveResult, owner});
  setDownloadProgressValue(url, {progress, owner});
  DownLoadFile(requestUrl, std::move(parDictionary), std::move(saveResult), std::move(progress), progesstype, savePath,
               saveName, false, std::move(owner));
}

void DownloadFileForOtherCharater(const std::string& requestUrl, RequestPar parDictionary, SaveResult saveResult,
                                  DownloadProgress progress, ProgessType progesstype, const std::string& savePath,
                                  const std::string& saveName, Owner owner) {
  DownloadState& s = State();
  // One slot serves all other-person downloads: a later call's callback also hears the results of
  // those still waiting. An empty callback leaves the earlier one in place, and CancalRequest does
  // not clear the slot.
  if (saveResult) s.otherResult = {saveResult, owner};
  if (progress) s.otherProgress = {progress, owner};
  DownLoadFile(requestUrl, std::move(parDictionary), std::move(saveResult), std::move(progress), progesstype, savePath,
               saveName, true, std::move(owner));
}

void DownLoadFile(const std::string& requestUrl, RequestPar parDictionary, SaveResult saveResult,
                  DownloadProgress progress, ProgessType progesstype, const std::string& savePath,
                  const std::string& saveName, bool bForOtherCharator, Owner owner) {
  auto d = std::make_shared<Download>();
  d->url = getRequestUrl(requestUrl);
  d->parDictionary = std::move(parDictionary);
  d->saveResult = {std::move(saveResult), owner};
  d->progress = {std::move(progress), owner};
  d->type = progesstype;
  d->savePath = savePath;
  d->saveName = saveName;
  d->forOther = bForOtherCharator;
  if (!Help::checkNetworkReachability()) {
    // No URL is passed, because this one may not be in the current list yet and the refusal would
    // be dropped.
    saveResultWithParam(std::nullopt, d->saveResult, {saveName, d->parDictionary, Help::NotNetWork, std::nullopt},
                        bForOtherCharator);
    Log::Debug(NetText::kOffline);
    return;
  }
  d->time = getTimeString();
  // The folder is asked for only when the names fit, so an empty tempFolder stands for both a bad
  // name and a folder that could not be had. Either is reported as Help::Fail.
  if (NamesFit(d->time, d->parDictionary, saveName)) d->tempFolder = Help::getTempDir();
  if (d->tempFolder.empty()) {
    saveResultWithParam(std::nullopt, d->saveResult, {saveName, d->parDictionary, Help::Fail, saveName},
                        bForOtherCharator);
    return;
  }
  DownloadState& s = State();
  // Only running transfers are checked. The same URL requested twice while still waiting gets two
  // queue entries and is fetched twice.
  if (!Contains(s.live, d->url)) {
    d->due = engine::Time() + kQueueDelay;
    s.queue.push_back(d);
  }
  // Added even when the transfer is already running: after a cancel this makes that transfer's
  // reports count again.
  s.current.push_back(d->url);
  Pump();
}

bool checkAndSendNextRequest() {
  DownloadState& s = State();
  // Looking at the front is enough. Each due time is the time of asking plus the same delay, so
  // the queue is already in due order.
  if (s.requestNow || s.queue.empty() || s.queue.front()->due > engine::Time() + kDueSlack) return false;
  std::shared_ptr<Download> d = s.queue.front();
  s.queue.pop_front();
  // This flag and the live entry are set before Send, so that Ended finds them to clear however
  // soon it is called.
  s.requestNow = true;
  Log::Debug(NetText::kStartNow, d->url);
  s.live.push_back(d->url);
  // The transfer is sent without an owner. Bound to the caller, Ended would be dropped along with
  // it and requestNow would never be cleared. The two lambdas share the Download, which keeps it
  // alive after it has left the queue.
  engine::HttpClient::Current().Send(
      engine::HttpRequest::Download(d->url, d->tempFile()), {}, [d](const engine::HttpResult& r) { Ended(*d, r); },
      [d](std::int64_t received, std::int64_t length) { Streamed(*d, received, length); });
  return true;
}

void ProcessFragments(Download& d, std::int64_t received, bool ended) {
  // `received` is the running total, not the size of the latest piece. For 10000 bytes in all, the
  // loop takes 4096 and 4096 and leaves 1808 until `ended` is true.
  while (received >= d.processed + kFragmentBytes || (ended && received > d.processed)) {
    const std::int64_t length = std::min(kFragmentBytes, received - d.processed);
    d.processed += length;
    // With that 10000-byte file, fulldose reports 0.4096, 0.8192 and 1.0, while augmenter reports
    // each fragment's own share: 0.4096, 0.4096 and 0.1808.
    switch (d.type) {
      case ProgessType::fulldose: d.counted += length; break;
      case ProgessType::augmenter: d.counted = length; break;
      default: d.counted = 0; break;
    }
    if (d.total <= 0) continue;  // no usable length: a ratio would mean nothing
    const float ratio = static_cast<float>(static_cast<double>(d.counted) / static_cast<double>(d.total));
    Log::Debug(NetText::kProgress, d.saveName, ratio);
    updateProgress(d.url, d.progress, ratio, d.forOther);
  }
}

void saveResultWithParam(const std::optional<std::string>& url, const BoundResult& saveResult, const DownloadResult& result,
                         bool bForOtherCharator) {
  DownloadState& s = State();
  const bool current = !url || Contains(s.current, *url);
  // Out of the live list before the callback runs, so one that asks for
  // the URL again queues a fresh download.
  if (url) RemoveOne(s.live, *url);
  // A cancelled download stops here, unreported, but has already left the live list, so its URL
  // can be queued anew.
  if (!current) return;
  if (const BoundResult* target = Pick(url, saveResult, s.otherResult, s.results, bForOtherCharator))
    Call(*target, "a download's result", result);
}

void updateProgress(const std::optional<std::string>& url, const BoundProgress& progress, float ratio,
                    bool bForOtherCharator) {
  DownloadState& s = State();
  if (url && !Contains(s.current, *url)) return;
  if (const BoundProgress* target = Pick(url, progress, s.otherProgress, s.progresses, bForOtherCharator))
    Call(*target, "a download's progress", ratio);
}

// The live list and requestNow stay as they are, because the running transfer still ends through
// Ended, which clears both. A Pump already posted finds the queue empty and does nothing.
void CancalRequest() {
  DownloadState& s = State();
  s.current.clear();
  s.queue.clear();
  s.results.clear();
  s.progresses.clear();
}

}  // namespace Velnari::NetworkService
