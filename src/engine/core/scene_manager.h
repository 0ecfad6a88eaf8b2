#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace engine {

class Engine;

/// A scene file could not be read: the text names the file and the object.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The progress of one scene load. It stops at 0.9 while
/// `allowSceneActivation` is false and reaches 1 when the scene has landed.
class AsyncOperation {
 public:
  explicit AsyncOperation(std::string scene) : scene_(std::move(scene)) {}
  const std::string& sceneName() const { return scene_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// True when the load ended without a scene (its file could not be read).
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

/// The scenes the engine knows (the scene files found at start) and those
/// loaded. A load lands at step 1 of a later frame: synchronous requests in
/// the next frame, asynchronous ones in request order, at most one a frame.
/// Every load is in single mode: it replaces every loaded scene but the
/// objects kept through loads. A load whose file cannot be read (or whose
/// bundles fail) changes nothing loaded and raises `sceneLoadFailed`.
class SceneManager {
 public:
  static constexpr float kActivationHold = 0.9f;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Reads the list of scene files (`*.json`) in `folder`; a scene is named
  /// like its file without the extension. The app does this when it starts.
  void SetSceneFolder(const std::filesystem::path& folder);
  bool Has(const std::string& name) const;
  const std::vector<std::string>& names() const { return names_; }

  /// Throws SceneError for a name that is not known.
  void LoadScene(const std::string& name);
  /// nullptr, with a console error, for a name that is not known.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// Whether a load of this scene is waiting to land.
  bool IsLoading(const std::string& name) const;

  Scene* activeScene() const { return active_; }
  /// The scene of the objects kept through loads.
  Scene& keptScene() { return *kept_; }
  std::vector<Scene*> loadedScenes() const;

  /// Raised once for each scene that lands, after its objects are awake.
  Event<Scene&> sceneLoaded;
  /// Raised once for each load that ends without a scene, with the scene's
  /// name and why (naming the file and the object); the scenes loaded stay.
  Event<const std::string&, const std::string&> sceneLoadFailed;

  /// Step 1 of a frame.
  void ProcessPending();
  /// Unloads every scene, the kept one too (the engine is stopping).
  void UnloadAll();

 private:
  struct Request {
    std::string name;
    bool sync = false;
    std::shared_ptr<AsyncOperation> op;
    std::vector<std::unique_ptr<class Object>> roots;  // read, not yet landed
    bool read = false;
  };

  /// Reads the file; on failure marks the load failed and returns why.
  std::string Read(Request& request);
  void Land(Request& request);
  void UnloadScene(Scene& scene);
  std::filesystem::path FileOf(const std::string& name) const;

  Engine& engine_;
  std::filesystem::path folder_;
  std::vector<std::string> names_;
  std::deque<Request> pending_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* kept_ = nullptr;
};

}  // namespace engine
