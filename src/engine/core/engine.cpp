/*
 * Drives the frame and keeps component lifetimes in order while callbacks change the scene. Frame
 * runs posted work, input, starts, updates, routines, tweens, late steps, destruction and drawing
 * in a fixed sequence, and Guard turns exceptions from callbacks into console errors. Removal goes
 * in stages: a component leaves a hole in the running list, its memory moves to the graveyard, and
 * FreeGraveyard clears up both once depth_ is back at zero. Other threads hand in work through the
 * posted queue, which is filled under a mutex and emptied at the start of a frame.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/builtin_components.h"
#include "engine/core/object.h"
#include "engine/core/outside_text.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

/// Runs one per-frame callback of `component`, logging an exception as Guard
/// does. This runs for every component every frame, so the callback's name
/// is only put together when it has failed.
template <class Call>
void RunPerFrame(Console& console, const Component& component, const char* callback, Call call) {
  try {
    call();
  } catch (const std::exception& e) {
    console.Error(fmt::format("{}.{} failed: {}", TypeNameOf(component), callback, e.what()));
  } catch (...) {
    console.Error(fmt::format("{}.{} failed", TypeNameOf(component), callback));
  }
}

}  // namespace

std::string EngineSettings::Text(std::string_view key) const {
  if (!extra || !extra->is_object()) return "";
  const auto found = extra->find(key);
  return found != extra->end() && found->is_string() ? found->get<std::string>() : "";
}

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)), thread_(std::this_thread::get_id()) {
  // Thrown before g_current changes, and a constructor that throws runs no destructor, so a
  // refused second engine leaves the first one current.
  if (g_current) throw std::logic_error("an engine is already running");
  g_current = this;
  console_.SetCopyToStderr(settings_.console_log);
  routines_ = std::make_unique<Scheduler>(console_, frame_, time_);
  tweens_ = std::make_unique<Tweener>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  RegisterBuiltinComponents(registry_);
  AddBuiltinSteps(*this);
}

void Engine::Shutdown() {
  if (shut_down_) return;
  // Set before unloading, so a callback that calls Shutdown, or the destructor after a throw, does
  // not unload a second time.
  shut_down_ = true;
  // Holds depth_ above zero while scenes unload, and lowers it even when UnloadAll throws.
  // FreeGraveyard does nothing meanwhile, so no component is freed under its own callback.
  struct Nest {
    int& depth;
    explicit Nest(int& d) : depth(d) { ++depth; }
    ~Nest() { --depth; }
  } nest(depth_);
  try {
    scenes_->UnloadAll();
  } catch (...) {
    routines_.reset();  // no routine may outlive the components it belongs to
    tweens_.reset();
    throw;
  }
  routines_.reset();
  tweens_.reset();  // with what their callbacks hold
}

Engine::~Engine() {
  try {
    Shutdown();
  } catch (...) {  // NOLINT(bugprone-empty-catch): a caller who wants to hear of it shuts down first
  }
  // Shutdown has lowered depth_ again, so this really frees what was buried, while the engine is
  // still current.
  FreeGraveyard();
  scenes_.reset();
  locals_.clear();
  render_.reset();  // after every asset holder, so their GPU copies go first
  g_current = nullptr;
}

void ReportListenerFailure(std::exception_ptr failure) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  // Rethrowing inside Guard lets its catch clauses read the message and log it like any other
  // failure.
  engine->Guard("a notice's listener", [&] { std::rethrow_exception(failure); });
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("the engine is not running");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::Frame(double elapsed) {
  // While depth_ is above zero nothing buried is freed, so a component destroyed during its own
  // callback stays in memory until the frame ends.
  ++depth_;
  // A negative step counts as zero, so time_ never runs backwards: -0.5 leaves it unchanged,
  // though frame_ still advances.
  delta_ = std::max(0.0, elapsed);
  time_ += delta_;
  ++frame_;

  RunPosted();                  // 1. host messages and finished background work
  scenes_->ProcessPending();    //    and a pending scene load
  input_.Step(time_);           // 2. input and gestures
  for (const auto& [what, step] : input_steps_) Guard(what, step);  //    and interface events
  // Must precede the updates, which skip components not yet started. One enabled during an update
  // has missed this point and waits for the next frame.
  RunStarts();                  // 3. first-enable callbacks
  RunUpdates(false);            // 4. per-frame callbacks
  routines_->RunDue();          // 5. routines that are due
  tweens_->Step();              //    and tweens
  for (const auto& [what, step] : late_steps_) Guard(what, step);  // 6. clip sampling
  RunUpdates(true);             //    and late per-frame callbacks
  RunDestroyQueue();            // 7. queued destruction
  if (render_) Guard("drawing the cameras", [this] { render_->Render(); });  // 8. cameras
  routines_->RunEndOfFrame();   // 9. end-of-frame routines

  --depth_;
  FreeGraveyard();
}

bool Engine::Guard(std::string_view what, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    console_.Error(fmt::format("{} failed: {}", what, e.what()));
  } catch (...) {
    console_.Error(fmt::format("{} failed", what));
  }
  return false;
}

// Running components ----------------------------------------------------------

void Engine::AddRunning(Component& component) {
  // The slot remembers the index, so RemoveRunning needs no search.
  component.update_slot_ = static_cast<int>(running_.size());
  running_.push_back(&component);
}

void Engine::RemoveRunning(Component& component) {
  // A slot of -1 means not listed. This makes repeated removal harmless, as when Bury meets a
  // component that was already disabled.
  if (component.update_slot_ < 0) return;
  // Leaves a hole instead of erasing, because a loop may be walking the list by index. Removing B
  // from A, B, C gives A, null, C, and C's slot 2 stays right.
  running_[static_cast<std::size_t>(component.update_slot_)] = nullptr;
  component.update_slot_ = -1;
  ++running_holes_;
}

void Engine::QueueStart(Component& component) {
  // Switching off and on again before the first Start must not queue a second one.
  if (component.started_ || component.start_queued_) return;
  component.start_queued_ = true;
  start_queue_.emplace_back(&component);
}

void Engine::RunStarts() {
  std::vector<Ref<Component>> now;
  // Swapped out first, so a component queued by some Start waits for the next frame and cannot
  // disturb this loop.
  now.swap(start_queue_);
  for (auto& ref : now) {
    Component* c = ref.get();
    if (!c) continue;
    // Cleared even when the component is now off: its next enabling can then queue it again.
    c->start_queued_ = false;
    if (!c->on_ || c->started_) continue;
    // Marked before the call, so a Start that throws is not retried and the component still gets
    // its updates.
    c->started_ = true;
    Guard(TypeNameOf(*c) + ".Start", [c] { c->Start(); });
  }
}

void Engine::RunUpdates(bool late) {
  // The count is fixed here, so components enabled during the pass wait for the next one. Indexing
  // survives a reallocation by AddRunning, and the list cannot shrink because FreeGraveyard waits
  // for depth_ zero.
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = running_[i];
    if (!c || !c->on_ || !c->started_ || !c->alive()) continue;
    if (late)
      RunPerFrame(console_, *c, "LateUpdate", [c] { c->LateUpdate(); });
    else
      RunPerFrame(console_, *c, "Update", [c] { c->Update(); });
  }
}

// Messages and posted work ----------------------------------------------------

void Engine::SendMessage(const std::string& object, const std::string& method,
                         const std::optional<std::string>& argument) {
  Object* target = FindObject(object);
  if (!target) throw MessageError(fmt::format("no active object named \"{}\"", Echo(object)));
  ++depth_;
  const bool delivered = Deliver(*target, method, argument.value_or(""));
  --depth_;
  // Outside a frame this was the outermost call, so nothing else would free what the method
  // destroyed until later.
  if (depth_ == 0) FreeGraveyard();
  if (!delivered) throw MessageError(fmt::format("\"{}\" has no method \"{}\"", Echo(object), Echo(method)));
}

bool Engine::Deliver(Object& target, const std::string& method, const std::string& text) {
  bool delivered = false;
  // Works on a snapshot, so a method may add or remove components; refs that have gone empty are
  // skipped.
  for (const Ref<Component>& ref : target.ComponentSnapshot()) {
    Component* c = ref.get();
    if (!c) continue;
    const ComponentType* type = registry_.Of(*c);
    const MessageInfo* message = type ? type->FindMessage(method) : nullptr;
    if (!message) continue;
    // Set before the call: a method that throws still counts as delivered, and its failure is only
    // logged.
    delivered = true;
    Guard(fmt::format("{}.{}", type->name, method), [&] { message->invoke(*c, text); });
  }
  return delivered;
}

void Engine::AddLateStep(std::string what, std::function<void()> step) {
  late_steps_.emplace_back(std::move(what), std::move(step));
}

void Engine::AddInputStep(std::string what, std::function<void()> step) {
  input_steps_.emplace_back(std::move(what), std::move(step));
}

void Engine::PostMessage(std::string object, std::string method, std::optional<std::string> argument) {
  // Measured before the moves below empty the strings. "Door", "Open" and "now" count as 4 + 4 + 3
  // = 11 bytes.
  const std::size_t bytes = object.size() + method.size() + (argument ? argument->size() : 0);
  PostFromHost(
      [this, object = std::move(object), method = std::move(method), argument = std::move(argument)] {
        // The sender has long returned by the time this runs, so an unknown object or method goes
        // to the console instead.
        try {
          SendMessage(object, method, argument);
        } catch (const MessageError& e) {
          console_.Error(fmt::format("message {}.{} dropped: {}", Echo(object), Echo(method), e.what()));
        }
      },
      bytes);
}

void Engine::Post(std::function<void()> task) {
  std::lock_guard lock(posted_mutex_);
  posted_.push_back(std::move(task));
}

void Engine::PostFromHost(std::function<void()> task, std::size_t bytes) {
  std::lock_guard lock(posted_mutex_);
  if (posted_from_host_ >= kMaxQueuedFromHost)
    throw QueueFullError(fmt::format("{} calls already wait for the next frame, as many as may", posted_from_host_));
  // Compares with the room left, since adding `bytes` to the total could wrap. The total never
  // passes the limit, so the subtraction cannot: with 67108000 of 67108864 bytes waiting, 864 more
  // still fit.
  if (bytes > kMaxQueuedBytesFromHost - posted_host_bytes_)
    throw QueueFullError(fmt::format("the calls waiting for the next frame hold {} bytes; {} more would pass the {} allowed",
                                     posted_host_bytes_, bytes, kMaxQueuedBytesFromHost));
  posted_.push_back(std::move(task));
  ++posted_from_host_;
  posted_host_bytes_ += bytes;
}

void Engine::RunPosted() {
  std::vector<std::function<void()>> now;
  {
    // The lock covers the swap alone. Tasks run without it, so they may post further work, which
    // then waits for the next frame.
    std::lock_guard lock(posted_mutex_);
    now.swap(posted_);
    // The counts describe posted_, so they go to zero with it, and the host has its full allowance
    // again while these tasks run.
    posted_from_host_ = 0;
    posted_host_bytes_ = 0;
  }
  for (auto& task : now) Guard("posted work", task);
}

Object* Engine::FindObject(std::string_view name) const {
  for (Scene* scene : scenes_->loadedScenes())
    for (Object* root : scene->roots()) {
      std::vector<Object*> stack{root};
      while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        // Skips the whole branch, since the children are never pushed.
        if (!at->activeInHierarchy()) continue;
        if (at->name() == name) return at;
        // Pushed last to first, so child 0 is popped first and its branch is searched before child
        // 1. This makes "first" mean hierarchy order.
        for (std::size_t i = at->childCount(); i-- > 0;) stack.push_back(&at->child(i));
      }
    }
  return nullptr;
}

// Reaches components that are on even if their Start has not run yet: unlike RunUpdates, this does
// not test started_.
void Engine::SetFocus(bool focused) {
  application_.focused = focused;
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = running_[i]; c && c->alive())
      Guard(TypeNameOf(*c) + ".OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void Engine::SetPaused(bool paused) {
  // Stored before the callbacks, so they already read the new state.
  application_.paused = paused;
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = running_[i]; c && c->alive())
      Guard(TypeNameOf(*c) + ".OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

// Destruction -----------------------------------------------------------------

void Engine::Destroy(Object& object) { destroy_objects_.emplace_back(&object); }

// Queued as a Ref, so a component gone by step 7 is skipped; a second request finds it empty or
// already being destroyed.
void Engine::Destroy(Component& component) { destroy_components_.emplace_back(&component); }

void Engine::RunDestroyQueue() {
  // Repeats until both queues are empty, so destruction requested by an OnDisable or OnDestroy is
  // finished in the same frame.
  while (!destroy_objects_.empty() || !destroy_components_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(destroy_components_);
    for (auto& ref : components)
      if (Component* c = ref.get()) DestroyImmediate(*c);
    std::vector<Ref<Object>> objects;
    objects.swap(destroy_objects_);
    for (auto& ref : objects)
      if (Object* o = ref.get()) DestroyImmediate(*o);
  }
}

void Engine::DestroyImmediate(Object& object) {
  if (object.destroying_ || !object.alive()) return;
  ++depth_;
  // Gathers the subtree level by level and marks all of it before any callback, so a nested
  // request to destroy a descendant returns at once. The loop uses an index because push_back may
  // move the storage.
  std::vector<Object*> subtree{&object};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->destroying_ = true;
    for (std::size_t c = 0; c < subtree[i]->childCount(); ++c) subtree.push_back(&subtree[i]->child(c));
  }
  object.UpdateActivation();  // OnDisable down the subtree
  for (Object* o : subtree)
    for (const Ref<Component>& ref : o->ComponentSnapshot()) {
      Component* c = ref.get();
      if (!c || c->destroying_) continue;  // its own destruction is under way
      c->destroying_ = true;
      routines_->StopAll(*c);
      if (c->awoken_) Guard(TypeNameOf(*c) + ".OnDestroy", [c] { c->OnDestroy(); });
    }
  object.MarkSubtreeGone();
  // Ownership passes to the graveyard instead of ending here, since a method of this very object
  // may be what is running.
  if (std::unique_ptr<Object> owned = object.Detach()) Bury(std::move(owned));
  --depth_;
}

void Engine::DestroyImmediate(Component& component) {
  if (!component.alive() || component.destroying_) return;
  component.destroying_ = true;
  ++depth_;
  Object& object = component.object();
  if (component.on_) {
    // Cleared before OnDisable, so a SetEnabled(false) made inside it does not trigger the
    // callback again.
    component.on_ = false;
    RemoveRunning(component);
    Guard(TypeNameOf(component) + ".OnDisable", [&] { component.OnDisable(); });
  }
  routines_->StopAll(component);
  if (component.awoken_) Guard(TypeNameOf(component) + ".OnDestroy", [&] { component.OnDestroy(); });
  component.MarkGone();
  auto& list = object.components_;
  // Looked up only after the callbacks, which may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
  if (it != list.end()) {
    // Moved out before the erase, so erasing drops an empty pointer and the component lives on in
    // the graveyard.
    Bury(std::move(*it));
    list.erase(it);
  }
  --depth_;
}

void Engine::Bury(std::unique_ptr<Object> object) {
  // Components of a buried tree leave the running list now: it must never
  // point at freed memory.
  std::vector<Object*> stack{object.get()};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) RemoveRunning(*c);
    for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(&o->child(i));
  }
  graveyard_objects_.push_back(std::move(object));
}

void Engine::Bury(std::unique_ptr<Component> component) {
  RemoveRunning(*component);
  graveyard_components_.push_back(std::move(component));
}

void Engine::FreeGraveyard() {
  if (depth_ > 0) return;
  if (running_holes_ > 0) {
    // Closes the holes and renumbers the slots, keeping the order: A, null, C becomes A, C, and C
    // moves from slot 2 to 1.
    std::erase(running_, nullptr);
    for (std::size_t i = 0; i < running_.size(); ++i) running_[i]->update_slot_ = static_cast<int>(i);
    running_holes_ = 0;
  }
  // Destructors may bury more, so the lists are moved to locals, which are freed at the end of
  // each pass, and checked again until nothing is left.
  while (!graveyard_objects_.empty() || !graveyard_components_.empty()) {
    auto objects = std::move(graveyard_objects_);
    auto components = std::move(graveyard_components_);
    graveyard_objects_.clear();
    graveyard_components_.clear();
  }
}

}  // namespace engine
