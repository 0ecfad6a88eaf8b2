// The capture road's figures, through the C interface of libvelnari.so with
// the desktop host's plugin answering the engine's queries, as a phone app
// drives it.
//
// PngSequence: `GifGenerator.MargeGifFromNative` of the store's 2 s wave at
// 512 x 512, from the request to `_unityReloadData(folder)` with all 21
// frames in the folder, in wall time; frames of 1/60 s run back to back.
//
// SerialFloor: what those 21 frames cost at the least, in the same run: the
// dressed default avatar of the avatar example's preview drawn, read back
// (`velnari_read_screen`) and PNG-encoded as the capture encodes its frames,
// 21 times in a row, on one thread.
//
// HostPeakMemory: `velnari-host` playing the capture example (the default of
// scripts/run: a PNG sequence, two MP4s and a GIF), its peak resident size.
//
// LP_NUM_THREADS comes from the environment (4 when unset).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <velnari/velnari.h>
#include <velnari_host_plugin.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "../host_calls.h"

#include "engine/media/png_codec.h"

namespace {

namespace fs = std::filesystem;
using velnari_bench::Called;

const fs::path kContent = VELNARI_BENCH_CONTENT_DIR;
const fs::path kPackaged = VELNARI_BENCH_EXAMPLE_DIR;  // the avatar example's: the preview and the capture scene
constexpr const char* kPluginPath = VELNARI_BENCH_PLUGIN_PATH;
constexpr const char* kHost = VELNARI_BENCH_HOST;
constexpr const char* kCaptureScript = VELNARI_BENCH_CAPTURE_SCRIPT;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kSide = 512;
constexpr int kFrames = 21;  // the 2 s wave: two of every three of 30 steps, and the last
constexpr int kMostFrames = 3600;

template <class Done>
int FramesUntil(Done done, const char* what) {
  return velnari_bench::FramesUntil(done, what, kMostFrames, kFrame);
}

/// One engine for the run, started on the avatar example's packaged data
/// with the kit's store and default female as the user.
class Engine {
 public:
  static Engine& Get() {
    static Engine engine;
    return engine;
  }
  const fs::path& folder() const { return folder_; }
  /// Loads a scene from Home and waits for `report` with its name.
  void Load(const char* scene, const char* report) {
    vhp_clear_calls();
    if (velnari_send_message("[Home]", "LoadScene", scene) != 0) throw std::runtime_error(velnari_last_error());
    FramesUntil([&] { return Called(report, scene); }, report);
  }
  ~Engine() {
    velnari_stop();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

 private:
  Engine() {
    setenv("LP_NUM_THREADS", "4", /*overwrite=*/0);
    std::string name = (fs::temp_directory_path() / "velnari-bench-XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("no scratch folder");
    dir_ = name;
    folder_ = dir_ / "png";
    const std::string store = (kContent / "store").string();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, store.c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir_ / "user").c_str());
    vhp_set_answer("_unityGetCharacterJson", "0", (kContent / "store/avatars/female.json").c_str());
    vhp_set_answer("_getCurrentGifBundlePath", nullptr, (kContent / "store/scenarios/wave").c_str());
    vhp_set_answer("_getCurrentRenderGifSaveFolder", nullptr, folder_.c_str());
    vhp_set_answer("_getCurrentGifFrameRate", nullptr, "15");
    vhp_set_answer("_getCurrentGifFrameWidth", nullptr, std::to_string(kSide).c_str());
    vhp_set_answer("_getCurrentGifFrameHeight", nullptr, std::to_string(kSide).c_str());
    fs::create_directories(dir_ / "persistent");
    const nlohmann::json settings = {{"host_library", kPluginPath},
                                     {"packaged_data", kPackaged.string()},
                                     {"persistent_data", (dir_ / "persistent").string()},
                                     {"screen_width", kSide},
                                     {"screen_height", kSide}};
    if (velnari_start(settings.dump().c_str(), nullptr) != 0) throw std::runtime_error(velnari_last_error());
    FramesUntil([] { return Called("_loadSceneAssetsComplete", "Home"); }, "Home's reports");
  }
  fs::path dir_, folder_;
};

void SerialFloor(benchmark::State& state) {
  Engine& engine = Engine::Get();
  engine.Load("AvatarPreview", "_unityAssembleCharacterFinish");
  std::vector<std::uint8_t> screen(std::size_t(kSide) * kSide * 4);
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      if (velnari_frame(kFrame) != 0 || velnari_read_screen(screen.data(), screen.size()) != 0)
        throw std::runtime_error(velnari_last_error());
      benchmark::DoNotOptimize(engine::png::Encode(kSide, kSide, screen.data(), engine::png::Rows::kTopFirst,
                                                   engine::png::Speed::kFast));
    }
  }
  state.counters["threads"] = std::atof(std::getenv("LP_NUM_THREADS"));
}

void PngSequence(benchmark::State& state) {
  Engine& engine = Engine::Get();
  engine.Load("Capture", "_loadSceneComplete");
  for (auto _ : state) {
    fs::remove_all(engine.folder());
    vhp_clear_calls();
    if (velnari_send_message("GifGenerator", "MargeGifFromNative", "wave") != 0)
      throw std::runtime_error(velnari_last_error());
    FramesUntil([&] { return Called("_unityReloadData"); }, "_unityReloadData");
    if (!Called("_unityReloadData", engine.folder().string())) throw std::runtime_error("the render failed");
  }
  state.counters["threads"] = std::atof(std::getenv("LP_NUM_THREADS"));
}

void HostPeakMemory(benchmark::State& state) {
  long peak_kb = 0;
  for (auto _ : state) {
    const fs::path out = fs::temp_directory_path() / ("velnari-bench-capture-" + std::to_string(getpid()));
    const pid_t child = fork();
    if (child == 0) {
      execl(kHost, kHost, kCaptureScript, "--out", out.c_str(), "--quiet", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw std::runtime_error("velnari-host did not play the capture example");
    peak_kb = std::max(peak_kb, usage.ru_maxrss);
    std::error_code ignored;
    fs::remove_all(out, ignored);
  }
  state.counters["peak_MB"] = double(peak_kb) / 1024.0;
}

BENCHMARK(SerialFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(PngSequence)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(HostPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
