// The C interface: every velnari_* function. None lets an exception pass;
// each failure is kept for velnari_last_error.
//
// Threads: the thread that starts the engine is its thread, and only it may
// step frames, read the screen and stop. Messages, input and application
// reports from other threads are queued for the next frame. Other threads
// hold `g_lifetime` shared while they touch the engine and the start and
// the stop hold it alone, so no call finds an engine half made or half gone.

#include <velnari/velnari.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "app/app_settings.h"
#include "app/connect_layers.h"
#include "app/devices.h"
#include "app/interface_texts.h"
#include "app/register_components.h"
#include "engine/core/engine.h"
#include "engine/core/outside_text.h"
#include "engine/render/renderer.h"
#include "foundation/framework/singleton.h"
#include "foundation/host/home_native.h"
#include "foundation/host/host_library.h"

namespace {

namespace Texts = Velnari::InterfaceTexts;

static_assert(engine::Engine::kMaxQueuedFromHost == VELNARI_QUEUED_CALLS_MAX);
static_assert(engine::Engine::kMaxQueuedBytesFromHost == VELNARI_QUEUED_BYTES_MAX);

/// The first scene of the app; it loads the shell's current scene.
constexpr const char* kLoadingScene = "Loading";
constexpr std::size_t kBytesPerPixel = 4;

std::unique_ptr<engine::Engine> g_engine;  // changed only under g_lifetime held alone
std::shared_mutex g_lifetime;
std::atomic<std::thread::id> g_engine_thread;  // the running engine's; no thread when stopped
thread_local std::string g_last_error;
thread_local int g_calls_under_way = 0;  // velnari_* calls on this thread, nested through host functions

/// One velnari_* call: clears the last error and counts the nesting.
class CallScope {
 public:
  CallScope() {
    ++g_calls_under_way;
    g_last_error.clear();
  }
  ~CallScope() { --g_calls_under_way; }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  /// True when this call came from inside another one on this thread: a
  /// host function or a device callback calling back into the engine.
  static bool Nested() { return g_calls_under_way > 1; }
};

bool OnEngineThread() { return g_engine_thread.load() == std::this_thread::get_id(); }

template <class... Args>
int Fail(const char* call, fmt::format_string<Args...> text, Args&&... args) {
  g_last_error = engine::Echo(fmt::format("{}: {}", call, fmt::format(text, std::forward<Args>(args)...)));
  return 1;
}

/// Refuses a text that is not UTF-8, naming the argument.
bool CheckUtf8(const char* call, const char* argument, const char* text) {
  if (!text) return true;
  const std::optional<std::size_t> bad = engine::InvalidUtf8At(text);
  if (bad) Fail(call, fmt::runtime(Texts::kNotUtf8), argument, *bad);
  return !bad;
}

enum class Threads { kEngineOnly, kAny };

/// Runs `body` against the running engine, turning every exception into an
/// error. A call from another thread holds the engine's lifetime shared for
/// as long as it runs; a call on the engine's thread, or nested in one, needs
/// no lock, since only that thread starts and stops it.
template <class Body>
int WithEngine(const char* call, Threads threads, Body body) {
  CallScope scope;
  try {
    if (CallScope::Nested() || OnEngineThread()) {
      if (!g_engine) return Fail(call, fmt::runtime(Texts::kNotRunning));
      return body(*g_engine);
    }
    std::shared_lock lock(g_lifetime);
    if (!g_engine) return Fail(call, fmt::runtime(Texts::kNotRunning));
    if (threads == Threads::kEngineOnly) return Fail(call, fmt::runtime(Texts::kNotEngineThread));
    return body(*g_engine);
  } catch (const std::exception& e) {
    return Fail(call, fmt::runtime(Texts::kFailed), e.what());
  } catch (...) {
    return Fail(call, fmt::runtime(Texts::kUnknownFailure));
  }
}

/// Host reports that arrive during a frame, inside a host function or from
/// another thread wait for the next frame; others run now.
bool MustQueue(const engine::Engine& engine) {
  return !engine.OnEngineThread() || engine.busy() || Velnari::HomeNative::InsideHostCall();
}

/// The renderer over the packaged shaders, presenting to the host's window
/// when it gave one.
std::unique_ptr<engine::Renderer> MakeRenderer(const engine::Engine& engine) {
  engine::RendererSettings settings;
  settings.shaderFolder = engine.settings().packaged_data / "shaders";
  settings.screenWidth = engine.settings().screen_width;
  settings.screenHeight = engine.settings().screen_height;
  if (const velnari_window_device* window = Velnari::Devices::Current().tables.window; window && window->present) {
    const velnari_window_device device = *window;
    settings.present = [device](const std::uint8_t* rgba, int width, int height) {
      device.present(device.user, rgba, width, height);
    };
  }
  return engine::Renderer::Create(std::move(settings));
}

/// Applies a host report now, or at the next frame when it must wait.
/// Throws QueueFullError when it must wait and the queue is full.
void ApplyOrQueue(engine::Engine& engine, std::function<void()> apply, std::size_t bytes = 0) {
  if (MustQueue(engine))
    engine.PostFromHost(std::move(apply), bytes);
  else
    apply();
}

/// Makes the engine and its first scene. Throws whatever fails.
void MakeEngine(const char* settings_json, const velnari_devices* devices) {
  engine::EngineSettings settings = Velnari::ReadSettings(settings_json);
  const std::string host_library = settings.Text("host_library");
  g_engine = std::make_unique<engine::Engine>(std::move(settings));
  Velnari::InstallDevices(devices);
  g_engine->SetRenderSystem(MakeRenderer(*g_engine));
  Velnari::RegisterComponents(g_engine->registry());
  Velnari::ConnectLayers();
  Velnari::Singleton::GetInstance();  // made here, so no other thread races its creation
  Velnari::HostLibrary::Install(host_library);
  auto& scenes = g_engine->scenes();
  scenes.SetSceneFolder(g_engine->settings().packaged_data / "scenes");
  if (!scenes.Has(kLoadingScene)) throw std::runtime_error(fmt::format(fmt::runtime(Texts::kNoLoadingScene), kLoadingScene));
  scenes.LoadScene(kLoadingScene);
}

/// Takes the engine down, whole or half made. Returns what failed on the
/// way ("" when nothing did); the engine is gone either way.
std::string DestroyEngine() {
  if (!g_engine) return {};
  std::string failure;
  try {
    g_engine->Shutdown();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = Texts::kUnknownFailure;
  }
  g_engine.reset();  // the rest cannot throw
  return failure;
}

}  // namespace

extern "C" {

VELNARI_API int velnari_start(const char* settings_json, const velnari_devices* devices) {
  constexpr const char* kCall = "velnari_start";
  CallScope scope;
  // A start from inside a call, or while an engine runs, is refused before
  // the lock: the running engine's thread may hold it for a whole frame.
  if (CallScope::Nested() || g_engine_thread.load() != std::thread::id())
    return Fail(kCall, fmt::runtime(Texts::kAlreadyRunning));
  if (!CheckUtf8(kCall, "settings_json", settings_json)) return 1;
  std::unique_lock lock(g_lifetime);
  if (g_engine) return Fail(kCall, fmt::runtime(Texts::kAlreadyRunning));
  std::string failure;
  try {
    MakeEngine(settings_json, devices);
    g_engine_thread = std::this_thread::get_id();
    return 0;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = Texts::kUnknownFailure;
  }
  if (const std::string teardown = DestroyEngine(); !teardown.empty())
    failure += fmt::format(fmt::runtime(Texts::kTeardownFailed), teardown);
  return Fail(kCall, fmt::runtime(Texts::kFailed), failure);
}

VELNARI_API int velnari_frame(double elapsed_seconds) {
  constexpr const char* kCall = "velnari_frame";
  return WithEngine(kCall, Threads::kEngineOnly, [&](engine::Engine& engine) {
    if (!std::isfinite(elapsed_seconds) || elapsed_seconds < 0) return Fail(kCall, fmt::runtime(Texts::kBadElapsed));
    if (engine.busy()) return Fail(kCall, fmt::runtime(Texts::kFrameRunning));
    if (CallScope::Nested()) return Fail(kCall, fmt::runtime(Texts::kInsideCall));
    engine.Frame(elapsed_seconds);
    return 0;
  });
}

VELNARI_API int velnari_send_message(const char* object, const char* method, const char* argument) {
  constexpr const char* kCall = "velnari_send_message";
  return WithEngine(kCall, Threads::kAny, [&](engine::Engine& engine) {
    if (!object || !method) return Fail(kCall, fmt::runtime(Texts::kNoObjectOrMethod));
    if (!CheckUtf8(kCall, "object", object) || !CheckUtf8(kCall, "method", method) ||
        !CheckUtf8(kCall, "argument", argument))
      return 1;
    std::optional<std::string> text;
    if (argument) text = argument;
    if (MustQueue(engine)) {
      engine.PostMessage(object, method, std::move(text));
      return 0;
    }
    try {
      engine.SendMessage(object, method, text);
    } catch (const engine::MessageError& e) {
      return Fail(kCall, fmt::runtime(Texts::kFailed), e.what());
    }
    return 0;
  });
}

VELNARI_API int velnari_touch(int finger, int phase, float x, float y) {
  constexpr const char* kCall = "velnari_touch";
  return WithEngine(kCall, Threads::kAny, [&](engine::Engine& engine) {
    if (phase < VELNARI_TOUCH_BEGAN || phase > VELNARI_TOUCH_CANCELLED)
      return Fail(kCall, fmt::runtime(Texts::kBadTouchPhase), phase);
    if (!std::isfinite(x) || !std::isfinite(y)) return Fail(kCall, fmt::runtime(Texts::kBadTouchPosition));
    const engine::Touch touch{finger, static_cast<engine::TouchPhase>(phase), {x, y}};
    if (engine.OnEngineThread())
      engine.input().QueueTouch(touch);  // input waits for step 2 anyway
    else
      engine.PostFromHost([&engine, touch] { engine.input().QueueTouch(touch); });
    return 0;
  });
}

VELNARI_API int velnari_key(const char* name, int down) {
  constexpr const char* kCall = "velnari_key";
  return WithEngine(kCall, Threads::kAny, [&](engine::Engine& engine) {
    if (!CheckUtf8(kCall, "name", name)) return 1;
    if (!name || !engine::Input::IsKeyName(name))
      return Fail(kCall, fmt::runtime(Texts::kBadKeyName), engine::Echo(name ? name : ""));
    if (engine.OnEngineThread())
      engine.input().QueueKey(name, down != 0);
    else
      engine.PostFromHost([&engine, key = std::string(name), down] { engine.input().QueueKey(key, down != 0); });
    return 0;
  });
}

VELNARI_API int velnari_set_focus(int focused) {
  return WithEngine("velnari_set_focus", Threads::kAny, [&](engine::Engine& engine) {
    ApplyOrQueue(engine, [&engine, focused] { engine.SetFocus(focused != 0); });
    return 0;
  });
}

VELNARI_API int velnari_set_paused(int paused) {
  return WithEngine("velnari_set_paused", Threads::kAny, [&](engine::Engine& engine) {
    ApplyOrQueue(engine, [&engine, paused] { engine.SetPaused(paused != 0); });
    return 0;
  });
}

VELNARI_API int velnari_set_reachability(int reachability) {
  constexpr const char* kCall = "velnari_set_reachability";
  return WithEngine(kCall, Threads::kAny, [&](engine::Engine& engine) {
    if (reachability < VELNARI_REACHABILITY_NONE || reachability > VELNARI_REACHABILITY_CARRIER)
      return Fail(kCall, fmt::runtime(Texts::kBadReachability), reachability);
    ApplyOrQueue(engine, [&engine, reachability] { engine.application().reachability = reachability; });
    return 0;
  });
}

VELNARI_API int velnari_read_screen(uint8_t* rgba, size_t size) {
  constexpr const char* kCall = "velnari_read_screen";
  return WithEngine(kCall, Threads::kEngineOnly, [&](engine::Engine& engine) {
    const auto& settings = engine.settings();
    const std::size_t needed =
        static_cast<std::size_t>(settings.screen_width) * static_cast<std::size_t>(settings.screen_height) *
        kBytesPerPixel;
    if (!rgba) return Fail(kCall, fmt::runtime(Texts::kNoBuffer));
    if (size < needed) return Fail(kCall, fmt::runtime(Texts::kSmallBuffer), size, needed);
    engine.renderSystem()->ReadScreen(rgba, size);
    return 0;
  });
}

VELNARI_API const char* velnari_last_error(void) { return g_last_error.c_str(); }

VELNARI_API void velnari_stop(void) {
  constexpr const char* kCall = "velnari_stop";
  CallScope scope;
  if (CallScope::Nested()) {
    // The engine is running the call this one came from; it would return
    // into freed memory.
    Fail(kCall, fmt::runtime(Velnari::HomeNative::InsideHostCall() ? Texts::kStopInsideHostFunction
                                                                   : Texts::kStopInsideFrame));
    return;
  }
  if (!OnEngineThread()) {
    std::shared_lock lock(g_lifetime);
    if (g_engine) Fail(kCall, fmt::runtime(Texts::kNotEngineThread));
    return;  // stopping a stopped engine is no error
  }
  std::unique_lock lock(g_lifetime);  // waits for other threads' calls to leave
  const std::string failure = DestroyEngine();
  g_engine_thread = std::thread::id();
  if (!failure.empty()) Fail(kCall, fmt::runtime(Texts::kFailed), failure);
}

}  // extern "C"
