#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "foundation/framework/mono_singleton.h"

namespace Velnari::Characters {

/// Shows its children while the asset manifest is fetched, in a packing
/// build of the asset library only; the download manager's "manifest
/// updated" notice hides them again. Otherwise it leaves them as the scene
/// has them.
class ManifestDownloadingWindow : public engine::Component {
 public:
  static void Describe(engine::Describer<ManifestDownloadingWindow>& /*d*/) {}

 protected:
  void Start() override;

 private:
  void ShowChildren(bool shown);
};

/// The window that asks the user to update the app for an item newer than
/// its manifest. `OnUpdateClick` (its button) hides it and reports
/// `_unityDialogCallback("Go2AppStore")` to the host.
class UpdateWindow : public DIradi::MonoSingleton<UpdateWindow> {
 public:
  /// Shows or hides its object and every child.
  void SetVisible(bool visible);
  void OnUpdateClick();
  static void Describe(engine::Describer<UpdateWindow>& d) {
    MonoSingleton::Describe(d);
    d.Message("OnUpdateClick", &UpdateWindow::OnUpdateClick);
  }
};

}  // namespace Velnari::Characters
