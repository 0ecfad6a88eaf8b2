// The profile migration through the C interface of libvelnari.so, with the
// desktop host's plugin answering the engine's queries and the loopback
// catalogue server serving the kit's store.
//
// Migrate/three_items: the migrate example's old profile (built-in items, a
// hair, glasses and a clothes triple) in the persistent folder; the wall
// milliseconds from `MyOldJsonToNewJson` to `_unityDownloadDataStatus("true")`.
// Each round fetches the three items (one a suit archive) again into an
// emptied feature folder. Frames run back to back, each passing the wall
// time since the last one, so engine time follows wall time as on a phone
// (the download queue's 0.1 s spacing counts) and nothing waits for a
// frame's pause.
//
// Migrate/built_in: the same profile with only its built-in items: no
// request, Character.json written and loaded within the call.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <velnari/velnari.h>
#include <velnari_host_plugin.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "catalogue_server.h"
#include "host_calls.h"

namespace {

namespace fs = std::filesystem;
using velnari_bench::Called;
using Clock = std::chrono::steady_clock;

const fs::path kContent = VELNARI_BENCH_CONTENT_DIR;
constexpr const char* kPluginPath = VELNARI_BENCH_PLUGIN_PATH;
constexpr const char* kDefaultDriverThreads = "4";
constexpr double kFrame = 1.0 / 60.0;
constexpr int kMostFrames = 600;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// The old profile, with only its built-in items when `builtInOnly`.
std::string OldProfile(bool builtInOnly) {
  auto old = nlohmann::ordered_json::parse(ReadText(VELNARI_BENCH_OLD_PROFILE));
  if (builtInOnly) {
    auto& features = old["selectedFeatures"];
    for (auto f = features.begin(); f != features.end();) {
      const std::string id = (*f)["assetID"];
      const bool fetched = id.find("hair") != id.npos || id.find("glass") != id.npos || id.find("tops") != id.npos ||
                           id.find("bottoms") != id.npos || id.find("shoes") != id.npos;
      f = fetched ? features.erase(f) : f + 1;
    }
  }
  return old.dump();
}

/// The engine at Home over a scratch folder, its root the catalogue server's.
class Session {
 public:
  Session() : server_(catalogue::ServerOptions::Serving(kContent / "store")) {
    setenv("LP_NUM_THREADS", kDefaultDriverThreads, /*overwrite=*/0);
    char name[] = "/tmp/velnari-bench-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("no scratch folder");
    dir_ = name;
    vhp_clear_answers();
    vhp_set_quiet(1);
    vhp_set_answer("_getRootUrl", nullptr, server_.root().c_str());
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, features().c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir_ / "user").c_str());
    const nlohmann::json settings = {{"host_library", kPluginPath},
                                     {"packaged_data", (kContent / "packaged").string()},
                                     {"persistent_data", (dir_ / "persistent").string()},
                                     {"screen_width", 64},
                                     {"screen_height", 64}};
    vhp_clear_calls();
    if (velnari_start(settings.dump().c_str(), nullptr) != 0) throw std::runtime_error(velnari_last_error());
    velnari_bench::FramesUntil([] { return Called("_loadSceneAssetsComplete", "Home"); }, "Home", kMostFrames, kFrame);
  }
  ~Session() {
    velnari_stop();  // before the server, so it need not wait for the client's connections
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path features() const { return dir_ / "features"; }

  /// Puts the old file in place and empties the feature folder.
  void Prepare(const std::string& old) {
    fs::remove_all(features());
    fs::create_directories(features());
    std::ofstream(dir_ / "persistent" / "Character Profile.json", std::ios::binary) << old;
    vhp_clear_calls();
  }
  /// One conversion to its "true".
  void Convert() {
    if (velnari_send_message("OldJsonToNewJson", "MyOldJsonToNewJson", nullptr) != 0)
      throw std::runtime_error(velnari_last_error());
    auto last = Clock::now();
    for (;;) {
      if (Called("_unityDownloadDataStatus", "false") || Called("_unityDownloadDataStatus", "failure"))
        throw std::runtime_error("the migration failed");
      if (Called("_unityDownloadDataStatus", "true")) return;
      const auto now = Clock::now();
      if (velnari_frame(std::chrono::duration<double>(now - last).count()) != 0)
        throw std::runtime_error(velnari_last_error());
      last = now;
    }
  }

 private:
  catalogue::CatalogueServer server_;
  fs::path dir_;
};

void Migrate(benchmark::State& state, bool builtInOnly) {
  Session session;
  const std::string old = OldProfile(builtInOnly);
  for (auto _ : state) {
    state.PauseTiming();
    session.Prepare(old);
    state.ResumeTiming();
    session.Convert();
  }
}

BENCHMARK_CAPTURE(Migrate, three_items, false)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(Migrate, built_in, true)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
