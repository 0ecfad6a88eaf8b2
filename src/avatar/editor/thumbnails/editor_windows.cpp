/*
 * Switches two editor overlays by activating objects: one shows its children from its start until
 * the download manager reports an updated manifest, the other hides when its button is pressed and
 * then passes a message to the host.
 */
#include "avatar/editor/thumbnails/editor_windows.h"

#include "avatar/editor/thumbnails/thumbnail_texts.h"
#include "engine/core/object.h"
#include "foundation/assets/asset_loader.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/resources/download_manager.h"

namespace Velnari::Characters {

namespace T = ThumbnailText;
namespace AM = Utils::AssetManagement;

void ManifestDownloadingWindow::ShowChildren(bool shown) {
  for (std::size_t i = 0; i < object().childCount(); ++i) object().child(i).SetActive(shown);
}

void ManifestDownloadingWindow::Start() {
  AM::AssetLoader* loader = AM::AssetLoader::existing();
  // With no loader in existence the children keep their scene state and nothing is subscribed.
  if (!loader || !loader->isPackingVersion) return;
  ShowChildren(true);
  Resources::DownloadManager::instance().onManifestUpdated.Subscribe(*this, [this] { ShowChildren(false); });
}

void UpdateWindow::SetVisible(bool visible) {
  object().SetActive(visible);
  // Each child's own flag is set too, so one switched off separately also shows.
  for (std::size_t i = 0; i < object().childCount(); ++i) object().child(i).SetActive(visible);
}

void UpdateWindow::OnUpdateClick() {
  DIradi::Log::Info(T::kUpdateClick);
  SetVisible(false);
  HomeNative::_unityDialogCallback(T::kGoToAppStore);
}

}  // namespace Velnari::Characters
