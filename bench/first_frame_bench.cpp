// The first frame that shows an avatar, against the frames after it: the
// avatar example as its host plays it, through the C interface with the
// desktop plugin answering the queries. Each run starts the engine at the
// example's screen size, waits for Home, loads the avatar preview (which
// assembles the kit's default female from store/avatars/female.json) and
// then steps frames, reading the screen after each one as a host with a
// window would show it. The first frame whose screen shows the avatar (more
// than kAvatarPixels away from the preview's background) is the one that
// shows it; the next kNormalFrames frames give the normal frame as their
// median. The avatar is drawn before it shows: the assembly parks its copy
// out of sight in the preview's first frame, which loads the scene, so that
// frame hands the template's meshes and textures to the GPU and draws with
// each shader and state for the first time (the driver compiles then); the
// frame that shows it draws the items swapped in since. Both are reported.
// A frame's time is velnari_frame and velnari_read_screen together, in wall
// time.
//
//   velnari_bench_first_frame [RUNS] [--timeline]
//
// RUNS defaults to 5, LP_NUM_THREADS to 4; --timeline prints every frame of
// each run from the preview's request: its time, split into the frame's
// steps and the drawing that reading the screen asks for (without a window
// the screen is drawn only then), and the avatar's pixels.
//
// Each run is a whole start and stop, so every shader is compiled anew for
// the new context, as at each launch: from the driver's shader cache on disk
// when it holds them, from scratch with MESA_SHADER_CACHE_DISABLE=true (as
// at a first launch). Prints each run, then the medians.

#include <velnari/velnari.h>
#include <velnari_host_plugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kContent = VELNARI_BENCH_CONTENT_DIR;
const fs::path kPackaged = VELNARI_BENCH_EXAMPLE_DIR;
constexpr int kScreenWidth = 540;  // the avatar example's screen
constexpr int kScreenHeight = 960;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kRuns = 5;
constexpr int kNormalFrames = 20;
constexpr int kMostFrames = 600;  // ten seconds of engine time to load and show the avatar
constexpr const char* kDefaultThreads = "4";
/// The preview camera's background, as the screen holds it.
constexpr std::uint8_t kBackground[3] = {237, 242, 250};
constexpr int kBackgroundTolerance = 8;
/// Pixels off the background that say the avatar is drawn (it covers tens
/// of thousands).
constexpr int kAvatarPixels = 2000;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Check(int result, const char* what) {
  if (result != 0) throw std::runtime_error(fmt::format("{} failed: {}", what, velnari_last_error()));
}

bool Reported(const std::string& name, const std::string& argument) {
  for (std::size_t i = 0; i < vhp_call_count(); ++i) {
    vhp_call call;
    if (vhp_get_call(i, &call) == 0 && name == call.name && call.argument_count > 0 && call.arguments[0] &&
        argument == call.arguments[0])
      return true;
  }
  return false;
}

void FramesUntil(const std::string& report, const std::string& argument) {
  for (int i = 0; i < kMostFrames && !Reported(report, argument); ++i) Check(velnari_frame(kFrame), "velnari_frame");
  if (!Reported(report, argument)) throw std::runtime_error(fmt::format("no {}(\"{}\")", report, argument));
}

int AvatarPixels(const std::vector<std::uint8_t>& rgba) {
  int count = 0;
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(rgba[i + std::size_t(c)]) - int(kBackground[c])) > kBackgroundTolerance) {
        ++count;
        break;
      }
  return count;
}

struct Run {
  double load = 0;    // ms of the preview's first frame
  double first = 0;   // ms of the frame that first shows the avatar
  double normal = 0;  // median ms of the frames after it
  int frame = 0;      // which frame after the preview's request it was
};

Run PlayOnce(const fs::path& persistent, bool timeline) {
  vhp_clear_calls();
  const nlohmann::json settings = {{"packaged_data", kPackaged.string()},
                                   {"persistent_data", persistent.string()},
                                   {"screen_width", kScreenWidth},
                                   {"screen_height", kScreenHeight},
                                   {"host_library", VELNARI_BENCH_PLUGIN_PATH}};
  Check(velnari_start(settings.dump().c_str(), nullptr), "velnari_start");
  FramesUntil("_loadSceneAssetsComplete", "Home");
  Check(velnari_send_message("[Home]", "LoadScene", "AvatarPreview"), "LoadScene");
  std::vector<std::uint8_t> screen(std::size_t(kScreenWidth) * kScreenHeight * 4);
  Run run;
  std::vector<double> after;
  for (int frame = 1; frame <= kMostFrames && int(after.size()) < kNormalFrames; ++frame) {
    const Clock::time_point start = Clock::now();
    Check(velnari_frame(kFrame), "velnari_frame");
    const Clock::time_point stepped = Clock::now();
    Check(velnari_read_screen(screen.data(), screen.size()), "velnari_read_screen");
    const double ms = Ms(Clock::now() - start);
    if (timeline)
      fmt::print("  frame {}: {:.1f} ms ({:.1f} stepping, {:.1f} drawing and reading), {} avatar pixels\n", frame, ms,
                 Ms(stepped - start), Ms(Clock::now() - stepped), AvatarPixels(screen));
    if (frame == 1) run.load = ms;
    if (run.frame > 0) {
      after.push_back(ms);
    } else if (AvatarPixels(screen) > kAvatarPixels) {
      run.first = ms;
      run.frame = frame;
    }
  }
  velnari_stop();
  if (run.frame == 0) throw std::runtime_error("the avatar never showed");
  run.normal = Median(after);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRuns;
  const bool timeline = argc > 2 && std::string(argv[2]) == "--timeline";
  const char* threads = std::getenv("LP_NUM_THREADS");
  if (!threads || !*threads) setenv("LP_NUM_THREADS", kDefaultThreads, 1);
  const fs::path dir = fs::temp_directory_path() / fmt::format("velnari_bench_first_frame_{}", getpid());
  vhp_set_quiet(1);
  vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, (kContent / "store").c_str());
  vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir / "user").c_str());
  vhp_set_answer("_unityGetCharacterJson", "0", (kContent / "store" / "avatars" / "female.json").c_str());
  std::vector<double> loads, firsts, normals, ratios;
  int status = 0;
  try {
    fmt::print("LP_NUM_THREADS={}, {} x {}, the default female\n", std::getenv("LP_NUM_THREADS"), kScreenWidth,
               kScreenHeight);
    for (int i = 0; i < runs; ++i) {
      const Run run = PlayOnce(dir / fmt::format("persistent{}", i), timeline);
      fmt::print("run {}: the preview's first frame {:.1f} ms; frame {} shows the avatar in {:.1f} ms; the next {} "
                 "take {:.1f} ms (median): {:.2f}x\n",
                 i + 1, run.load, run.frame, run.first, kNormalFrames, run.normal, run.first / run.normal);
      loads.push_back(run.load);
      firsts.push_back(run.first);
      normals.push_back(run.normal);
      ratios.push_back(run.first / run.normal);
    }
    fmt::print("median of {} runs: first frame showing the avatar {:.1f} ms, normal frame {:.1f} ms, ratio {:.2f}x; "
               "the preview's first frame {:.1f} ms\n",
               runs, Median(firsts), Median(normals), Median(ratios), Median(loads));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velnari_bench_first_frame: %s\n", e.what());
    status = 1;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return status;
}
