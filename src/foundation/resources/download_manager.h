#pragma once

#include <string>

#include "engine/core/event.h"
#include "foundation/framework/mono_singleton.h"

namespace Velnari::Resources {

/// Watches the network: each change to unreachable is logged and, outside
/// the "Home" scene, shown to the user once through the host's toast.
class DownloadManager : public DIradi::MonoSingleton<DownloadManager> {
 public:
  /// Retry without limit.
  static constexpr int GIF_RETRY_COUNT = 2147483647;
  static constexpr int CHAR_FETURES_RETRY_COUNT = 2147483647;
  static constexpr const char* kNetworkDisconnected = "Network disconnected.Check your network.";

  engine::Event<> onManifestUpdated;
  /// The reachability seen last (0 none, 1 local network, 2 carrier).
  int lastNetworkStatus = 0;

  static void Describe(engine::Describer<DownloadManager>& d) {
    MonoSingleton::Describe(d);
    d.Message("DownloadCharacterFeatures", &DownloadManager::DownloadCharacterFeatures);
  }

  /// A host message that does nothing.
  void DownloadCharacterFeatures(const std::string& /*json*/) {}

 protected:
  void Update() override;
};

}  // namespace Velnari::Resources
