#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "foundation/framework/mono_singleton.h"
#include "foundation/shell/scene_load_event_handler.h"

namespace engine {
class Scene;
}

namespace Velnari {

/// The shell: the one object that lives for the whole run. It answers the
/// host's scene requests, reports each load and its settled assets (a load
/// that fails is reported as an error, and the scene shown stays current), and
/// carries the few values that pass from one scene to the next. Made on the
/// first `instance()` on an object named "[Home]" when no scene holds one;
/// it keeps its object through scene loads and is never destroyed. A second
/// `Home` in a scene destroys its own object.
class Home : public DIradi::MonoSingleton<Home> {
 public:
  static constexpr const char* SCENE_HOME = "Home";
  static constexpr const char* SCENE_SEX_SEL = "Sex Selection";
  static constexpr const char* SCENE_CHAR_SETUP = "Character Setup";
  static constexpr const char* SCENE_AR_SINGLE_ARKIT = "ARCameraSingle";
  static constexpr const char* SCENE_AR_MULTI_ARKIT = "ARCameraDouble";
  static constexpr const char* SCENE_TEST_AR_SINGLE = "Test AR Single";
  static constexpr const char* SCENE_TEST_AR_MULTI = "Test AR Multiple";
  /// Longest wait for the scene-load handlers after a load.
  static constexpr double WAIT_SCENE_TIMEOUT = 3.0;
  /// Pause after the handlers are ready, before the assets report.
  static constexpr double EXTRA_WAIT_TIME = 0.2;

  std::string currentScene = SCENE_HOME;
  /// For the next scene; the editor's top bar reads it when it starts.
  std::string loadParam;
  engine::Event<> onLogout;
  engine::Event<> onLoadComplete;
  /// The AR adapter listens; the shell never raises it.
  engine::Event<bool> onFocus;
  /// Which edit animation the my-home scene plays next ("" for none).
  std::string myhomePlayAnimTag;
  /// True while the my-home scene is in edit mode.
  bool mMyEditNow = false;
  /// Engine time when the shell was first enabled.
  float lastTime = 0;
  float curTime = 0;
  /// "1" after the host said the avatar changed; no decision reads it.
  std::string characterIsChange;

  static void Describe(engine::Describer<Home>& d);

  // Host messages.
  void LoadScene(const std::string& sceneName);
  void SetLoadParam(const std::string& param) { loadParam = param; }
  void Logout();
  void ClearCharacterDefaultAssetBundle();
  /// Drops the queued downloads and their callbacks (NetworkService::CancalRequest).
  void CancalRequest();
  void CharacterIsChange() { characterIsChange = "1"; }

  /// Reports the current scene as shown, when it is also the active scene.
  void ShowCurrentSceneSuccess();
  /// False until the current scene's assets report has gone to the host.
  bool CurrentSceneAssetsReported() const { return assetsReportDue != currentScene; }
  /// Adds a handler; one already listed is refused with a warning.
  void RegisterLoadEvent(ISceneLoadEventHandler& handler);
  void UnregisterLoadEvent(ISceneLoadEventHandler& handler);
  /// Tells every handler that `currentScene` is about to go.
  void PreLoadScene();

  const std::string& GetOtherCharDescJSON() const { return otherCharDescJSON; }
  void SetOtherCharDescJSON(const std::string& json) { otherCharDescJSON = json; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Handler {
    ISceneLoadEventHandler* handler;
    std::shared_ptr<engine::Anchor> owner;  // null when the handler is no component
    bool alive() const { return !owner || owner->alive; }
  };

  void OnSceneLoaded(engine::Scene& scene);
  void OnSceneLoadFailed(const std::string& sceneName, const std::string& why);
  engine::Routine LoadScenePostProcess(std::string sceneName);
  /// Reports the scene's assets once its handlers are ready and 0.2 s more.
  engine::Routine ReportAssetsWhenSettled(std::string sceneName);
  engine::Routine WaitForHandlers();
  std::vector<ISceneLoadEventHandler*> LiveHandlers();

  std::string otherCharDescJSON;
  std::vector<Handler> sceneLoadEventHandlers;
  /// The loaded scene whose assets report has not gone out yet, or "": a
  /// request stops the report, and a request that then fails starts it again.
  std::string assetsReportDue;
};

}  // namespace Velnari
