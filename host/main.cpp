// velnari-host: stands where the phone app would. It starts the engine with
// the plugin library as its host, answers the engine's queries from a
// script, plays the script's steps and checks the reports that come back.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "player.h"
#include "publish.h"
#include "script.h"
#include "script_server.h"
#include "velnari/velnari.h"
#include "velnari_host_plugin.h"
#include "window.h"
#include "window_texts.h"

namespace fs = std::filesystem;
using velnari_host::ScriptError;
using velnari_host::Window;
namespace WindowTexts = velnari_host::WindowTexts;

namespace {

// This name is looked up in the folder of the running program, so the working directory does not
// matter.
constexpr const char* kPluginFile = "libVelnariUnityPlugin.so";
constexpr int kDefaultScreenWidth = 360;
constexpr int kDefaultScreenHeight = 640;

// An empty path means the option was not given. By the time Run sees these, main has filled in
// out; an empty packaged keeps the folder from the settings.
struct Options {
  fs::path script;
  fs::path out;
  fs::path packaged;
  fs::path publish;  // where the script's "publish" files go; empty: nowhere
  bool quiet = false;
  bool window = false;
  std::optional<double> close_after;  // with a window: seconds it stays after the last step
};

/// The folder of this program: the build folder, with the plugin and content beside it.
fs::path ProgramFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

// Accepts whole numbers from 1 to 32768, so the final conversion to int cannot lose anything. A
// value such as 360.0 or "360" is refused, because JSON does not hold it as an integer.
int ScreenSide(const nlohmann::ordered_json& settings, const char* key) {
  const auto found = settings.find(key);
  if (found == settings.end() || !found->is_number_integer() || found->get<long long>() <= 0 ||
      found->get<long long>() > 1 << 15)
    throw ScriptError(fmt::format("settings: {} should be a positive whole number of pixels", key));
  return found->get<int>();
}

/// The settings for velnari_start: the host's defaults, then the script's,
/// then the command line's.
nlohmann::ordered_json Settings(const velnari_host::Script& script, const Options& options,
                                const velnari_host::Places& places) {
  nlohmann::ordered_json settings = {
      {"host_library", (ProgramFolder() / kPluginFile).string()},
      {"packaged_data", (places.content / "packaged").string()},
      {"persistent_data", (places.out / "persistent").string()},
      {"screen_width", kDefaultScreenWidth},
      {"screen_height", kDefaultScreenHeight},
  };
  // Later writes win, key by key: a script that sets just screen_width to 720 gets 720 by 640. A
  // nested object from the script replaces the whole value and is not merged.
  settings.update(script.settings);
  if (!options.packaged.empty()) settings["packaged_data"] = fs::absolute(options.packaged).string();
  return settings;
}

/// A run starts from fresh persistent data unless the script names its own folder.
void PreparePersistentData(const velnari_host::Script& script, const nlohmann::ordered_json& settings) {
  // Looks at the merged value but asks the script's own settings whether to wipe: the merged
  // settings have the key even when the script is silent, and a folder named by the script must
  // keep its contents. A value that is not text is left for velnari_start to deal with.
  const auto folder = settings.find("persistent_data");
  if (folder == settings.end() || !folder->is_string()) return;
  if (!script.settings.contains("persistent_data")) fs::remove_all(folder->get<std::string>());
  fs::create_directories(folder->get<std::string>());
}

int Run(const Options& options) {
  velnari_host::Places places{fs::absolute(options.out), fs::absolute(options.script).parent_path(),
                              ProgramFolder() / "content", {}};
  // The first load finds out whether the script wants a server. With one, the script is loaded
  // again once places.server is known, and the settings, answers and steps below come from that
  // second load.
  velnari_host::Script script = velnari_host::LoadScript(options.script, places);
  // The server starts first, so that {server} is known wherever the script says it.
  std::unique_ptr<velnari_host::ScriptServer> server;
  if (script.server) {
    server = std::make_unique<velnari_host::ScriptServer>(*script.server);
    places.server = server->root();
    script = velnari_host::LoadScript(options.script, places);
    if (!options.quiet) std::fprintf(stderr, "velnari-host: serving %s at %s\n", script.server->store.c_str(),
                                     server->root().c_str());
  }
  const nlohmann::ordered_json settings = Settings(script, options, places);
  // Both sides are checked before any folder is made or wiped, so a bad size leaves the disk as it
  // was.
  const int width = ScreenSide(settings, "screen_width");
  const int height = ScreenSide(settings, "screen_height");
  fs::create_directories(places.out);
  PreparePersistentData(script, settings);

  // The window opens before the engine starts, so that a missing display fails at once.
  std::unique_ptr<Window> window;
  // Zeroed first, so members not set below hold zero or null.
  velnari_devices devices{};
  devices.size = sizeof(devices);
  if (options.window) {
    const std::string title = fmt::format(fmt::runtime(WindowTexts::kTitle), places.example.filename().string());
    window = std::make_unique<Window>(width, height, title);
    devices.window = window->device();
    if (!options.quiet)
      fmt::print(stderr, fmt::runtime(WindowTexts::kOpened), width, height, window->view().window_width,
                 window->view().window_height, window->driver());
  }

  // The answers go in before velnari_start, so that a query made while the engine starts already
  // finds the script's answer.
  vhp_set_quiet(options.quiet ? 1 : 0);
  vhp_clear_answers();
  velnari_host::Player::SetAnswers(script.answers);

  // Without a window the engine gets a null device pointer. A failed start throws ahead of the try
  // block, so velnari_stop is not called for it.
  if (velnari_start(settings.dump().c_str(), window ? &devices : nullptr) != 0)
    throw ScriptError(fmt::format("velnari_start failed: {}", velnari_last_error()));
  // The player is declared after the server and the window, both of which it uses, and is
  // therefore destroyed before them.
  velnari_host::Player player(width, height, !options.quiet, window.get());
  if (server)
    player.FollowWallTime([&server, quiet = options.quiet] {
      // In quiet mode the lines are still taken from the server, then dropped.
      for (const std::string& line : server->TakeAnswered())
        if (!quiet) std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
  // Once the player is set up, velnari_stop runs exactly once on either path: here before the
  // error goes on to main, or after the block when all went well.
  try {
    player.Play(script.steps);
    if (!options.quiet)
      std::fprintf(stderr, "velnari-host: played %zu steps in %.2f engine seconds\n", script.steps.size(),
                   player.time());
    // Play throws on a failed step, so files are published just for a run whose steps all passed.
    // This comes before the window's wait, so the files are in place while the window stays open.
    if (!options.publish.empty()) {
      velnari_host::Publish(script.publish, places.out, options.publish);
      if (!options.quiet)
        for (const fs::path& file : script.publish)
          std::fprintf(stderr, "velnari-host: published %s\n", (options.publish / file).c_str());
    }
    if (window) player.ShowUntilClosed(options.close_after);
  } catch (...) {
    velnari_stop();
    throw;
  }
  velnari_stop();
  if (window && !options.quiet) fmt::print(stderr, fmt::runtime(WindowTexts::kShown), window->presented());
  return 0;
}

}  // namespace

// Returns 0 when the whole script played and 1 when Run threw; CLI11_PARSE returns early with its
// own code for bad options or a help request.
int main(int argc, char** argv) {
  CLI::App app{"Plays a host script: starts the engine, answers its queries, sends messages and checks its reports."};
  Options options;
  app.add_option("script", options.script, "the script, a JSON file (see docs/host-script.md)")
      ->required()
      ->check(CLI::ExistingFile);
  app.add_option("--out", options.out, "folder for results and persistent data (default out/ and the script's folder name)");
  app.add_option("--packaged", options.packaged, "packaged data folder (default: content/packaged beside this program)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--publish", options.publish, "copy the script's \"publish\" files from the results to this folder");
  app.add_flag("--quiet", options.quiet, "print no host calls and no progress, only failures");
  CLI::Option* window =
      app.add_flag("--window", options.window,
                   "show the screen in a desktop window that the mouse and keys drive; it stays after the last step "
                   "until it is closed");
  app.add_option("--close-after", options.close_after,
                 "with --window: close the window this many seconds after the last step")
      ->check(CLI::NonNegativeNumber)
      ->needs(window);
  CLI11_PARSE(app, argc, argv);
  // The path is made absolute first because a bare file name has an empty parent: script.json
  // started from /work/login gives out/login.
  if (options.out.empty()) options.out = fs::path("out") / fs::absolute(options.script).parent_path().filename();

  try {
    return Run(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velnari-host: %s: %s\n", options.script.c_str(), error.what());
    return 1;
  }
}
