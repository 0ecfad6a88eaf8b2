#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_manager.h"

namespace Velnari {

/// The loading scene's start-up component: when first enabled it loads the
/// shell's current scene ("Home" unless the host asked for another), and
/// spins its image while the loading scene is shown.
class asyncLoadingScene : public engine::Component {
 public:
  /// Turn of the loading image, radians per second about its own z axis.
  static constexpr double kSpinRadiansPerSecond = -10.0;
  /// The text shown after the percentage while loading in steps.
  static constexpr const char* kLoadingSuffix = "%载入中......";

  std::shared_ptr<engine::AsyncOperation> op;
  /// The text of the loading label, kept here for whoever draws it.
  std::string loadText;
  int displayProgress = 0;
  engine::Ref<engine::Object> LoaddingImage;
  engine::Ref<engine::Object> unusedReference;

  static void Describe(engine::Describer<asyncLoadingScene>& d) {
    d.Field("LoaddingImage", &asyncLoadingScene::LoaddingImage)
        .Field("unusedReference", &asyncLoadingScene::unusedReference);
  }

  void Start() override;
  void Update() override;

  /// Loads in steps, holding activation until the load reaches 90 % and
  /// showing the percentage; nothing starts it.
  engine::Routine LoadInSteps(std::string sceneName);
};

/// Forwards a scene name from an interface control to the shell.
class SceneLoader : public engine::Component {
 public:
  void LoadScene(const std::string& sceneName);
};

}  // namespace Velnari
