#include "foundation/resources/download_manager.h"

#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/shell/home.h"

namespace Velnari::Resources {

void DownloadManager::Update() {
  const int status = engine::Engine::Current().application().reachability;
  if (status == lastNetworkStatus) return;
  lastNetworkStatus = status;
  if (status != 0) return;
  DIradi::Log::Debug("[TIP] Network disconnected");
  if (Home::instance().currentScene != Home::SCENE_HOME) HomeNative::_toast(kNetworkDisconnected);
}

}  // namespace Velnari::Resources
