/*
 * Downloads the bundles of another user's profile that are not yet on disk and tells the host the
 * progress and outcome. A fetch resets the shared counters, lists every wanted file and then
 * queues the downloads, whose callbacks feed OnProgress and OnResult. The set pending_ ties these
 * together: results for names not in it are ignored, and the fetch succeeds when it runs empty
 * with failed_ still unset. Losing the network empties the set and so abandons the fetch.
 */
#include "avatar/editor/down_load_other_charater_bundles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "avatar/editor/editor_texts.h"
#include "engine/core/engine.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/net/net_work_check.h"
#include "foundation/util/help.h"
#include "foundation/util/plain_file_name.h"

namespace Velnari::Characters {
namespace {

namespace T = EditorText;
namespace NS = NetworkService;

constexpr const char* kColor = "color";
constexpr const char* kUrlScheme = "http";
constexpr const char* kZip = ".zip";
constexpr const char* kSuitKeys[] = {"femalesuit", "malesuit"};
constexpr int kNoNetwork = 0;

// Compares the whole key, so a longer key that merely contains one of these is handled as a plain
// file.
bool IsSuitKey(const std::string& key) {
  for (const char* suit : kSuitKeys)
    if (key == suit) return true;
  return false;
}

/// The host's progress text: the shortest decimal that reads back as the
/// same float ("0.25", "1").
std::string ProgressText(float value) { return fmt::format("{}", value); }

// Kept in the current engine's local storage. The instance is a pointer made on demand, so the
// event can be reached without creating it and subscribing to network changes.
struct Holder {
  std::shared_ptr<DownLoadOtherCharaterBundles> instance;
  engine::Event<const ProfileMap&> otherAssetBundleDownLoad;
};

}  // namespace

DownLoadOtherCharaterBundles& DownLoadOtherCharaterBundles::instance() {
  Holder& holder = engine::Engine::Current().Local<Holder>();
  if (!holder.instance) holder.instance = std::make_shared<DownLoadOtherCharaterBundles>();
  return *holder.instance;
}

engine::Event<const ProfileMap&>& DownLoadOtherCharaterBundles::otherAssetBundleDownLoad() {
  return engine::Engine::Current().Local<Holder>().otherAssetBundleDownLoad;
}

DownLoadOtherCharaterBundles::DownLoadOtherCharaterBundles() {
  // Subscribed on construction, so network changes are heard only once something has asked for the
  // instance.
  NetWorkCheck::netWorkCheckDelegate().Subscribe(*this, [this](int index) { OnNetwork(index); });
}

void DownLoadOtherCharaterBundles::DownLoadOtherWithJson(const std::string& jsonPath,
                                                          Handler myotherAssetBundleDownLoadHander) {
  DIradi::Log::Debug(T::kFetchStart, jsonPath);
  otherAssetBundleDownLoadHander = std::move(myotherAssetBundleDownLoadHander);
  ProfileMap map;
  try {
    map = Help::JsonCheck(jsonPath);
  } catch (const Help::ProfileError& e) {
    const std::string why = DIradi::Log::Format(T::kFetchUnreadable, {jsonPath, e.what()});
    Help::LogErrorToHost(why);
    HomeNative::_unityDownloadDataStatus(kFailure);
    return;
  }
  otherCharacrDictionary = map;
  // The empty handler leaves the one stored above in place, since only a non-empty one replaces
  // it.
  DownLoadOrCopyAssetBundle(map, {});
}

void DownLoadOtherCharaterBundles::DownLoadOrCopyAssetBundle(const ProfileMap& otherDictionary,
                                                              Handler handerDownloadComplete) {
  if (handerDownloadComplete) otherAssetBundleDownLoadHander = std::move(handerDownloadComplete);
  otherCharacrDictionary = otherDictionary;
  // These are reset together: a stale failed_ would block completion, and stale progress would be
  // divided by the new count.
  pending_.clear();
  failed_ = false;
  DownLoadProgess = 0;
  DownLoadCout = 0;
  DownLoadAbCount = 0;
  iDownloadStartCount = 0;

  // Everything to fetch is counted before the first download is queued:
  // one refused at once (offline, a bad name) reports inside its call, and
  // progress divides by the whole count.
  const std::string folder = Help::GetBodyABSaveFolder();
  struct Wanted {
    std::string key, value, url, file;
  };
  std::vector<Wanted> wanted;
  for (const auto& [key, value] : otherDictionary.entries()) {
    // Skips keys with "color" anywhere in them and values that are not web addresses; the prefix
    // "http" also covers "https".
    if (key.find(kColor) != std::string::npos || !value.starts_with(kUrlScheme)) continue;
    const std::string saveName = Help::GetSaveBundleName(value);
    if (saveName.empty()) {
      DIradi::Log::Error(T::kFetchNoSaveName, key);
      // The other bundles are still fetched, but the flag keeps this fetch from being reported as
      // complete.
      failed_ = true;
      HomeNative::_unityDownloadDataStatus(kFailure);
      continue;
    }
    const bool suit = IsSuitKey(key);
    // A name that is no plain file name is never looked for; its download refuses it.
    if (Help::IsPlainFileName(saveName)) {
      // With an error code the checks don't throw: a path that can't be examined counts as absent
      // and is downloaded.
      std::error_code ignored;
      const std::filesystem::path there = std::filesystem::path(folder) / saveName;
      // A suit is present as a folder, anything else as a file. What is present is not counted, so
      // progress covers just the downloads.
      if (suit ? std::filesystem::is_directory(there, ignored) : std::filesystem::is_regular_file(there, ignored))
        continue;
    }
    // For key "femalesuit" and save name "abc", the check above looks for a folder "abc" while the
    // download is saved as "abc.zip".
    wanted.push_back({key, value, Help::GetCurrentPlanfromAssetsBundleUrl(value), suit ? saveName + kZip : saveName});
  }
  // All names go in before the first download starts, because a result may arrive inside that call
  // and would otherwise find the set empty too early. Two keys with the same file count as two
  // entries.
  for (const Wanted& w : wanted) pending_.insert(w.file);
  DownLoadCout = static_cast<float>(wanted.size());
  DownLoadAbCount = DownLoadCout;
  iDownloadStartCount = static_cast<int>(wanted.size());
  // Nothing to download means success at once, unless an entry had no save name, in which case the
  // failure was already told.
  if (wanted.empty()) {
    if (failed_) return;
    HomeNative::_unityDownloadProcess("1");
    HomeNative::_unityDownloadDataStatus(kTrue);
    if (otherAssetBundleDownLoadHander) otherAssetBundleDownLoadHander(otherCharacrDictionary);
    return;
  }
  engine::Ref<DownLoadOtherCharaterBundles> self(this);
  for (const Wanted& w : wanted)
    NS::DownloadFileForOtherCharater(
        w.url, NS::RequestPar{{w.key, w.value}},
        [self](const NS::DownloadResult& result) {
          if (auto* me = self.get()) me->OnResult(result);
        },
        [self](float increment) {
          if (auto* me = self.get()) me->OnProgress(increment);
        },
        NS::ProgessType::augmenter, folder, w.file, self);
}

// Adds up increments from all downloads: with 4 queued, one full download's worth gives 1 / 4,
// sent as "0.25". Increments that come when nothing is awaited are dropped, and the guard also
// prevents division by zero.
void DownLoadOtherCharaterBundles::OnProgress(float increment) {
  if (pending_.empty() || DownLoadCout <= 0) return;
  DownLoadProgess += increment;
  // The increments of a download add up to its whole only within float
  // rounding: the overall share never reads above 1.
  HomeNative::_unityDownloadProcess(ProgressText(std::min(1.0f, DownLoadProgess / DownLoadCout)));
}

void DownLoadOtherCharaterBundles::OnResult(const NS::DownloadResult& result) {
  // The other person's callbacks are shared by every download of theirs:
  // a result that is not one this fetch waits for belongs to an earlier one.
  const auto mine = pending_.find(result.SaveBundleName);
  if (mine == pending_.end()) return;
  // Erasing by iterator removes one entry. Erasing by name would remove all duplicates and could
  // end the fetch before the second download reports.
  pending_.erase(mine);
  iDownloadStartCount = static_cast<int>(pending_.size());
  // A failure is told to the host at once but doesn't stop the remaining downloads. Both timeout
  // codes skip the deletion.
  if (result.result != Help::SUCCES) {
    failed_ = true;
    if (result.result != Help::TIMEOUT && result.result != Help::ConnectionTimedOut)
      Help::DelAssetBundleWithSaveName(result.SaveBundleName);
    DIradi::Log::Warning(T::kFetchItemFailed, result.SaveBundleName, result.result);
    HomeNative::_unityDownloadDataStatus(kFailure);
    return;
  }
  // The last result decides: with three downloads and one failed, the host hears "failure" once
  // and never "true", and the handler isn't called.
  if (!pending_.empty() || failed_) return;
  if (otherAssetBundleDownLoadHander) otherAssetBundleDownLoadHander(otherCharacrDictionary);
  HomeNative::_unityDownloadProcess("1");
  HomeNative::_unityDownloadDataStatus(kTrue);
}

// Index 0 drops the current fetch; any other index is just logged and restarts nothing.
void DownLoadOtherCharaterBundles::OnNetwork(int index) {
  if (index != kNoNetwork) {
    DIradi::Log::Debug(T::kFetchNetwork, std::to_string(index));
    return;
  }
  NS::CancalRequest();
  // The dropped downloads never report, so this fetch never completes.
  pending_.clear();
  failed_ = true;
  HomeNative::_unityDownloadDataStatus(kFailure);
}

}  // namespace Velnari::Characters
