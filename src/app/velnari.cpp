// The C interface: every velnari_* function. None lets an exception pass;
// each failure is kept for velnari_last_error.

#include <velnari/velnari.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/app_settings.h"
#include "app/connect_layers.h"
#include "app/devices.h"
#include "app/register_components.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "foundation/host/home_native.h"
#include "foundation/framework/singleton.h"
#include "foundation/host/host_library.h"

namespace {

/// The first scene of the app; it loads the shell's current scene.
constexpr const char* kLoadingScene = "Loading";
constexpr std::size_t kBytesPerPixel = 4;

std::unique_ptr<engine::Engine> g_engine;
thread_local std::string g_last_error;

int Fail(std::string text) {
  g_last_error = std::move(text);
  return 1;
}

/// Runs `body` against the running engine, turning exceptions into errors.
template <class Body>
int WithEngine(const char* call, Body body) {
  g_last_error.clear();
  if (!g_engine) return Fail(fmt::format("{}: the engine is not running", call));
  try {
    return body(*g_engine);
  } catch (const std::exception& e) {
    return Fail(fmt::format("{}: {}", call, e.what()));
  } catch (...) {
    return Fail(fmt::format("{}: unknown failure", call));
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
void ApplyOrQueue(engine::Engine& engine, std::function<void()> apply) {
  if (MustQueue(engine))
    engine.Post(std::move(apply));
  else
    apply();
}

}  // namespace

extern "C" {

VELNARI_API int velnari_start(const char* settings_json, const velnari_devices* devices) {
  g_last_error.clear();
  if (g_engine) return Fail("velnari_start: the engine is already running; call velnari_stop first");
  try {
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
    if (!scenes.Has(kLoadingScene))
      throw std::runtime_error(fmt::format("packaged_data has no scenes/{}.json", kLoadingScene));
    scenes.LoadScene(kLoadingScene);
    return 0;
  } catch (const std::exception& e) {
    g_engine.reset();
    return Fail(fmt::format("velnari_start: {}", e.what()));
  }
}

VELNARI_API int velnari_frame(double elapsed_seconds) {
  return WithEngine("velnari_frame", [&](engine::Engine& engine) {
    if (!std::isfinite(elapsed_seconds) || elapsed_seconds < 0)
      return Fail("velnari_frame: the elapsed time must be 0 or more seconds");
    if (engine.busy()) return Fail("velnari_frame: a frame is already running");
    engine.Frame(elapsed_seconds);
    return 0;
  });
}

VELNARI_API int velnari_send_message(const char* object, const char* method, const char* argument) {
  return WithEngine("velnari_send_message", [&](engine::Engine& engine) {
    if (!object || !method) return Fail("velnari_send_message: the object and the method must be given");
    std::optional<std::string> text;
    if (argument) text = argument;
    if (MustQueue(engine)) {
      engine.PostMessage(object, method, std::move(text));
      return 0;
    }
    try {
      engine.SendMessage(object, method, text);
    } catch (const engine::MessageError& e) {
      return Fail(fmt::format("velnari_send_message: {}", e.what()));
    }
    return 0;
  });
}

VELNARI_API int velnari_touch(int finger, int phase, float x, float y) {
  return WithEngine("velnari_touch", [&](engine::Engine& engine) {
    if (phase < VELNARI_TOUCH_BEGAN || phase > VELNARI_TOUCH_CANCELLED)
      return Fail(fmt::format("velnari_touch: {} is no touch phase (0 to 3)", phase));
    if (!std::isfinite(x) || !std::isfinite(y)) return Fail("velnari_touch: the position must be finite");
    engine.input().QueueTouch({finger, static_cast<engine::TouchPhase>(phase), {x, y}});
    return 0;
  });
}

VELNARI_API int velnari_key(const char* name, int down) {
  return WithEngine("velnari_key", [&](engine::Engine& engine) {
    if (!name || !engine::Input::IsKeyName(name))
      return Fail(fmt::format("velnari_key: \"{}\" is no key name (Escape, A to Z)", name ? name : ""));
    engine.input().QueueKey(name, down != 0);
    return 0;
  });
}

VELNARI_API int velnari_set_focus(int focused) {
  return WithEngine("velnari_set_focus", [&](engine::Engine& engine) {
    ApplyOrQueue(engine, [&engine, focused] { engine.SetFocus(focused != 0); });
    return 0;
  });
}

VELNARI_API int velnari_set_paused(int paused) {
  return WithEngine("velnari_set_paused", [&](engine::Engine& engine) {
    ApplyOrQueue(engine, [&engine, paused] { engine.SetPaused(paused != 0); });
    return 0;
  });
}

VELNARI_API int velnari_set_reachability(int reachability) {
  return WithEngine("velnari_set_reachability", [&](engine::Engine& engine) {
    if (reachability < VELNARI_REACHABILITY_NONE || reachability > VELNARI_REACHABILITY_CARRIER)
      return Fail(fmt::format("velnari_set_reachability: {} is no reachability (0 to 2)", reachability));
    ApplyOrQueue(engine, [&engine, reachability] { engine.application().reachability = reachability; });
    return 0;
  });
}

VELNARI_API int velnari_read_screen(uint8_t* rgba, size_t size) {
  return WithEngine("velnari_read_screen", [&](engine::Engine& engine) {
    const auto& settings = engine.settings();
    const std::size_t needed =
        static_cast<std::size_t>(settings.screen_width) * static_cast<std::size_t>(settings.screen_height) *
        kBytesPerPixel;
    if (!rgba) return Fail("velnari_read_screen: no buffer was given");
    if (!engine.OnEngineThread()) return Fail("velnari_read_screen: call it on the thread that runs the frames");
    if (size < needed)
      return Fail(fmt::format("velnari_read_screen: the buffer holds {} bytes; the screen needs {}", size, needed));
    engine.renderSystem()->ReadScreen(rgba, size);
    return 0;
  });
}

VELNARI_API const char* velnari_last_error(void) { return g_last_error.c_str(); }

VELNARI_API void velnari_stop(void) {
  g_last_error.clear();
  try {
    g_engine.reset();
  } catch (const std::exception& e) {
    g_last_error = fmt::format("velnari_stop: {}", e.what());
  }
  g_engine.reset();
}

}  // extern "C"
