// Starting the app as a host does, through the C interface of libvelnari.so
// with the desktop host's plugin answering the engine's queries.
//
// Start: `velnari_start`, then frames of 1/60 s run back to back until Home
// has sent both of its reports (`_loadSceneComplete` and
// `_loadSceneAssetsComplete`), in wall time. The stop after it is not
// timed. The 0.2 s of engine time between the reports are frames that run
// as fast as the engine can step them, as a scripted host runs them.
//
// FirstScreenRead: after Home's reports, the first velnari_read_screen.
//
// AvatarPreview: from Home, `LoadScene("AvatarPreview")` of the avatar
// example's packaged data, then frames until `_unityAssembleCharacterFinish`,
// in wall time, in a fresh process too; it counts the bundle files opened on
// the way (templates and items, watched through inotify, so the engine is
// not asked), the templates among them and the bytes of every open.
//
// Start and FirstScreenRead run each start in a process of its own, as an
// app's start is its process's first; "after_a_stop" starts again in the
// same process, with the driver loaded. The persistent data folder lasts for
// the whole run, as an app's does from one launch to the next.
//
// LP_NUM_THREADS comes from the environment (4 when unset) so that figures
// repeat; the driver reads it when the first start loads it.

#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <velnari/velnari.h>
#include <velnari_host_plugin.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host_calls.h"

namespace {

namespace fs = std::filesystem;
using velnari_bench::Called;
using Clock = std::chrono::steady_clock;

const fs::path kContent = VELNARI_BENCH_CONTENT_DIR;
const fs::path kAvatarExample = VELNARI_BENCH_EXAMPLE_DIR;
constexpr const char* kPluginPath = VELNARI_BENCH_PLUGIN_PATH;
constexpr const char* kDefaultDriverThreads = "4";
constexpr double kFrame = 1.0 / 60.0;
constexpr int kScreenWidth = 720;
constexpr int kScreenHeight = 1280;
constexpr int kMostFrames = 600;  // ten engine seconds: a report that has not come by then has failed

template <class Done>
int FramesUntil(Done done, const char* what) {
  return velnari_bench::FramesUntil(done, what, kMostFrames, kFrame);
}

/// A fresh folder for the run's persistent data, removed at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (fs::temp_directory_path() / "velnari-bench-XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("no scratch folder");
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

/// A process-wide setup: the driver's thread count and the plugin's answers.
class Host {
 public:
  static Host& Get() {
    static Host host;
    return host;
  }

  /// The settings of a start on the packaged data folder `packaged`.
  std::string Settings(const fs::path& packaged) const {
    const nlohmann::json settings = {{"host_library", kPluginPath},
                                     {"packaged_data", packaged.string()},
                                     {"persistent_data", (dir_ / "persistent").string()},
                                     {"screen_width", kScreenWidth},
                                     {"screen_height", kScreenHeight}};
    return settings.dump();
  }

  /// Starts the engine on `packaged` with the recorded calls cleared.
  void Start(const fs::path& packaged) const {
    vhp_clear_calls();
    if (velnari_start(Settings(packaged).c_str(), nullptr) != 0) throw std::runtime_error(velnari_last_error());
  }

  /// Frames until Home's two reports; returns how many frames it took.
  static int UntilHomeReported() {
    return FramesUntil([] { return Called("_loadSceneComplete", "Home") && Called("_loadSceneAssetsComplete", "Home"); },
                       "Home's reports");
  }

  std::string threads() const { return threads_; }

 private:
  Host() {
    setenv("LP_NUM_THREADS", kDefaultDriverThreads, /*overwrite=*/0);
    threads_ = std::getenv("LP_NUM_THREADS");
    const std::string store = (kContent / "store").string();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, store.c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir_ / "user").c_str());
    vhp_set_answer("_unityGetCharacterJson", "0", (kContent / "store" / "avatars" / "female.json").c_str());
    fs::create_directories(dir_ / "persistent");
  }

  ScratchFolder dir_;
  std::string threads_;
};

/// Counts the files opened below some folders, through inotify: each
/// folder and every folder below it is watched for opens.
class OpenWatch {
 public:
  explicit OpenWatch(std::initializer_list<fs::path> roots) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("inotify is not available");
    for (const fs::path& root : roots) {
      Watch(root);
      for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory()) Watch(entry.path());
    }
  }
  ~OpenWatch() { close(fd_); }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  /// The bundle files opened since the last call, with the times each was.
  std::map<fs::path, int> Take() {
    std::map<fs::path, int> opened;
    alignas(inotify_event) std::array<char, 1 << 16> buffer;
    for (;;) {
      const ssize_t length = read(fd_, buffer.data(), buffer.size());
      if (length <= 0) break;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if ((event->mask & IN_OPEN) && !(event->mask & IN_ISDIR) && event->len > 0) {
          const fs::path file = folders_.at(event->wd) / event->name;
          if (IsBundle(file)) ++opened[file];
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opened;
  }

 private:
  void Watch(const fs::path& folder) {
    const int wd = inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ONLYDIR);
    if (wd >= 0) folders_[wd] = folder;
  }
  /// The kit names its bundles without an extension (scenes, shaders and
  /// descriptions have one). Opening the file to look would be an open too.
  static bool IsBundle(const fs::path& file) { return !file.has_extension(); }

  int fd_;
  std::map<int, fs::path> folders_;
};

/// What one measured run found.
struct Run {
  double seconds = 0;  // wall time of what is timed
  double start = 0;    // of velnari_start alone
  int frames = 0;
};

/// Runs `measure` in a child process forked for it (the parent never
/// starts the engine), so that each start is the process's first, as an
/// app's is: the driver is loaded and set up afresh. Throws what failed.
template <class Measure>
Run InFreshProcess(Measure measure) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("no pipe");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("no fork");
  if (child == 0) {
    close(channel[0]);
    Run run;
    std::string failure;
    try {
      run = measure();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    velnari_stop();
    const bool sent = write(channel[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run) &&
                      write(channel[1], failure.data(), failure.size()) == static_cast<ssize_t>(failure.size());
    _exit(sent && failure.empty() ? 0 : 1);
  }
  close(channel[1]);
  Run run;
  const bool got = read(channel[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
  std::string failure(4096, '\0');
  const ssize_t length = read(channel[0], failure.data(), failure.size());
  failure.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the measured process failed: " + failure);
  return run;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// velnari_start on the kit's packaged data, then frames until Home's reports.
Run StartToHomeReports() {
  const Clock::time_point begin = Clock::now();
  Host::Get().Start(kContent / "packaged");
  const Clock::time_point started = Clock::now();
  Run run;
  run.frames = Host::UntilHomeReported();
  run.seconds = Seconds(Clock::now() - begin);
  run.start = Seconds(started - begin);
  return run;
}

/// `fresh`: each start is its process's first; otherwise a start after a
/// stop in the same process, with the driver already loaded.
void BM_StartToHomeReports(benchmark::State& state, bool fresh) {
  Host& host = Host::Get();
  Run run;
  double start_call = 0;
  for (auto _ : state) {
    try {
      if (fresh) {
        run = InFreshProcess(StartToHomeReports);
      } else {
        run = StartToHomeReports();
        velnari_stop();
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    state.SetIterationTime(run.seconds);
    start_call += run.start;
  }
  // The share of velnari_start itself, in milliseconds a run; the frames have the rest.
  state.counters["start_ms"] = benchmark::Counter(start_call * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["frames"] = run.frames;
  state.SetLabel("LP_NUM_THREADS=" + host.threads());
}
BENCHMARK_CAPTURE(BM_StartToHomeReports, first_in_process, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToHomeReports, after_a_stop, false)->UseManualTime()->Unit(benchmark::kMillisecond);

/// After Home's reports, the first velnari_read_screen: the screen is made,
/// drawn and read back. Without a window it is made here, not at start.
Run FirstScreenRead() {
  Host::Get().Start(kContent / "packaged");
  Host::UntilHomeReported();
  std::vector<std::uint8_t> rgba(std::size_t{kScreenWidth} * kScreenHeight * 4);
  const Clock::time_point begin = Clock::now();
  if (velnari_read_screen(rgba.data(), rgba.size()) != 0) throw std::runtime_error(velnari_last_error());
  Run run;
  run.seconds = Seconds(Clock::now() - begin);
  return run;
}

void BM_FirstScreenRead(benchmark::State& state) {
  for (auto _ : state) {
    try {
      state.SetIterationTime(InFreshProcess(FirstScreenRead).seconds);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  state.SetLabel("LP_NUM_THREADS=" + Host::Get().threads());
}
BENCHMARK(BM_FirstScreenRead)->UseManualTime()->Unit(benchmark::kMillisecond);

/// From Home, the avatar preview's load to its assembled avatar.
Run AvatarPreviewToAssembled() {
  Host::Get().Start(kAvatarExample);
  Host::UntilHomeReported();
  const Clock::time_point begin = Clock::now();
  if (velnari_send_message("[Home]", "LoadScene", "AvatarPreview") != 0) throw std::runtime_error(velnari_last_error());
  Run run;
  run.frames = FramesUntil([] { return Called("_unityAssembleCharacterFinish", "AvatarPreview"); }, "the avatar");
  run.seconds = Seconds(Clock::now() - begin);
  return run;
}

void BM_AvatarPreviewToAssembled(benchmark::State& state) {
  Host& host = Host::Get();
  OpenWatch watch{kAvatarExample, kContent / "store"};
  std::map<fs::path, int> opened;
  Run run;
  for (auto _ : state) {
    watch.Take();
    try {
      run = InFreshProcess(AvatarPreviewToAssembled);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    state.SetIterationTime(run.seconds);
    opened = watch.Take();  // the whole run's: Home opens no bundle
  }
  std::uintmax_t bytes = 0, templates = 0;
  for (const auto& [file, times] : opened) {
    bytes += fs::file_size(file) * static_cast<std::uintmax_t>(times);
    templates += file.parent_path() == kAvatarExample / "avatars";
  }
  state.counters["bundles"] = static_cast<double>(opened.size());
  state.counters["templates"] = static_cast<double>(templates);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["frames"] = run.frames;
  state.SetLabel("LP_NUM_THREADS=" + host.threads());
}
BENCHMARK(BM_AvatarPreviewToAssembled)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
