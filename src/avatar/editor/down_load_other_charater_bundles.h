#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "foundation/net/network_service.h"
#include "foundation/util/profile_map.h"

namespace Velnari::Characters {

/// Brings every bundle another user's key-dictionary profile names into the
/// feature-bundle folder F, tells the host the overall progress
/// (`_unityDownloadProcess`, 0 to 1) and the outcome
/// (`_unityDownloadDataStatus`: "true" once every bundle is present,
/// "failure" for each download that failed), and hands the map to its
/// caller once, when the last download of the fetch has ended and all of
/// them succeeded. One fetch at a time: a new one replaces the map and the
/// callback, and what an earlier one's downloads report no longer counts.
/// A lost network drops every download (NetworkService::CancalRequest) and
/// reports "failure"; that fetch never completes. One instance a run, made
/// on first use.
class DownLoadOtherCharaterBundles : public engine::Tracked {
 public:
  using Handler = std::function<void(const ProfileMap& map)>;
  using OtherAssetBundleDownLoadDelegate = std::function<void(const ProfileMap& map)>;

  static constexpr const char* kTrue = "true";
  static constexpr const char* kFailure = "failure";

  float DownLoadProgess = 0;  // increments received since the fetch began
  float DownLoadCout = 0;     // downloads the fetch started
  float DownLoadAbCount = 0;  // the same count
  int iDownloadStartCount = 0;  // downloads still outstanding
  ProfileMap otherCharacrDictionary;
  Handler otherAssetBundleDownLoadHander;

  /// The run's instance.
  static DownLoadOtherCharaterBundles& instance();
  /// Subscribed by no one and raised by nothing; kept for callers.
  static engine::Event<const ProfileMap&>& otherAssetBundleDownLoad();

  DownLoadOtherCharaterBundles();

  /// Reads the profile at `jsonPath` (Help::JsonCheck: "" reads the default
  /// female map) and fetches its bundles; `myotherAssetBundleDownLoadHander`
  /// hears the map when all are present.
  void DownLoadOtherWithJson(const std::string& jsonPath, Handler myotherAssetBundleDownLoadHander);
  /// Fetches the bundles `otherDictionary` names that F lacks: a suit as the
  /// folder F + save name (downloaded as save name + ".zip" and unzipped),
  /// any other item as the file F + save name. A non-empty callback replaces
  /// the stored one.
  void DownLoadOrCopyAssetBundle(const ProfileMap& otherDictionary, Handler handerDownloadComplete);
  /// A host message that changes nothing; the download service drops downloads.
  void CancalDownLoad() {}

 private:
  void OnProgress(float increment);
  void OnResult(const NetworkService::DownloadResult& result);
  void OnNetwork(int index);

  std::multiset<std::string> pending_;  // the file names this fetch still waits for
  bool failed_ = false;                 // a download of this fetch failed, or was dropped
};

}  // namespace Velnari::Characters
