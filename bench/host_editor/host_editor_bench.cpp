// The host-driven editor through the C interface of libvelnari.so, at
// 720 x 1280, with the desktop host's plugin answering the engine's queries.
//
// ChangeFeature/cached and /cold: `ChangeFeatureWithJson` of a hair item on
// the shown avatar of "HostEditor", then the two frames that land it, each
// read from the screen as a host that shows it would; `added_ms` is their
// wall time less that of two frames without a change. Cached alternates two
// items already opened; cold opens a copy of the item in a folder of its
// own each time, so the bundle is read and decoded again.
//
// SceneFrame/HostEditor and /AvatarPreview: one frame and its screen read
// with the same avatar (the kit's female description) in the editor scene
// and in the preview scene.
//
// LP_NUM_THREADS comes from the environment (4 when unset) so that figures
// repeat.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <velnari/velnari.h>
#include <velnari_host_plugin.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host_calls.h"

namespace {

namespace fs = std::filesystem;
using velnari_bench::Called;
using Clock = std::chrono::steady_clock;

const fs::path kContent = VELNARI_BENCH_CONTENT_DIR;
const fs::path kPackaged = VELNARI_BENCH_EXAMPLE_DIR;  // the avatar example's: both scenes
constexpr const char* kPluginPath = VELNARI_BENCH_PLUGIN_PATH;
constexpr const char* kDefaultDriverThreads = "4";
constexpr double kFrame = 1.0 / 60.0;
constexpr int kScreenWidth = 720, kScreenHeight = 1280;
constexpr int kMostFrames = 600;
constexpr int kLandingFrames = 2;  // an item is on screen by the second frame after its message
constexpr const char* kHairFolder = "android/female/hair";
constexpr const char* kHairs[] = {"g_hair_a001", "g_hair_a002"};

std::vector<std::uint8_t>& Screen() {
  static std::vector<std::uint8_t> pixels(std::size_t(kScreenWidth) * kScreenHeight * 4);
  return pixels;
}

void Frame() {
  if (velnari_frame(kFrame) != 0) throw std::runtime_error(velnari_last_error());
  if (velnari_read_screen(Screen().data(), Screen().size()) != 0) throw std::runtime_error(velnari_last_error());
}

/// The engine started on the packaged data with `scene` shown, until its report `report`.
class Session {
 public:
  Session(const char* scene, const char* report) {
    setenv("LP_NUM_THREADS", kDefaultDriverThreads, /*overwrite=*/0);
    char name[] = "/tmp/velnari-bench-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("no scratch folder");
    dir_ = name;
    const std::string store = (kContent / "store").string();
    vhp_clear_answers();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, store.c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir_ / "user").c_str());
    vhp_set_answer("_unityGetCharacterJson", "0", (kContent / "store/avatars/female.json").c_str());
    const nlohmann::json settings = {{"host_library", kPluginPath},
                                     {"packaged_data", kPackaged.string()},
                                     {"persistent_data", (dir_ / "persistent").string()},
                                     {"screen_width", kScreenWidth},
                                     {"screen_height", kScreenHeight}};
    vhp_clear_calls();
    if (velnari_start(settings.dump().c_str(), nullptr) != 0) throw std::runtime_error(velnari_last_error());
    velnari_bench::FramesUntil([] { return Called("_loadSceneAssetsComplete", "Home"); }, "Home", kMostFrames, kFrame);
    velnari_send_message("[Home]", "LoadScene", scene);
    velnari_bench::FramesUntil([report, scene] { return Called(report, scene); }, report, kMostFrames, kFrame);
    for (int i = 0; i < 10; ++i) Frame();
  }
  ~Session() {
    velnari_stop();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

std::string Hair(const std::string& name, const std::string& folder) {
  return nlohmann::json{{"type", 102}, {"name", name}, {"path", folder}, {"color", "HSB(24.4, 0.52, 0.39)"}}.dump();
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void ChangeFeature(benchmark::State& state, bool cold) {
  Session session("HostEditor", "_unityShowCurrentSceneSuccess");
  const fs::path source = kContent / "store" / kHairFolder / kHairs[0];
  int round = 0;
  double changed = 0, plain = 0;
  for (auto _ : state) {
    std::string entry;
    if (cold) {
      state.PauseTiming();
      const fs::path folder = session.dir() / "items" / std::to_string(round);
      fs::create_directories(folder);
      fs::copy_file(source, folder / kHairs[0]);
      entry = Hair(kHairs[0], folder.string());
      state.ResumeTiming();
    } else {
      entry = Hair(kHairs[round % 2], kHairFolder);
    }
    ++round;
    auto start = Clock::now();
    velnari_send_message("CharacterSetup", "ChangeFeatureWithJson", entry.c_str());
    for (int i = 0; i < kLandingFrames; ++i) Frame();
    changed += Seconds(start);
    state.PauseTiming();
    start = Clock::now();
    for (int i = 0; i < kLandingFrames; ++i) Frame();
    plain += Seconds(start);
    state.ResumeTiming();
  }
  state.counters["added_ms"] = benchmark::Counter(1000 * (changed - plain) / double(state.iterations()));
  state.SetLabel(std::string("LP_NUM_THREADS=") + std::getenv("LP_NUM_THREADS"));
}

void SceneFrame(benchmark::State& state, const char* scene, const char* report) {
  Session session(scene, report);
  for (auto _ : state) Frame();
  state.SetLabel(std::string("LP_NUM_THREADS=") + std::getenv("LP_NUM_THREADS"));
}

BENCHMARK_CAPTURE(ChangeFeature, cached, false)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(ChangeFeature, cold, true)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(SceneFrame, HostEditor, "HostEditor", "_unityShowCurrentSceneSuccess")
    ->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_CAPTURE(SceneFrame, AvatarPreview, "AvatarPreview", "_unityAssembleCharacterFinish")
    ->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
