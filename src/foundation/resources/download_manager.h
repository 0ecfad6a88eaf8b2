#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "foundation/assets/asset_tasks.h"
#include "foundation/framework/mono_singleton.h"
#include "foundation/resources/asset_type.h"

namespace Velnari::Resources {

/// Watches the network: each change to unreachable is logged and, outside
/// the "Home" scene, shown to the user once through the host's toast. Also
/// fetches the GIF scenarios of the user's sex through the asset manifest
/// library once its manifest is checked, retrying each without limit; the
/// instance hears of the profile's sex changes and of the library's
/// manifest check for its lifetime (making the library's downloader, which
/// starts nothing).
class DownloadManager : public DIradi::MonoSingleton<DownloadManager> {
 public:
  using DownloadTask = Utils::AssetManagement::DownloadTask;
  using DownloadProcess = Utils::AssetManagement::DownloadProcess;

  /// Retry without limit.
  static constexpr int GIF_RETRY_COUNT = 2147483647;
  static constexpr int CHAR_FETURES_RETRY_COUNT = 2147483647;
  static constexpr const char* kNetworkDisconnected = "Network disconnected.Check your network.";

  engine::Event<> onManifestUpdated;
  /// The reachability seen last (0 none, 1 local network, 2 carrier).
  int lastNetworkStatus = 0;
  /// The GIF scenario downloads not yet done.
  std::vector<std::shared_ptr<DownloadTask>> gifTasks;

  static void Describe(engine::Describer<DownloadManager>& d) {
    MonoSingleton::Describe(d);
    d.Message("DownloadCharacterFeatures", &DownloadManager::DownloadCharacterFeatures);
  }

  /// A host message that does nothing.
  void DownloadCharacterFeatures(const std::string& /*json*/) {}

  /// Lists the library's downloads of the sex's GIF scenarios not yet
  /// listed, retrying without limit, and hands the list to the downloader.
  void DownloadGIFTasks(Sex sex);
  /// The library's manifest check ended: the GIF downloads of a saved
  /// profile's sex, then `onManifestUpdated` when a newer manifest came.
  void OnManifestDownloaded(bool manifestUpdated);
  void OnGIFDownloaded(const std::shared_ptr<DownloadTask>& sender, bool success);
  /// Tells the host whether the features came ("True" with a process,
  /// "False" without); with one, completes it and fetches the GIFs.
  void CompleteDownloadFeatures(const std::shared_ptr<DownloadProcess>& process);
  /// Fetches the assets of the profile `json` through the library,
  /// reporting `_unityDownloadProcess` each frame, then loads the profile.
  /// A stored profile at least as new is kept, and nothing is fetched.
  engine::Routine DownloadFeatures(std::string json);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Velnari::Resources
