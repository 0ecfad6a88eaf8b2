/*
 * Carries out scene requests and tells the host how they went, first when the scene has loaded and
 * again when the registered handlers have settled. LoadScene sets currentScene at the time of the
 * request, so the load callbacks compare against it to tell the newest request from an overtaken
 * one. assetsReportDue names the scene whose second report is still owed; it outlives the routine
 * that would send it, which lets OnSceneLoadFailed start the wait again. Handlers are reached
 * through LiveHandlers, which drops the dead ones first.
 */
#include "foundation/shell/home.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/asset_caches.h"
#include "engine/core/field_traits.h"
#include "engine/core/scene.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/asset_utils.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/net/network_service.h"
#include "foundation/shell/shell_hooks.h"
#include "foundation/util/help.h"

namespace Velnari {

namespace Log = DIradi::Log;

namespace {

// What the host hears of a scene request that fails ({0} the scene, {1} why).
constexpr const char* kUnknownScene = "Home::LoadScene unknown scene : {0}";
constexpr const char* kSceneFailed = "Home::LoadScene scene {0} cannot be loaded: {1}";

}  // namespace

ShellHooks& ShellHooks::Current() { return engine::Engine::Current().Local<ShellHooks>(); }

void Home::Describe(engine::Describer<Home>& d) {
  MonoSingleton<Home>::Describe(d);
  d.Message("LoadScene", &Home::LoadScene)
      .Message("SetLoadParam", &Home::SetLoadParam)
      .Message("Logout", &Home::Logout)
      .Message("ClearCharacterDefaultAssetBundle", &Home::ClearCharacterDefaultAssetBundle)
      .Message("CancalRequest", &Home::CancalRequest)
      .Message("CharacterIsChange", &Home::CharacterIsChange);
}

void Home::Awake() {
  MonoSingleton<Home>::Awake();
  engine::Engine& running = engine::Engine::Current();
  // Only the instance the singleton holds subscribes; a second Home would otherwise handle and
  // report the same load again.
  if (existing() == this) {
    running.scenes().sceneLoaded.Subscribe(*this, [this](engine::Scene& scene) { OnSceneLoaded(scene); });
    running.scenes().sceneLoadFailed.Subscribe(
        *this, [this](const std::string& scene, const std::string& why) { OnSceneLoadFailed(scene, why); });
  }
  // Home must outlast scene changes, since its routines and handler list span them.
  object().DontDestroyOnLoad();
  AssetUtils::AddSearchPath("?");
  AssetUtils::AddSearchPath(running.settings().persistent_data.string() + "/?");
  AssetUtils::AddSearchPath(Help::GetBodyABSaveFolder() + "?");
  running.console().SetEnabled(false);
}

void Home::Start() {
  lastTime = static_cast<float>(engine::Time());
  characterIsChange = "0";
}

void Home::LoadScene(const std::string& sceneName) {
  auto& scenes = engine::Engine::Current().scenes();
  Log::Debug("Home::LoadScene " + sceneName);
  if (!scenes.Has(sceneName)) {
    // Refused before anything changes: the current scene, the pending
    // reports and the rebuild flag stay as they are.
    Help::NativeLogError(fmt::format(kUnknownScene, sceneName));
    return;
  }
  // No new load starts for the current scene, so no load event would follow; unless one is still
  // in flight, the host gets its reports right here.
  if (sceneName == currentScene) {
    // A load of it still in flight reports when it lands.
    if (scenes.IsLoading(sceneName)) return;
    Log::Debug("4 LoadScene ==" + sceneName);
    HomeNative::_loadSceneComplete(currentScene);
    ShowCurrentSceneSuccess();
    return;
  }
  // Ends the previous scene's wait, so its assets report cannot arrive in the middle of the new
  // load. assetsReportDue is left set in case this load fails.
  StopAllRoutines();
  engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, 1);
  Log::Debug("LoadScene started, scene : " + sceneName);
  // Set before the load is requested, because OnSceneLoaded and OnSceneLoadFailed compare the
  // scene they are given with it.
  currentScene = sceneName;
  Log::Debug("LoadScene current scene : " + currentScene);
  scenes.LoadSceneAsync(sceneName);
  Log::Debug("LoadScene requested : " + sceneName);
  Log::Debug("3 LoadScene == " + sceneName);
}

void Home::Logout() {
  Log::Debug("Logout invoked.");
  onLogout.Raise();
}

void Home::ClearCharacterDefaultAssetBundle() {
  // The hook may be unset; the change flag is written either way.
  if (auto& destroy = ShellHooks::Current().destroyUserCharacter) destroy();
  engine::Prefs().SetInt(Help::CHARATER_IS_CHANGE, 1);
}

void Home::CancalRequest() { NetworkService::CancalRequest(); }

void Home::ShowCurrentSceneSuccess() {
  engine::Scene* active = engine::Engine::Current().scenes().activeScene();
  // During a load currentScene is already the requested scene while another may still be active;
  // nothing is reported then.
  if (active && currentScene == active->name()) HomeNative::_unityShowCurrentSceneSuccess(active->name());
}

void Home::RegisterLoadEvent(ISceneLoadEventHandler& handler) {
  // The address alone is not enough: a new handler may sit where a destroyed one was, and the dead
  // entry must not block its registration.
  auto same = [&](const Handler& h) { return h.handler == &handler && h.alive(); };
  if (std::any_of(sceneLoadEventHandlers.begin(), sceneLoadEventHandlers.end(), same)) {
    engine::Engine::Current().console().Warning("Handler already registered");
    return;
  }
  // The anchor ties the entry to the handler's lifetime; a handler that is no engine::Tracked is
  // stored without one.
  auto* tracked = dynamic_cast<engine::Tracked*>(&handler);
  sceneLoadEventHandlers.push_back({&handler, tracked ? tracked->anchor() : nullptr});
}

void Home::UnregisterLoadEvent(ISceneLoadEventHandler& handler) {
  std::erase_if(sceneLoadEventHandlers, [&](const Handler& h) { return h.handler == &handler; });
}

// Returns a copy, so a handler that registers or unregisters others while being called does not
// upset the caller's loop.
std::vector<ISceneLoadEventHandler*> Home::LiveHandlers() {
  std::erase_if(sceneLoadEventHandlers, [](const Handler& h) { return !h.alive(); });
  std::vector<ISceneLoadEventHandler*> live;
  for (const Handler& h : sceneLoadEventHandlers) live.push_back(h.handler);
  return live;
}

void Home::PreLoadScene() {
  for (ISceneLoadEventHandler* handler : LiveHandlers()) handler->OnPreLoadScene(currentScene);
}

void Home::OnSceneLoaded(engine::Scene& scene) {
  const std::string name = scene.name();
  Log::Debug("load complete => " + name);
  DIradi::ResourceManager::Clear(false);
  engine::ReleaseUnusedAssets();
  onLoadComplete.Raise();
  // Set before the routine starts, because ReportAssetsWhenSettled clears it once the wait is
  // over.
  assetsReportDue = name;
  StartRoutine(LoadScenePostProcess(name));
  Log::Debug("Native Scene Complepte " + name);
  // A load overtaken by a newer request is not reported as complete.
  if (currentScene == name) HomeNative::_loadSceneComplete(name);
}

// Example: A is shown with its assets report still due, and B is requested and fails. currentScene
// goes from B back to A, and as assetsReportDue is still A the wait starts anew. Had A already
// been reported, assetsReportDue would be empty and nothing would be sent twice.
void Home::OnSceneLoadFailed(const std::string& sceneName, const std::string& why) {
  Help::NativeLogError(fmt::format(kSceneFailed, sceneName, why));
  // Refused as an unknown scene is: the scene shown stays the current one,
  // and nothing is reported as loaded. A newer request keeps its place.
  if (currentScene != sceneName) return;
  if (engine::Scene* active = engine::Engine::Current().scenes().activeScene()) currentScene = active->name();
  // The request stopped the shown scene's assets report; a host waits for it.
  if (assetsReportDue == currentScene) StartRoutine(ReportAssetsWhenSettled(currentScene));
}

// The name is taken by value because the routine goes on after the caller's string is gone.
engine::Routine Home::LoadScenePostProcess(std::string sceneName) {
  Log::Debug("LoadScenePostProcess invoked, current scene : " + sceneName);
  for (ISceneLoadEventHandler* handler : LiveHandlers()) handler->OnPostLoadScene(currentScene);
  co_await ReportAssetsWhenSettled(std::move(sceneName));
}

engine::Routine Home::ReportAssetsWhenSettled(std::string sceneName) {
  co_await WaitForHandlers();
  // A routine stopped during the wait never gets here, so the report stays marked as due. The
  // comparison leaves a mark set for another scene alone.
  if (assetsReportDue == sceneName) assetsReportDue.clear();
  HomeNative::_loadSceneAssetsComplete(sceneName);
}

// Asks the handlers once per frame, stopping at the first that is not ready, until all are ready
// or WAIT_SCENE_TIMEOUT has passed. The list is fetched anew each time, so a handler destroyed
// meanwhile no longer holds up the wait. Even with no handlers at least one frame passes.
engine::Routine Home::WaitForHandlers() {
  Log::Debug("Waiting for all load scene handlers ready");
  double passedTime = 0;
  for (;;) {
    bool ready = true;
    for (ISceneLoadEventHandler* handler : LiveHandlers()) {
      if (!ready) break;
      ready = handler->IsReady();
    }
    co_await engine::NextFrame{};
    passedTime += engine::DeltaTime();
    // A timeout is logged but only ends the wait, so the host still gets its report. It is tested
    // before `ready`, so handlers that become ready in the frame that crosses the limit still
    // count as late.
    if (passedTime > WAIT_SCENE_TIMEOUT) {
      engine::Engine::Current().console().Error("Wait scene handlers timeout, scene : " + currentScene);
      break;
    }
    if (ready) break;
  }
  // Added after a timeout too, so the report can come later than the limit.
  co_await engine::Seconds{EXTRA_WAIT_TIME};
}

}  // namespace Velnari
