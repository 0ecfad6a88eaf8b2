/*
 * Queues scene loads and carries out at most one per ProcessPending call. LoadScene and
 * LoadSceneAsync only add a request; ProcessPending reads the file of the front one, waits if its
 * activation is held, then lands it. Landing unloads every loaded scene except the kept one, makes
 * the new scene active and places the roots that were read. Because reading comes first, a file
 * that fails leaves the loaded scenes untouched.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_file.h"

namespace engine {
namespace {

constexpr const char* kKeptSceneName = "DontDestroyOnLoad";
constexpr const char* kSceneExtension = ".json";
constexpr const char* kCannotLoad = "scene \"{}\" cannot be loaded: {}";

}  // namespace

// Two scenes exist from the start: the kept one, which loads never remove, and an unnamed active
// one, so there is an active scene before the first load. That unnamed scene goes when the first
// load lands.
SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  auto kept = std::make_unique<Scene>(kKeptSceneName);
  kept->loaded_ = true;
  kept_ = kept.get();
  scenes_.push_back(std::move(kept));
  auto untitled = std::make_unique<Scene>("");
  untitled->loaded_ = true;
  active_ = untitled.get();
  scenes_.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

// Replaces any earlier list. A folder that cannot be opened gives an empty list through `error`,
// after which every name is unknown. The extension must match exactly, so town.json is listed as
// "town" and town.JSON is not.
void SceneManager::SetSceneFolder(const std::filesystem::path& folder) {
  folder_ = folder;
  names_.clear();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == kSceneExtension)
      names_.push_back(entry.path().stem().string());
  std::sort(names_.begin(), names_.end());
}

bool SceneManager::Has(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::filesystem::path SceneManager::FileOf(const std::string& name) const {
  // Only names from the list read at start reach here, so a name never
  // steers the path anywhere else.
  return folder_ / (name + kSceneExtension);
}

void SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) throw SceneError(fmt::format("unknown scene \"{}\"", name));
  Request request;
  request.name = name;
  request.sync = true;
  request.op = std::make_shared<AsyncOperation>(name);
  // Synchronous requests go ahead of all asynchronous ones but keep their own order: adding S2 to
  // [S1, A1, A2] gives [S1, S2, A1, A2]. A held asynchronous load at the front therefore cannot
  // block them.
  auto first_async = std::find_if(pending_.begin(), pending_.end(), [](const Request& r) { return !r.sync; });
  pending_.insert(first_async, std::move(request));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Has(name)) {
    engine_.console().Error(fmt::format("scene \"{}\" cannot be loaded: it is not known", name));
    return nullptr;
  }
  Request request;
  request.name = name;
  request.op = std::make_shared<AsyncOperation>(name);
  auto op = request.op;
  pending_.push_back(std::move(request));
  return op;
}

bool SceneManager::IsLoading(const std::string& name) const {
  return std::any_of(pending_.begin(), pending_.end(), [&](const Request& r) { return r.name == name; });
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> loaded;
  for (const auto& scene : scenes_)
    if (scene->loaded_) loaded.push_back(scene.get());
  return loaded;
}

void SceneManager::ProcessPending() {
  if (pending_.empty()) return;
  Request& head = pending_.front();
  if (!head.read) {
    // The request leaves the queue before the event is raised, so a handler may ask for another
    // load. The name is copied first because `pop_front` destroys `head`.
    if (std::string why = Read(head); head.op->failed_) {
      const std::string name = head.name;
      pending_.pop_front();
      sceneLoadFailed.Raise(name, why);
      return;
    }
  }
  // A held request stays at the front with its roots already read, and the asynchronous requests
  // behind it wait too.
  if (!head.sync && !head.op->allowSceneActivation) return;  // held at 90 %
  // Taken out of the queue before landing, since code run by Land may add requests. From here
  // IsLoading no longer counts it.
  Request landing = std::move(head);
  pending_.pop_front();
  Land(landing);
}

std::string SceneManager::Read(Request& request) {
  // Set before the attempt, so a held request is not read again on each later call.
  request.read = true;
  std::string why;
  try {
    request.roots = ReadSceneFile(FileOf(request.name), engine_.registry());
    request.op->progress_ = kActivationHold;
    return why;
  } catch (const SceneError& e) {
    why = e.what();
  } catch (const std::exception& e) {
    // A component's constructor, say: the load fails as a whole, and no
    // half-read request is left to land.
    why = fmt::format(kCannotLoad, request.name, e.what());
  }
  engine_.console().Error(why);
  request.op->failed_ = true;
  request.op->done_ = true;
  return why;
}

void SceneManager::Land(Request& request) {
  for (auto& scene : scenes_)
    if (scene.get() != kept_ && scene->loaded_) UnloadScene(*scene);
  // Erased only after the loop above, which would otherwise lose its place in `scenes_`.
  std::erase_if(scenes_, [this](const auto& s) { return s.get() != kept_ && !s->loaded_; });

  auto scene = std::make_unique<Scene>(request.name);
  Scene& landed = *scene;
  scenes_.push_back(std::move(scene));
  // The scene is active and marked loaded before its roots are placed, so code that runs during
  // placement already finds it as the active scene.
  active_ = &landed;
  landed.loaded_ = true;
  for (auto& root : request.roots) Object::PlaceInScene(std::move(root), landed);
  request.op->progress_ = 1;
  request.op->done_ = true;
  sceneLoaded.Raise(landed);
}

// Walks a copy of the root list, because destroying roots changes the scene's own. Roots go last
// to first. The Scene itself stays in `scenes_`, marked as not loaded, until a caller erases it.
void SceneManager::UnloadScene(Scene& scene) {
  const std::vector<Object*> roots = scene.roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) engine_.DestroyImmediate(**it);
  scene.loaded_ = false;
  if (active_ == &scene) active_ = nullptr;
}

void SceneManager::UnloadAll() {
  // Dropping the queue first also frees roots that were read but never landed.
  pending_.clear();
  for (auto& scene : scenes_)
    if (scene->loaded_) UnloadScene(*scene);
  active_ = nullptr;
}

}  // namespace engine
