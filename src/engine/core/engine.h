#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/animation/tweener.h"
#include "engine/core/console.h"
#include "engine/core/event.h"
#include "engine/core/registry.h"
#include "engine/core/render_system.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
#include "engine/input/input.h"

namespace engine {

class Object;
class Component;

/// A host message could not be delivered: no such object or method.
class MessageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A host message or report could not be queued: the queue for the next
/// frame is full. Nothing already queued is dropped.
class QueueFullError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EngineSettings {
  std::filesystem::path packaged_data;
  std::filesystem::path persistent_data;
  int screen_width = 0;
  int screen_height = 0;
  bool console_log = false;
  /// Every setting as given, a JSON object; none for a run made in code.
  std::shared_ptr<const Json> extra;

  /// The text setting `key` as given, or "" when it is absent or no text.
  std::string Text(std::string_view key) const;
};

/// Application state the host reports.
struct ApplicationState {
  bool focused = true;
  bool paused = false;
  int reachability = 1;  // 0 none, 1 local network, 2 carrier
};

/// The running engine: scenes, routines, time and everything that lasts for
/// the run. One exists at a time; its destructor frees all of it, so a stop
/// followed by a start begins afresh. Everything runs on the thread that
/// created it, except `Post`, `PostFromHost` and `PostMessage`, which any
/// thread may call. What the host queues for the next frame is bounded by
/// kMaxQueuedFromHost entries and kMaxQueuedBytesFromHost bytes of text;
/// the engine's own posted work is not.
class Engine {
 public:
  static constexpr std::size_t kMaxQueuedFromHost = 1024;
  static constexpr std::size_t kMaxQueuedBytesFromHost = std::size_t{64} << 20;

  explicit Engine(EngineSettings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine; throws std::logic_error when there is none.
  static Engine& Current();
  static Engine* TryCurrent();

  /// Runs one frame, `elapsed` seconds after the previous one.
  void Frame(double elapsed);

  /// Unloads every scene and ends every routine: the part of the teardown
  /// that runs components. What escapes it passes to the caller here, where
  /// the destructor (which calls it when nobody did) can only drop it.
  void Shutdown();

  const EngineSettings& settings() const { return settings_; }
  double time() const { return time_; }
  double deltaTime() const { return delta_; }
  std::uint64_t frameCount() const { return frame_; }
  /// True while a frame or a message is being run.
  bool busy() const { return depth_ > 0; }
  bool OnEngineThread() const { return std::this_thread::get_id() == thread_; }

  Console& console() { return console_; }
  Scheduler& routines() { return *routines_; }
  Tweener& tweens() { return *tweens_; }
  ComponentRegistry& registry() { return registry_; }
  SceneManager& scenes() { return *scenes_; }
  ApplicationState& application() { return application_; }
  Input& input() { return input_; }

  /// How a scene file names assets (a template of a packaged bundle, say).
  /// `load` opens what a reference names for a field of asset type `type`;
  /// `check` refuses a reference of the wrong form without opening anything
  /// (both throw FieldError), for asset links, which open on first use; and
  /// `report` hears, once, of a link that failed then (the console has it
  /// already). Without `load`, scene files name no assets.
  struct SceneAssets {
    std::function<std::shared_ptr<Asset>(const Json& reference, std::type_index type)> load;
    std::function<void(const Json& reference)> check;
    std::function<void(const std::string& why)> report;
  };
  void SetSceneAssets(SceneAssets assets) { scene_assets_ = std::move(assets); }
  const SceneAssets& sceneAssets() const { return scene_assets_; }

  /// What draws the cameras at step 8; none until the app installs one.
  /// The engine owns it and destroys it last.
  void SetRenderSystem(std::unique_ptr<RenderSystem> render) { render_ = std::move(render); }
  RenderSystem* renderSystem() const { return render_.get(); }

  // Destruction. Queued destruction happens at step 7 of the frame; at once
  // means now, though memory is freed only after the running call returns.
  void Destroy(Object& object);
  void Destroy(Component& component);
  void DestroyImmediate(Object& object);
  void DestroyImmediate(Component& component);

  /// Delivers a host message now. Throws MessageError for an unknown object
  /// or method; an exception from the method itself is logged.
  void SendMessage(const std::string& object, const std::string& method,
                   const std::optional<std::string>& argument);
  /// Calls `method` with `text` on every component of `target` whose type
  /// takes a host message of that name, each guarded as a message is. False
  /// when none takes it. Host messages and clip events both arrive this way.
  bool Deliver(Object& target, const std::string& method, const std::string& text);
  /// Delivers a host message at step 1 of the next frame (any thread).
  /// Throws QueueFullError when the host's queue is full.
  void PostMessage(std::string object, std::string method, std::optional<std::string> argument);
  /// Adds a step that runs at step 6 of every frame, before the late
  /// per-frame callbacks, in the order added: clip sampling, say. An
  /// exception ends that run of it and is logged as a failure of `what`.
  void AddLateStep(std::string what, std::function<void()> step);
  /// Adds a step that runs at step 2 of every frame, right after the input
  /// takes the frame's reports, in the order added: the interface's pointer
  /// events, say. An exception ends that run of it and is logged.
  void AddInputStep(std::string what, std::function<void()> step);
  /// Runs `task` on the engine's thread at step 1 of the next frame.
  void Post(std::function<void()> task);
  /// As Post, for a host call that must wait (any thread); `bytes` is the
  /// size of the texts it holds. Throws QueueFullError when the host's queue
  /// is full, and then queues nothing.
  void PostFromHost(std::function<void()> task, std::size_t bytes = 0);

  /// The first active object of this name in the loaded scenes.
  Object* FindObject(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (Scene* scene : scenes_->loadedScenes())
      for (Object* root : scene->roots())
        if (T* found = root->GetComponentInChildren<T>(include_inactive)) return found;
    return nullptr;
  }

  /// Runs `call`, logging an exception as a failure of `what` instead of
  /// letting it pass. Returns false when it threw.
  bool Guard(std::string_view what, const std::function<void()>& call);

  /// State of type T that lasts for this run; made on first use.
  template <class T>
  T& Local() {
    auto it = locals_.find(typeid(T));
    if (it == locals_.end()) it = locals_.emplace(typeid(T), std::make_shared<T>()).first;
    return *static_cast<T*>(it->second.get());
  }

  /// Application events, raised when the host reports them.
  void SetFocus(bool focused);
  void SetPaused(bool paused);

 private:
  friend class Object;
  friend class Component;

  // Running components, kept in the order in which they were enabled.
  void AddRunning(Component& component);
  void RemoveRunning(Component& component);
  void QueueStart(Component& component);
  void RunStarts();
  void RunUpdates(bool late);
  void RunPosted();
  void RunDestroyQueue();
  void Bury(std::unique_ptr<Object> object);
  void Bury(std::unique_ptr<Component> component);
  void FreeGraveyard();

  EngineSettings settings_;
  std::thread::id thread_;
  double time_ = 0;
  double delta_ = 0;
  std::uint64_t frame_ = 0;
  int depth_ = 0;  // nesting of engine calls; memory is freed at depth 0
  bool shut_down_ = false;

  Console console_;
  ComponentRegistry registry_;
  ApplicationState application_;
  Input input_;
  std::unique_ptr<Scheduler> routines_;
  std::unique_ptr<Tweener> tweens_;
  std::unique_ptr<SceneManager> scenes_;

  std::vector<Component*> running_;
  std::size_t running_holes_ = 0;
  std::vector<Ref<Component>> start_queue_;
  std::vector<Ref<Object>> destroy_objects_;
  std::vector<Ref<Component>> destroy_components_;
  std::vector<std::unique_ptr<Object>> graveyard_objects_;
  std::vector<std::unique_ptr<Component>> graveyard_components_;

  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
  std::size_t posted_from_host_ = 0;  // entries of posted_ the host queued
  std::size_t posted_host_bytes_ = 0;  // and the bytes of text they hold

  std::unordered_map<std::type_index, std::shared_ptr<void>> locals_;
  std::unique_ptr<RenderSystem> render_;
  std::vector<std::pair<std::string, std::function<void()>>> late_steps_;
  std::vector<std::pair<std::string, std::function<void()>>> input_steps_;
  SceneAssets scene_assets_;
};

/// Shorthands for the running engine.
inline void Destroy(Object& object) { Engine::Current().Destroy(object); }
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
inline void DestroyImmediate(Object& object) { Engine::Current().DestroyImmediate(object); }
inline double Time() { return Engine::Current().time(); }
inline double DeltaTime() { return Engine::Current().deltaTime(); }
inline Tweener& Tweens() { return Engine::Current().tweens(); }

}  // namespace engine
